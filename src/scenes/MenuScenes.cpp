// Scene content of the front end: the main menu "Menu" (both language roots), the level list
// "Level", the sub menu "MenuSub" and the legacy HUD "LegacyHud". Every path the components look
// up exists here; rectangles are in reference units (the shorter screen side is 1080 units) and
// anchored so the pages sit centred in portrait phones and landscape windows alike. The top
// 100 units stay clear of buttons: the test banner lies there.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "frontend/LevelScript.h"
#include "frontend/MenuScript.h"
#include "frontend/MenuSubScript.h"
#include "frontend/UI_Script.h"
#include "learn/SpeechMenu.h"
#include "platform/Engine.h"
#include "platform/Ui.h"
#include "scenes/FrontParts.h"
#include "scenes/SceneBuilders.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// ---- Palette and type sizes.

constexpr Color kShade{0.20f, 0.10f, 0.02f, 0.45f};  // behind a dialog
constexpr Color kListBack{1.0f, 0.97f, 0.91f, 0.78f};
constexpr Color kBarTrack{0.55f, 0.36f, 0.20f, 0.35f};
constexpr Color kBarFill{0.97f, 0.55f, 0.20f, 1};

// Captions of the value buttons, indexed like the button name tables.
constexpr Words kStyleCaptions[] = {{"麻將", "Mahjong"}, {"水果", "Fruit"}, {"寶石", "Gem"}, {"植物", "Plant"}};
constexpr Words kDiffCaptions[] = {{"初級", "Easy"}, {"中級", "Medium"}, {"檢定", "Hard"}, {"常用", "Common"}};
constexpr Words kFunCaptions[] = {{"課程", "Lesson"}, {"隨選", "Random"}};

// Centres of the value buttons in their group, reference units from the group's centre line.
constexpr float kStyleX[] = {-345, -115, 115, 345};
constexpr float kDiffX[] = {-345, -115, 115, 345};
constexpr float kFunX[] = {-235, 235};

// The lesson grid: three to a row, so the list scrolls by groups of three lessons.
constexpr int kLessonColumns = 3;
constexpr float kLessonW = 290, kLessonH = 170, kLessonPitchX = 305, kLessonPitchY = 190, kListPad = 20;
constexpr float kStarSize = 40, kStarPitch = 44, kLockSize = 64;

// ---- Building blocks.

// A widget that takes presses and does nothing with them: it keeps what lies beneath a dialog
// or outside a list's viewport from answering a tap.
class InputShield : public Widget {
public:
    bool Interactive() const override { return true; }
};

// Fits the list content's height to the lesson buttons that are left (the shorter lists drop
// theirs on the list's first frame) and keeps the view's position in step with its scroll bar.
class LessonListFit : public Component {
public:
    void Update(float) override {
        if (!view || !content) return;
        auto* sv = view->GetComponent<ScrollView>();
        auto* box = content->GetComponent<Widget>();
        if (!sv || !box) return;
        int live = 0;
        for (GameObject* c : content->Children())
            if (!c->Destroyed()) ++live;
        const int rows = (live + kLessonColumns - 1) / kLessonColumns;
        const float height = kListPad * 2 + rows * kLessonPitchY - (kLessonPitchY - kLessonH);
        const Rect r = sv->ScreenRect();
        if (height == sv->ContentHeight() && r.w == lastW && r.h == lastH) return;
        lastW = r.w;
        lastH = r.h;
        sv->SetContentHeight(height);
        box->SetOffsets(box->OffsetMin(), {box->OffsetMax().x, height});
        if (sv->scrollbar) {
            const float viewH = r.h / std::max(0.01f, sv->UiScale());
            sv->scrollbar->SetSize(std::clamp(viewH / std::max(1.0f, height), 0.05f, 1.0f));
            sv->SetValue(sv->scrollbar->Value());
        } else {
            sv->SetValue(sv->Value());
        }
    }

    ObjRef view, content;

private:
    float lastW = -1, lastH = -1;
};

GameObject* Area(Engine& e, const std::string& name, GameObject* parent) {
    GameObject* o = e.CreateObject(name, parent);
    o->AddComponent<Widget>()->Stretch();
    return o;
}

GameObject* MakeCanvas(Engine& e, const std::string& name, GameObject* parent) {
    GameObject* o = e.CreateObject(name, parent);
    o->AddComponent<Canvas>()->Stretch();
    return o;
}

// ---- "Menu"

// The speech settings over the selection page: two rows of two choices and a close button.
GameObject* BuildSpeechDialog(Engine& e, GameObject* root, GameObject* sel, bool zh) {
    auto* menu = root->AddComponent<SpeechMenu>();
    GameObject* dialog = Area(e, "SpeechDialog", root);
    Plate(e, "Shade", dialog, kShade, 0);
    dialog->AddComponent<InputShield>()->Stretch();
    GameObject* panel = Picture(e, "Panel", dialog, "Menu/Panel");
    PlaceAll(panel, 0.5f, 0.5f, 0, 40, 920, 760);
    Label(e, "SpeechTitle", panel, zh ? "單字發音" : "Pronunciation", 64, kInk, true)->Place(0.5f, 0, 0, 90, 800, 80);

    struct Choice {
        const char* name;
        Words caption;
        float x;
        std::function<void()> onClick;
        ObjRef* button;
    };
    struct Row {
        const char* name;
        Words title;
        float y;
        Choice choices[2];
    };
    const Row rows[] = {
        {"SpeechRowTitle", {"朗讀單字", "Speak the words"}, 200,
         {{"PbSpeechOn", {"開", "On"}, -175, Call(root, &SpeechMenu::OnSpeechOn, true), &menu->onButton},
          {"PbSpeechOff", {"關", "Off"}, 175, Call(root, &SpeechMenu::OnSpeechOn, false), &menu->offButton}}},
        {"AccentRowTitle", {"口音", "Accent"}, 410,
         {{"PbAccentUs", {"美式", "American"}, -175, Call(root, &SpeechMenu::OnAccent, 0), &menu->americanButton},
          {"PbAccentUk", {"英式", "British"}, 175, Call(root, &SpeechMenu::OnAccent, 1), &menu->britishButton}}},
    };
    for (const Row& r : rows) {
        Label(e, r.name, panel, r.title.In(zh), 46, kInk, true)->Place(0.5f, 0, 0, r.y, 800, 60);
        for (const Choice& c : r.choices) {
            GameObject* b = MakeButton(e, c.name, panel, "Menu/ButtonPrimary", c.caption.In(zh), 48, kOnColour,
                                       c.onClick);
            PlaceAll(b, 0.5f, 0, c.x, r.y + 100, 320, 110);
            *c.button = b;
        }
    }
    PlaceAll(MakeButton(e, "PbDone", panel, "Menu/ButtonPrimary", zh ? "完成" : "Done", 48, kOnColour,
                        Call(root, &SpeechMenu::OnClose)),
             0.5f, 1, 0, -90, 300, 104);
    menu->dialog = dialog;
    menu->page = sel;
    return dialog;
}

void BuildMenuPages(Engine& e, GameObject* canvas, GameObject* script, bool zh) {
    GameObject* root = Area(e, LeafName(zh ? kMenuRootZh : kMenuRootEn), canvas);

    // Main page: the logo, the name and the start button.
    GameObject* mainPage = Area(e, kMenuMainPage, root);
    // The picture keeps room round its tiles for their shadows, so it is shown a little larger.
    PlaceAll(Picture(e, "Logo", mainPage, "Menu/Logo"), 0.5f, 0.5f, 0, -250, 440, 302);
    Text* title = Label(e, "Title", mainPage, "LexiTiles", 140, kInk, true);
    title->Place(0.5f, 0.5f, 0, -20, 1000, 170);
    Text* tagline = Label(e, "Tagline", mainPage, zh ? "配對字磚，輕鬆記單字" : "Match the tiles, learn the words", 48,
                          kInkSoft);
    tagline->Place(0.5f, 0.5f, 0, 80, 1000, 70);
    GameObject* start = MakeButton(e, "PbStart", mainPage, "Menu/ButtonPrimary", zh ? "開始" : "Start", 64, kOnColour,
                                   Call(script, &MenuScript::OnButtonMainStart));
    PlaceAll(start, 0.5f, 0.5f, 0, 240, 520, 140);
    BuildMenuLearnEntry(e, root, mainPage, zh);

    // Selection page: theme, difficulty, function, play and help, on one panel.
    GameObject* sel = e.CreateObject(kMenuSelectionPage, root);
    sel->AddComponent<Widget>()->Place(0.5f, 0.5f, 0, 50, 1000, 940);
    Picture(e, "Panel", sel, "Menu/Panel");

    struct Group {
        std::string name;
        Words title;
        float titleY, centreY, height;
        const char* const* buttons;
        const Words* captions;
        const float* xs;
        int count;
        float w, h;
        const char* light;
        void (MenuScript::*handler)(int);
    };
    const Group groups[] = {
        {LeafName(kMenuStyleGroup), {"主題", "Theme"}, 66, 225, 250, kStyleButtonNames, kStyleCaptions, kStyleX, 4, 180, 180,
         "Menu/SelLightStyle", &MenuScript::OnSelStyle},
        {LeafName(kMenuDiffGroup), {"難度", "Difficulty"}, 388, 480, 130, kDiffButtonNames, kDiffCaptions, kDiffX, 4, 210, 110,
         "Menu/SelLightDiff", &MenuScript::OnSelDiff},
        {LeafName(kMenuFunGroup), {"模式", "Mode"}, 588, 680, 130, kFunButtonNames, kFunCaptions, kFunX, 2, 440, 110,
         "Menu/SelLightFun", &MenuScript::OnSelFun},
    };
    for (const Group& g : groups) {
        Text* heading = Label(e, g.name + "Title", sel, g.title.In(zh), 46, kInk, true);
        heading->Place(0.5f, 0, 0, g.titleY, 900, 60);
        GameObject* group = e.CreateObject(g.name, sel);
        group->AddComponent<Widget>()->Place(0.5f, 0, 0, g.centreY, 1000, g.height);
        const bool theme = g.captions == kStyleCaptions;
        const float y = theme ? -25.0f : 0.0f;
        // The highlight comes first so it is drawn behind the buttons; the menu moves it onto the
        // chosen one by its position, which is why the buttons are placed by position too.
        GameObject* light = Picture(e, kMenuGroupHighlight, group, g.light);
        PlaceAll(light, 0.5f, 0.5f, 0, 0, g.w + 36, g.h + 36);
        light->SetLocalPosition({g.xs[0], y, 0});
        for (int v = 0; v < g.count; ++v) {
            const std::string sprite = std::string("Menu/") + g.buttons[v];
            GameObject* b = MakeButton(e, g.buttons[v], group, sprite, theme ? "" : g.captions[v].In(zh),
                                       48, kOnColour, Call(script, g.handler, v));
            PlaceAll(b, 0.5f, 0.5f, 0, 0, g.w, g.h);
            b->SetLocalPosition({g.xs[v], y, 0});
            if (theme) {
                Text* cap = Label(e, "Label", b, g.captions[v].In(zh), 38, kInk, true);
                cap->Place(0.5f, 1, 0, 28, 240, 46);
            } else if (g.captions == kFunCaptions) {
                // Leave the icon on the left of the face uncovered.
                b->FindChild("Label")->GetComponent<Text>()->Stretch(100, 0, 20, 0);
            }
        }
    }
    PlaceAll(MakeButton(e, "PbPlay", sel, "Menu/ButtonPrimary", zh ? "開始遊戲" : "Play", 60, kOnColour,
                        Call(script, &MenuScript::OnButtonPlay)),
             0.5f, 0, 0, 826, 520, 120);
    PlaceAll(MakeButton(e, "PbHelp", sel, "Menu/ButtonRound", "?", 64, kOnColour, Call(script, &MenuScript::OnButtonHelp)),
             0.5f, 0, 380, 826, 104, 104);
    // Back to the title page, in the panel's top-left corner.
    PlaceAll(MakeButton(e, "PbBack", sel, "Menu/pb_back", "", 40, kOnColour, Call(script, &MenuScript::OnButtonBack)),
             0, 0, 90, 80, 100, 100);
    // Speech settings, on the other side of Play from the help.
    PlaceAll(MakeButton(e, "PbSpeech", sel, "Menu/ButtonRound", zh ? "發音" : "Voice", zh ? 40 : 32, kOnColour,
                        Call(root, &SpeechMenu::OnOpen)),
             0.5f, 0, -380, 826, 104, 104);

    // Help dialog over the selection page; a press anywhere closes it.
    GameObject* help = Area(e, kMenuHelpDialog, root);
    Plate(e, "Shade", help, kShade, 0);
    help->AddComponent<InputShield>()->Stretch();
    GameObject* panel = Picture(e, "Panel", help, "Menu/Panel");
    PlaceAll(panel, 0.5f, 0.5f, 0, 40, 920, 780);
    Label(e, "HelpTitle", panel, zh ? "遊戲說明" : "How to play", 64, kInk, true)->Place(0.5f, 0, 0, 90, 800, 80);
    Text* body = Label(e, "HelpText", panel,
                       zh ? "每個英文單字都由字磚排成大大的字母。\n"
                            "點一下字母翻開它的圖案，再點兩塊圖案相同、沒有被擋住的字磚，就能把它們消除。\n"
                            "拖曳可以轉動盤面，看到後面的字磚；用兩指縮放或滑鼠滾輪拉近拉遠。點兩下空白處，視角就會回到原位。\n"
                            "清空盤面就完成一個單字；三個單字之後，把它們填進例句裡。"
                          : "Every word is spelled in big letters made of tiles.\n"
                            "Tap a letter to show its pictures, then tap two free tiles with the same picture "
                            "to take them away.\n"
                            "Drag to turn the board and reach the tiles behind; pinch or use the wheel to zoom. "
                            "Double-tap empty space to bring the view back.\n"
                            "Clear the board to finish the word; after three words, type each one into its "
                            "sentence.",
                       40, kInk);
    body->Place(0.5f, 0, 0, 380, 820, 500);
    body->SetAlign(-1);
    Label(e, "HelpHint", panel, zh ? "點一下任何地方關閉" : "Tap anywhere to close", 38, kInkSoft)
        ->Place(0.5f, 1, 0, -70, 800, 60);

    // As the menu opens: the main page only, so nothing else takes a press before it starts.
    GameObject* speech = BuildSpeechDialog(e, root, sel, zh);
    sel->SetActive(false);
    help->SetActive(false);
    speech->SetActive(false);
}

}  // namespace

void BuildMenuScene(Engine& engine) {
    GameObject* script = engine.CreateObject("MenuScript");
    script->AddComponent<MenuScript>();
    GameObject* group = engine.CreateObject("MenuGroup");
    GameObject* canvas = MakeCanvas(engine, "Canvas", group);
    Picture(engine, "Background", canvas, "Menu/Background");
    BuildMenuPages(engine, canvas, script, true);
    BuildMenuPages(engine, canvas, script, false);
}

// ---- "Level"

void BuildLevelScene(Engine& engine) {
    Engine& e = engine;
    const bool zh = Shared(e).StartScript.LangZhFlag;
    GameObject* panel = e.CreateObject("MenuPanel");
    GameObject* canvas = MakeCanvas(e, "Canvas", panel);
    Picture(e, "Background", canvas, "Menu/Background");
    // The script's object is made first so the buttons can be bound to it; its component is
    // added last, after the list fit, so the fit runs before it in every frame.
    GameObject* script = e.CreateObject("LevelScript");

    GameObject* list = e.CreateObject("ScrollList", canvas);
    auto* listBox = list->AddComponent<Widget>();
    listBox->SetAnchors({0.5f, 0}, {0.5f, 1});
    listBox->SetOffsets({-500, 400}, {500, -20});  // under the header and the Review bar
    Plate(e, "ListBack", list, kListBack, 36);
    GameObject* viewport = e.CreateObject("ListViewPort", list);
    auto* view = viewport->AddComponent<ScrollView>();
    view->Stretch(20, 20, 60, 20);
    GameObject* content = e.CreateObject(LeafName(kLevelListContent), viewport);
    auto* box = content->AddComponent<Widget>();
    box->SetAnchors({0, 0}, {1, 0});

    for (int i = 0; i < LevelScript::kRecordSlots; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Lesson%03d", i + 1);
        GameObject* b = MakeButton(e, name, content, "Menu/LessonButton", "", 0, kInk, nullptr);
        const int row = i / kLessonColumns, col = i % kLessonColumns;
        PlaceAll(b, 0.5f, 0, (col - 1) * kLessonPitchX, kListPad + kLessonH * 0.5f + row * kLessonPitchY, kLessonW,
                 kLessonH);
        Label(e, "NameText", b, "Lesson " + std::to_string(i + 1), 46, kInk, true)->Place(0.5f, 0, 0, 62, 270, 64);
        for (int k = 0; k < LevelScript::kStarCount; ++k) {
            GameObject* star = Picture(e, "Star" + std::to_string(k), b, "Menu/Star");
            PlaceAll(star, 0.5f, 0, (k - 2) * kStarPitch, 126, kStarSize, kStarSize);
        }
        // Where a locked lesson would show its stars; the list shows it on the locked ones.
        GameObject* lock = Picture(e, "Lock", b, "Menu/Lock");
        PlaceAll(lock, 0.5f, 0, 0, 122, kLockSize, kLockSize);
        lock->SetActive(false);
    }

    GameObject* barObj = e.CreateObject(LeafName(kLevelScrollbar), list);
    auto* bar = barObj->AddComponent<Scrollbar>();
    bar->SetAnchors({1, 0}, {1, 1});
    bar->SetOffsets({-46, 40}, {-18, -40});
    view->scrollbar = bar;
    bar->onValueChanged = [v = ObjRef(viewport)](float value) {
        if (!v) return;
        if (auto* sv = v->GetComponent<ScrollView>(); sv && sv->Value() != value) sv->SetValue(value);
    };

    // Lesson buttons scrolled out of the viewport must not answer taps above or below it.
    GameObject* shieldTop = e.CreateObject("ShieldTop", canvas);
    auto* top = shieldTop->AddComponent<InputShield>();
    top->SetAnchors({0, 0}, {1, 0});
    top->SetOffsets({0, 0}, {0, 410});
    GameObject* shieldBottom = e.CreateObject("ShieldBottom", canvas);
    auto* bottom = shieldBottom->AddComponent<InputShield>();
    bottom->SetAnchors({0, 1}, {1, 1});
    bottom->SetOffsets({0, -40}, {0, 0});

    // The header comes after the list so its buttons win over anything beneath.
    GameObject* menus = e.CreateObject("Menus", canvas);
    menus->AddComponent<Widget>()->Place(0.5f, 0, 0, 190, 1000, 150);
    Picture(e, "Header", menus, "Menu/Header");
    PlaceAll(MakeButton(e, "PbHome", menus, "Menu/ButtonSecondary", zh ? "首頁" : "Home", 44, kInk,
                        Call(script, &LevelScript::OnButtonHome)),
             0, 0.5f, 130, 0, 220, 100);
    PlaceAll(MakeButton(e, "PbRandom", menus, "Menu/ButtonSecondary", zh ? "隨選" : "Random", 44, kInk,
                        Call(script, &LevelScript::OnButtonReshuffle)),
             1, 0.5f, -130, 0, 220, 100);
    Label(e, LeafName(kLevelDiffText), menus, "", 54, kOnColour, true)->Place(0.5f, 0.5f, 0, -18, 500, 68);
    Label(e, LeafName(kLevelFunText), menus, "", 34, kOnColour)->Place(0.5f, 0.5f, 0, 30, 500, 44);
    BuildLevelLearnEntry(e, canvas, zh);

    auto* fit = content->AddComponent<LessonListFit>();
    fit->view = viewport;
    fit->content = content;
    script->AddComponent<LevelScript>();
}

// ---- "MenuSub"

void BuildMenuSubScene(Engine& engine) {
    Engine& e = engine;
    const bool zh = Shared(e).StartScript.LangZhFlag;
    GameObject* script = e.CreateObject("MenuSubScript");
    GameObject* canvas = MakeCanvas(e, "Canvas", nullptr);
    Picture(e, "Background", canvas, "Menu/Background");
    PlaceAll(Picture(e, "Panel", canvas, "Menu/Panel"), 0.5f, 0.5f, 0, 40, 820, 700);
    Label(e, LeafName(kSubTitleZh), canvas, "選單", 90, kInk, true)->Place(0.5f, 0.5f, 0, -200, 800, 120);
    Label(e, LeafName(kSubTitleEn), canvas, "Menu", 90, kInk, true)->Place(0.5f, 0.5f, 0, -200, 800, 120);
    GameObject* more = Area(e, LeafName(kSubGroup), canvas);
    Label(e, "Hint", more, zh ? "更多選項" : "More options", 40, kInkSoft)->Place(0.5f, 0.5f, 0, 300, 800, 60);
    PlaceAll(MakeButton(e, "PbLevel", canvas, "Menu/ButtonPrimary", zh ? "課程列表" : "Lessons", 58, kOnColour,
                        Call(script, &MenuSubScript::OnGotoLevel, 0)),
             0.5f, 0.5f, 0, 10, 520, 130);
    PlaceAll(MakeButton(e, "PbExit", canvas, "Menu/ButtonSecondary", zh ? "主選單" : "Main menu", 50, kInk,
                        Call(script, &MenuSubScript::OnGotoExit)),
             0.5f, 0.5f, 0, 180, 520, 120);
    script->AddComponent<MenuSubScript>();
}

// ---- "LegacyHud": UI_Script places these itself, in screen pixels.

void BuildLegacyHudScene(Engine& engine) {
    Engine& e = engine;
    GameObject* script = e.CreateObject("UI_Script");
    GameObject* canvas = MakeCanvas(e, "Canvas", nullptr);
    Picture(e, LeafName(kLegacyTitleImage), canvas, "Menu/Header");
    Plate(e, LeafName(kLegacyProgressBarBack), canvas, kBarTrack, 10);
    Plate(e, LeafName(kLegacyProgressBar), canvas, kBarFill, 10);
    for (const char* path : {kLegacyTextLevel, kLegacyTextTiles, kLegacyTextTime, kLegacyTextBest}) {
        Text* t = Label(e, LeafName(path), canvas, "", 44, kInk, true);
        t->SetAlign(-1);
    }
    PlaceAll(MakeButton(e, "Button1", canvas, "Menu/ButtonSecondary", "B1", 44, kInk,
                        Call(script, &UI_Script::BottonProc1)),
             0.5f, 1, 0, -100, 220, 100);
    script->AddComponent<UI_Script>();
}

}  // namespace lexi
