/*
 * Runs the menu as a small page machine whose selections live in the shared state. Start loads the
 * saved selections first and then binds the scene objects of the current language, because placing
 * the highlights needs both. Button handlers change MainPage or a selection and then call the
 * matching refresh method, while BusyTime makes them ignore presses that follow too closely.
 * Selections reach the preferences only when Play is pressed, just before the next scene is
 * loaded.
 */
#include "frontend/MenuScript.h"

#include <iterator>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// The scene is expected to hold every path; a missing one is reported and left empty.
ObjRef Look(Engine& engine, const std::string& path) {
    GameObject* o = engine.Find(path);
    if (!o) LogLine("Menu: no object at " + path);
    return o;
}

// Does nothing if either object is missing, so a scene without one button keeps its highlight
// where it was.
void MoveHighlight(const ObjRef& light, const ObjRef& button) {
    if (light && button) light->SetWorldPosition(button->WorldPosition());
}

void SetActive(const ObjRef& o, bool active) {
    if (o) o->SetActive(active);
}

}  // namespace

void MenuScript::Start() {
    SharedState& s = Shared(engine());
    LangZhFlag = s.StartScript.LangZhFlag;
    s.StartScript.BannerViewReloadFlag = true;
    s.StartScript.InterstitialReloadFlag = true;
    MainPage = kMainPage;
    ChangedSettingFlag = false;
    s.MenuScript.RunStep = 0;
    s.MenuScript.SelPage = 0;
    s.MenuScript.SelThemes = 0;
    ReadSetting();
    InitMenu();
}

void MenuScript::ReadSetting() {
    Prefs& p = engine().prefs();
    auto& m = Shared(engine()).MenuScript;
    // Out of range, negative included, reads as the first value.
    auto read = [&p](const char* key, int limit) {
        // The limit itself is excluded: a limit of 4 accepts 0 to 3, and a stored 4 or -1 reads as
        // 0.
        int v = p.GetInt(key);
        return v < 0 || v >= limit ? 0 : v;
    };
    m.SelStyle = read("SelStyle", 4);
    m.SelDiff = read("SelDiff", 4);
    m.SelFun = read("SelFun", 2);
}

void MenuScript::WriteSetting() {
    // The flag is raised by the OnSel handlers and cleared in Start, so Play without any pick
    // leaves the preferences untouched.
    if (!ChangedSettingFlag) return;
    Prefs& p = engine().prefs();
    auto& m = Shared(engine()).MenuScript;
    p.SetInt("SelStyle", m.SelStyle);
    p.SetInt("SelDiff", m.SelDiff);
    p.SetInt("SelFun", m.SelFun);
}

void MenuScript::InitMenu() {
    Engine& e = engine();
    if (GameObject* other = e.Find(LangZhFlag ? kMenuRootEn : kMenuRootZh)) other->SetActive(false);
    // Ends in a slash so that page, dialog and group paths can be appended directly.
    const std::string root = std::string(LangZhFlag ? kMenuRootZh : kMenuRootEn) + "/";
    // Shown only in the interface language.
    if (GameObject* mine = e.Find(root)) mine->SetActive(true);

    MenuMainObject = Look(e, root + kMenuMainPage);
    MenuSelObject = Look(e, root + kMenuSelectionPage);
    DialogObjectHelp = Look(e, root + kMenuHelpDialog);

    // Each group's value buttons, indexed like its button names, and its highlight.
    ObjRef* const styles[] = {&MenuObjectStyleMahjong, &MenuObjectStyleFruit, &MenuObjectStyleGm, &MenuObjectStylePlant};
    ObjRef* const diffs[] = {&MenuObjectDiffEasy, &MenuObjectDiffMedium, &MenuObjectDiffExam, &MenuObjectDiffLife};
    ObjRef* const funs[] = {&MenuObjectFunLeson, &MenuObjectFunRandom};
    // Describes one row of choices. The buttons entry points to an array of member addresses, so
    // writing through it fills the ObjRef members themselves. The names and buttons arrays must
    // run in the same order and hold at least count entries.
    struct Group {
        const char* path;
        const char* const* names;
        ObjRef* const* buttons;
        size_t count;
        ObjRef* highlight;
    };
    const Group groups[] = {
        {kMenuStyleGroup, kStyleButtonNames, styles, std::size(styles), &MenuObjectStyleSel},
        {kMenuDiffGroup, kDiffButtonNames, diffs, std::size(diffs), &MenuObjectDiffSelLight},
        {kMenuFunGroup, kFunButtonNames, funs, std::size(funs), &MenuObjectFunSelLight},
    };
    for (const Group& g : groups) {
        const std::string at = root + g.path + "/";
        for (size_t v = 0; v < g.count; ++v) *g.buttons[v] = Look(e, at + g.names[v]);
        *g.highlight = Look(e, at + kMenuGroupHighlight);
    }

    // From here on the bound references are used, so this block has to follow the lookups above.
    SetActive(DialogObjectHelp, false);
    SetStyleStatus();
    SetDiffStatus();
    SetFunStatus();
    ChangeMenuPage();
}

// Shows the objects that belong to MainPage, which callers must set first. The help case touches
// only the dialog, leaving the selection page visible beneath it, as help can be opened only from
// there.
void MenuScript::ChangeMenuPage() {
    switch (MainPage) {
        case kMainPage:
            SetActive(MenuMainObject, true);
            SetActive(MenuSelObject, false);
            SetActive(DialogObjectHelp, false);
            break;
        case kSelPage:
            SetActive(MenuMainObject, false);
            SetActive(MenuSelObject, true);
            SetActive(DialogObjectHelp, false);
            break;
        case kHelpPage:
            SetActive(DialogObjectHelp, true);
            break;
        default:
            break;
    }
}

// The case numbers follow the order of the styles array in InitMenu, so a reordering has to be
// made in both places. Values outside 1 to 3 fall to the first style.
void MenuScript::SetStyleStatus() {
    switch (Shared(engine()).MenuScript.SelStyle) {
        case 1: MoveHighlight(MenuObjectStyleSel, MenuObjectStyleFruit); break;
        case 2: MoveHighlight(MenuObjectStyleSel, MenuObjectStyleGm); break;
        case 3: MoveHighlight(MenuObjectStyleSel, MenuObjectStylePlant); break;
        default: MoveHighlight(MenuObjectStyleSel, MenuObjectStyleMahjong); break;
    }
}

// Uses the order of the diffs array in InitMenu, with 0 and any unlisted value shown as Easy.
void MenuScript::SetDiffStatus() {
    switch (Shared(engine()).MenuScript.SelDiff) {
        case 1: MoveHighlight(MenuObjectDiffSelLight, MenuObjectDiffMedium); break;
        case 2: MoveHighlight(MenuObjectDiffSelLight, MenuObjectDiffExam); break;
        case 3: MoveHighlight(MenuObjectDiffSelLight, MenuObjectDiffLife); break;
        default: MoveHighlight(MenuObjectDiffSelLight, MenuObjectDiffEasy); break;
    }
}

void MenuScript::SetFunStatus() {
    if (Shared(engine()).MenuScript.SelFun == 1) MoveHighlight(MenuObjectFunSelLight, MenuObjectFunRandom);
    else MoveHighlight(MenuObjectFunSelLight, MenuObjectFunLeson);
}

// Acts only from the main page, so a press that arrives in another state changes nothing; the lock
// then holds back the buttons of the page just opened for 0.5 s.
void MenuScript::OnButtonMainStart() {
    if (BusyTime > 0 || MainPage != kMainPage) return;
    BusyTime = 0.5f;
    MainPage = kSelPage;
    ChangeMenuPage();
}

void MenuScript::OnButtonBack() {
    if (BusyTime > 0 || MainPage != kSelPage) return;
    BusyTime = 0.5f;
    MainPage = kMainPage;
    ChangeMenuPage();
}

void MenuScript::OnButtonHelp() {
    if (BusyTime > 0 || MainPage != kSelPage) return;
    MainPage = kHelpPage;
    ChangeMenuPage();
    BusyTime = 0.5f;
}

// Takes the style's index, for which ReadSetting accepts 0 to 3 on the next start. The pick is in
// the shared state at once but is saved only by OnButtonPlay.
void MenuScript::OnSelStyle(int ret) {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Shared(engine()).MenuScript.SelStyle = ret;
    ChangedSettingFlag = true;
    SetStyleStatus();
}

void MenuScript::OnSelDiff(int ret) {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Shared(engine()).MenuScript.SelDiff = ret;
    ChangedSettingFlag = true;
    SetDiffStatus();
}

void MenuScript::OnSelFun(int ret) {
    if (BusyTime > 0) return;
    BusyTime = 0.1f;
    Shared(engine()).MenuScript.SelFun = ret;
    ChangedSettingFlag = true;
    SetFunStatus();
}

// Saves the picks and resets the run fields before loading, since the next scene starts from the
// shared state.
void MenuScript::OnButtonPlay() {
    if (BusyTime > 0 || MainPage != kSelPage) return;
    BusyTime = 0.5f;
    WriteSetting();
    SharedState& s = Shared(engine());
    s.MenuScript.SelThemes = 0;
    s.MenuScript.ExamRunIndex = 0;
    s.MenuScript.RestartMode = 0;
    // Function 0 goes through the level list; any other value skips it, asks for an interstitial
    // and enters the play scene directly.
    if (s.MenuScript.SelFun == 0) {
        engine().LoadScene("Level");
    } else {
        s.StartScript.InterstitialShowFlag = true;
        engine().LoadScene("MainGame");
    }
}

void MenuScript::Checkray() {
    // While the help dialog is up, a press anywhere closes it; the lock keeps that press from
    // also working a button beneath.
    if (!engine().Input().buttonDown || MainPage != kHelpPage) return;
    MainPage = kSelPage;
    BusyTime = 0.5f;
    ChangeMenuPage();
}

void MenuScript::Update(float dt) {
    // Counted down before Checkray, so a lock set there is not shortened in the same call.
    // Handlers test for more than 0: with 0.1 and steps of 0.016, six updates leave 0.004 and
    // still block, and the seventh frees them.
    if (BusyTime >= 0) BusyTime -= dt;
    Checkray();
    const InputState& in = engine().Input();
    // Not tied to MainPage or BusyTime, so the key quits even with the help dialog open.
    if (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back)) engine().Quit();
}

}  // namespace lexi
