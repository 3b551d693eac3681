// Every path the components look objects up by stands in the scene the builders make.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "learn/Progress.h"
#include "platform/Log.h"
#include "play/PlayScript.h"
#include "scenes/Game.h"
#include "state/ScenePaths.h"

using namespace lexi;

namespace {

// Plain concatenation adds no separator, so a non-empty root must end in "/"; an empty root leaves
// the paths as they are. The pointer carries no length, so count must not exceed the table's size.
std::vector<std::string> Join(const std::string& root, const char* const* paths, size_t count) {
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) out.push_back(root + paths[i]);
    return out;
}

// Taking the array by reference lets the compiler deduce N, so a path added to a table is checked
// without a count to update here.
template <size_t N>
std::vector<std::string> All(const char* const (&paths)[N]) {
    return Join("", paths, N);
}

// Both language roots are listed whatever language the game runs in, so an English run also
// requires the Chinese menu's objects, and the reverse.
std::vector<std::string> MenuPaths() {
    std::vector<std::string> out;
    for (const char* root : {kMenuRootZh, kMenuRootEn}) {
        const std::string r = std::string(root) + "/";
        for (const std::string& p : Join(r, kMenuLookups, std::size(kMenuLookups))) out.push_back(p);
        struct Group {
            const char* path;
            const char* const* buttons;
            size_t count;
        } groups[] = {{kMenuStyleGroup, kStyleButtonNames, std::size(kStyleButtonNames)},
                      {kMenuDiffGroup, kDiffButtonNames, std::size(kDiffButtonNames)},
                      {kMenuFunGroup, kFunButtonNames, std::size(kFunButtonNames)}};
        for (const Group& g : groups) {
            const std::string at = r + g.path + "/";
            // The highlight is a child of the group, beside its buttons, so it is looked up once
            // per group.
            out.push_back(at + kMenuGroupHighlight);
            for (const std::string& p : Join(at, g.buttons, g.count)) out.push_back(p);
        }
    }
    return out;
}

std::vector<std::string> PlayPaths() {
    std::vector<std::string> out = All(kMainGameLookups);
    // Row numbers start at 0 and follow the prefix directly; each row adds five paths, one per
    // part.
    for (int i = 0; i < QuestionAmount; ++i)
        for (const char* part : {kExamRowQuestion, kExamRowSecondLine, kExamRowField, kExamRowMark, kExamRowRightWord})
            out.push_back(std::string(kExamPanel) + "/" + kExamRowPrefix + std::to_string(i) + "/" + part);
    return out;
}

std::vector<std::string> ProgressPaths() {
    std::vector<std::string> out = All(kProgressLookups);
    for (const char* tab : kDiffButtonNames) out.push_back(std::string(kProgressTabs) + "/" + tab);
    // Stats 0, 1 and 2 each need a value, but only stat 2 must also have a note.
    for (int i = 0; i < 3; ++i)
        out.push_back(std::string(kProgressSummary) + "/" + kProgressStatPrefix + std::to_string(i) + "/" +
                      kProgressStatValue);
    out.push_back(std::string(kProgressSummary) + "/" + kProgressStatPrefix + "2/" + kProgressStatNote);
    for (int i = 0; i < kBestTimes; ++i)
        for (const char* part : {kProgressBestRowName, kProgressBestRowTime})
            out.push_back(std::string(kProgressBestRows) + "/" + kProgressBestRowPrefix + std::to_string(i) + "/" + part);
    // A bar's path ends at the bar itself, with no child part to look up.
    for (int d = 0; d < kChartDays; ++d) out.push_back(std::string(kProgressBars) + "/" + kProgressBarPrefix + std::to_string(d));
    return out;
}

}  // namespace

// Six scenes in two languages make twelve games. Only existence is checked, not whether an object
// is active or has the right component.
TEST(ScenePaths, EveryLookedUpPathStandsInItsScene) {
    Log::Get().SetEcho(false);
    struct Case {
        const char* scene;
        std::vector<std::string> paths;
    } cases[] = {
        {"MainGame", PlayPaths()},          {"Level", All(kLevelLookups)},          {"Menu", MenuPaths()},
        {"MenuSub", All(kMenuSubLookups)}, {"LegacyHud", All(kLegacyHudLookups)}, {"Progress", ProgressPaths()},
    };
    for (const Case& c : cases) {
        for (const char* lang : {"en", "zh-TW"}) {
            // A new game for each pair keeps objects built for one scene or language from
            // satisfying another's lookups.
            GameOptions o;
            o.seed = 1;
            o.noAds = true;
            o.lang = lang;
            o.firstScene = c.scene;
            Game g(o);
            g.Begin();
            // A wrong scene ends the test, since its paths would mean nothing there; a missing
            // path below only records a failure, so one run lists them all.
            ASSERT_EQ(g.engine().SceneName(), c.scene);
            for (const std::string& path : c.paths)
                EXPECT_NE(g.engine().Find(path), nullptr) << c.scene << " (" << lang << "): " << path;
        }
    }
}
