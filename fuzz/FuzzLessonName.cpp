// Any bytes as the name of a tapped lesson button, read by the level list. The first byte picks
// the number of lessons the list holds, the second the difficulty, the rest is the name. Checked:
//  - the name reader gives the number after the first six characters when those are one to three
//    digits and the number is 1 to the lesson count, and 0 for every other name;
//  - through the level list itself, a name giving 0 changes nothing (no scene change, no stored
//    setting, no statics); a name giving n chooses lesson n - 1, stores it and opens the play scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/LevelScript.h"
#include "platform/Log.h"
#include "scenes/Game.h"
#include "state/SharedState.h"

using namespace lexi;

namespace {

// No lessons, one, a few, the shipped counts, the number of buttons, more than the buttons.
constexpr std::array<int, 8> kLessonCounts = {0, 1, 3, 9, 167, 334, 340, 999};
// The four lists, and difficulties the menu never sets.
constexpr std::array<int, 6> kDiffs = {0, 1, 2, 3, -1, 7};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The lesson number of a name, read independently of the level list.
int ExpectedNumber(const std::string& name, int lessons) {
    if (name.size() < 7 || name.size() > 9) return 0;
    int n = 0;
    for (size_t i = 6; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return 0;
        n = n * 10 + (name[i] - '0');
    }
    return n >= 1 && n <= lessons ? n : 0;
}

std::string SelLevelKey(int diff) { return "SelLevel" + std::to_string(diff); }

// A game showing the level list. The play scene is an empty stand-in: only the request to open
// it matters here, and opening the real one would cost far more than the tap.
struct Rig {
    std::unique_ptr<Game> game;
    int diff = 0;

    void Open(int d) {
        if (!game) {
            Log::Get().SetEcho(false);
            GameOptions o;
            o.seed = 1;
            o.noAds = true;
            o.firstScene = "Level";
            game = std::make_unique<Game>(o);
            game->engine().RegisterScene("MainGame", [](Engine&) {});
        }
        // A chosen lesson's scene change goes through first.
        if (!game->engine().PendingScene().empty()) game->Step();
        diff = d;
        game->State().MenuScript.SelDiff = d;
        game->engine().LoadSceneNow("Level");
        game->Step();  // the list's start-up
        Check(game->engine().SceneName() == "Level" && game->engine().PendingScene().empty());
    }

    LevelScript* list() {
        GameObject* o = game->engine().Find("LevelScript");
        return o ? o->GetComponent<LevelScript>() : nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    Log::Get().ClearCaptured();
    if (size < 2) return 0;
    const int lessons = kLessonCounts[data[0] % kLessonCounts.size()];
    const int diff = kDiffs[data[1] % kDiffs.size()];
    const std::string name(reinterpret_cast<const char*>(data) + 2, size - 2);
    const int expected = ExpectedNumber(name, lessons);

    Check(LevelScript::LessonNumberFromName(name, lessons) == expected);

    if (!rig.game || rig.diff != diff) rig.Open(diff);
    LevelScript* list = rig.list();
    Check(list != nullptr);
    list->MaxLevel = lessons;
    list->BusyTime = 0;  // the tap comes after the list's input lock

    Engine& e = rig.game->engine();
    SharedState& s = rig.game->State();
    s.MenuScript.ExamRunIndex = 2;
    s.MenuScript.RestartMode = 1;
    s.StartScript.InterstitialShowFlag = false;
    const auto selLevels = s.MenuScript.SelLevel;
    const bool stored = e.prefs().HasKey(SelLevelKey(diff));
    const int storedLevel = e.prefs().GetInt(SelLevelKey(diff));

    list->ClickListButton(name);

    if (expected == 0) {
        Check(e.PendingScene().empty());
        Check(s.MenuScript.SelLevel == selLevels);
        Check(s.MenuScript.ExamRunIndex == 2 && s.MenuScript.RestartMode == 1);
        Check(!s.StartScript.InterstitialShowFlag);
        Check(e.prefs().HasKey(SelLevelKey(diff)) == stored && e.prefs().GetInt(SelLevelKey(diff)) == storedLevel);
        Check(list->BusyTime == 0);
        return 0;
    }
    Check(e.PendingScene() == "MainGame");
    Check(list->SelLevel == expected - 1);
    Check(e.prefs().GetInt(SelLevelKey(diff)) == expected - 1);
    if (diff >= 0 && diff < static_cast<int>(s.MenuScript.SelLevel.size()))
        Check(s.MenuScript.SelLevel[static_cast<size_t>(diff)] == expected - 1);
    Check(s.MenuScript.ExamRunIndex == 0 && s.MenuScript.RestartMode == 0);
    // A second tap while the scene is changing does nothing.
    list->ClickListButton(name);
    Check(list->SelLevel == expected - 1);
    rig.Open(diff);
    return 0;
}
