/*
 * Fills the lesson list for one difficulty and turns a tap into a stored lesson choice plus a
 * scene change. Start copies the chosen difficulty and language from the shared state, reads the
 * saved lesson and records, then leaves the button work to Update, which builds the list in one
 * call and sets the scroll bar in the next. BusyTime locks the button handlers for a moment after
 * Start and after each accepted press. The choice travels to the play scene through the shared
 * MenuScript fields, so those are written before the scene is loaded.
 */
#include "frontend/LevelScript.h"

#include <algorithm>
#include <iterator>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "play/Records.h"
#include "state/Difficulty.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

struct DiffLabel {
    const char* zh;
    const char* en;
};
// By difficulty; any other value reads as the last row.
constexpr DiffLabel kDiffLabels[] = {{"初級", "Easy"}, {"中級", "Medium"}, {"檢定", "Hard"}, {"常用", "Common"}};
constexpr DiffLabel kFunLabel = {"課程", "Lesson"};

constexpr Color kNextLessonCaption{225 / 255.0f, 80 / 255.0f, 0, 1};
constexpr Color kLockedFace{202 / 255.0f, 202 / 255.0f, 202 / 255.0f, 1};
constexpr Color kOpenFace{1, 1, 1, 1};

constexpr size_t kNamePrefix = 6;  // "Lesson" or any six characters before the number

// Gives each difficulty its own preference entry: "SelLevel" with difficulty 2 becomes
// "SelLevel2".
std::string DiffKey(const char* key, int d) { return key + std::to_string(d); }

}  // namespace

Scrollbar* LevelScript::scrollbar() const { return MyScrollbar ? MyScrollbar->GetComponent<Scrollbar>() : nullptr; }

// The length check allows one to three digits, so n stays at 999 or below and cannot overflow.
// "Lesson12" gives 1, then 1 * 10 + 2 = 12, which is returned if maxLevel is at least 12 and
// becomes 0 otherwise. The prefix itself is not compared.
int LevelScript::LessonNumberFromName(const std::string& name, int maxLevel) {
    if (name.size() < kNamePrefix + 1 || name.size() > kNamePrefix + 3) return 0;
    int n = 0;
    for (size_t i = kNamePrefix; i < name.size(); ++i) {
        char c = name[i];
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= maxLevel ? n : 0;
}

void LevelScript::Start() {
    SharedState& s = Shared(engine());
    SelDiff = s.MenuScript.SelDiff;
    if (PlayedList(SelDiff) != SelDiff)
        LogLine("Level list: difficulty " + std::to_string(SelDiff) + " has no lesson count; using Easy's");
    // Must be set before ReadSetting and ReadRecord, since both limit what they load by it.
    MaxLevel = s.MenuScript.MaxLevel[PlayedList(SelDiff)];
    LangZhFlag = s.StartScript.LangZhFlag;
    s.StartScript.BannerViewReloadFlag = true;
    ReadSetting(SelDiff);
    ReadRecord(SelDiff);
    InitMenuPanel();
    RunStep = kStepBuild;
    BusyTime = 0.5f;
}

void LevelScript::ReadSetting(int red) {
    SelLevel = engine().prefs().GetInt(DiffKey("SelLevel", red));
    if (SelLevel < 0 || SelLevel > MaxLevel) SelLevel = 0;
}

void LevelScript::WriteSetting(int red) { engine().prefs().SetInt(DiffKey("SelLevel", red), SelLevel); }

void LevelScript::ReadRecord(int red) {
    ListRecord record = ReadListRecord(engine().prefs(), red);
    // The shared value is capped at this list's length, so a stored 50 with 40 lessons becomes 40
    // and InitButtonList locks none of them.
    Shared(engine()).LevelScript.RecordRunLevelMax = std::min(record.RecordRunLevelMax, MaxLevel);
    RecordCount = std::move(record.RecordCount);
}

void LevelScript::InitMenuPanel() {
    Engine& e = engine();
    MyScrollbar = e.Find(kLevelScrollbar);
    if (!scrollbar()) LogLine(std::string("Level list: no scroll bar at ") + kLevelScrollbar);
    const DiffLabel& diff = kDiffLabels[DifficultyRow(SelDiff, static_cast<int>(std::size(kDiffLabels)), 3)];
    auto label = [&e](const char* path, const DiffLabel& l, bool zh) {
        GameObject* o = e.Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        if (!t) {
            LogLine(std::string("Level list: no text at ") + path);
            return;
        }
        t->SetText(zh ? l.zh : l.en);
    };
    label(kLevelDiffText, diff, LangZhFlag);
    label(kLevelFunText, kFunLabel, LangZhFlag);
}

// Walks the content's children in order, and a child's position decides its caption, lock and
// stars. The tap handler instead reads the number from the child's name, so names and order in the
// scene must agree. A missing part is noted and the walk goes on, with one log line at the end.
// The result is false on both paths and Update does not use it.
bool LevelScript::InitButtonList(int rep) {
    (void)rep;
    GameObject* content = engine().Find(kLevelListContent);
    if (!content) {
        LogLine(std::string("Level list: no list content at ") + kLevelListContent);
        return false;
    }
    const int unlocked = Shared(engine()).LevelScript.RecordRunLevelMax;
    bool missingPart = false;
    // A copy: destroying a child must not disturb the walk.
    const std::vector<GameObject*> kids = content->Children();
    for (int i = 0; i < static_cast<int>(kids.size()); ++i) {
        GameObject* child = kids[i];
        // Positions count from 0: with unlocked at 2, lessons 1 and 2 are open, lesson 3 is open
        // with the orange caption, and lesson 4 onwards is locked.
        const bool locked = i > unlocked;

        if (auto* button = child->GetComponent<Button>()) {
            // Captures an object reference and a copy of the name, not raw pointers, so a click
            // does nothing if the list's object no longer resolves.
            button->onClick = [self = ObjRef(gameObject()), name = child->Name()] {
                if (!self) return;
                if (auto* list = self->GetComponent<LevelScript>()) list->ClickListButton(name);
            };
            // Buttons are only switched off here, so an open lesson relies on the scene having its
            // button enabled.
            if (locked) button->SetInteractable(false);
        } else {
            missingPart = true;
        }

        GameObject* caption = child->FindChild("NameText");
        if (Text* t = caption ? caption->GetComponent<Text>() : nullptr) {
            t->SetText("Lesson " + std::to_string(i + 1));
            if (i == unlocked) t->SetColor(kNextLessonCaption);
        } else {
            missingPart = true;
        }

        if (auto* face = child->GetComponent<Image>()) face->SetColor(locked ? kLockedFace : kOpenFace);
        else missingPart = true;
        // Grey alone does not say "not yet"; a lesson that has a lock shows it while locked.
        if (GameObject* lock = child->FindChild("Lock")) lock->SetActive(locked);

        const int count = i < static_cast<int>(RecordCount.size()) ? RecordCount[i] : 0;
        // Caps at the star objects a button has: a count of 7 lights all five, a count of 2 lights
        // Star0 and Star1, and a locked lesson lights none.
        const int shown = locked ? 0 : std::min(count, kStarCount);
        for (int k = 0; k < kStarCount; ++k) {
            GameObject* star = child->FindChild("Star" + std::to_string(k));
            if (!star) {
                missingPart = true;
                continue;
            }
            star->SetActive(k < shown);
        }

        // Surplus buttons go last, after their parts have been used; with MaxLevel at 30,
        // positions 30 and up are removed.
        if (i >= MaxLevel) engine().Destroy(child);
    }
    if (missingPart) LogLine("Level list: some lesson buttons lack a button, face, caption or star");
    return false;
}

// Places the bar by groups of three lessons, with 1 standing for the first group. With MaxLevel 30
// and SelLevel 14, groups is 10 and 14 / 3 is 4, so the value is 1 - 4 / 10 = 0.6. Fewer than
// three lessons give zero groups, which would divide by zero without the special case.
void LevelScript::SetScrollBarPos() {
    Scrollbar* bar = scrollbar();
    if (!bar) return;
    const int groups = MaxLevel / 3;
    float value = groups == 0 ? 1.0f : 1.0f - static_cast<float>(SelLevel / 3) / static_cast<float>(groups);
    bar->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void LevelScript::ClickListButton(const std::string& str) {
    if (BusyTime > 0) return;
    const int number = LessonNumberFromName(str, MaxLevel);
    if (number <= 0) return;
    SharedState& s = Shared(engine());
    s.MenuScript.ExamRunIndex = 0;
    s.MenuScript.RestartMode = 0;
    BusyTime = 0.75f;
    // Button names count from 1 and SelLevel from 0, so "Lesson12" stores 11. WriteSetting saves
    // it so that the next visit scrolls back to this lesson.
    SelLevel = number - 1;
    WriteSetting(SelDiff);
    // A difficulty without a slot of its own keeps no lesson.
    if (const int slot = DifficultyRow(SelDiff, kLessonSlotCount, -1); slot >= 0)
        s.MenuScript.SelLevel[slot] = SelLevel;
    s.StartScript.BannerViewCloseFlag = true;
    s.StartScript.InterstitialShowFlag = true;
    engine().LoadScene("MainGame");
}

void LevelScript::OnButtonReshuffle() {
    if (BusyTime > 0) return;
    SharedState& s = Shared(engine());
    // The random pick goes only into the shared state, not into SelLevel or the preferences, so
    // the remembered lesson stays as it was.
    if (const int slot = DifficultyRow(SelDiff, kLessonSlotCount, -1); slot >= 0)
        s.MenuScript.SelLevel[slot] = engine().random().Range(0, MaxLevel);
    s.MenuScript.ExamRunIndex = 0;
    s.MenuScript.RestartMode = 0;
    engine().LoadScene("MainGame");
    BusyTime = 0.3f;
}

void LevelScript::OnButtonHome() {
    if (BusyTime > 0) return;
    engine().LoadScene("Menu");
    BusyTime = 0.3f;
}

void LevelScript::Update(float dt) {
    if (BusyTime >= 0) BusyTime -= dt;
    switch (RunStep) {
        case kStepBuild:
            InitButtonList(0);
            RunStep = kStepScroll;
            break;
        case kStepScroll:
            RunStep = kStepReady;
            SetScrollBarPos();
            break;
        default:
            break;
    }
    const InputState& in = engine().Input();
    if (in.KeyDown(Key::Escape) || in.KeyDown(Key::Back)) engine().LoadScene("Menu");
}

}  // namespace lexi
