// The main menu: stored settings, the value buttons and their highlights, pages, play, Escape.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/MenuScript.h"
#include "platform/Engine.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// Both prefixes end in a slash, so a child's name is appended directly.
const std::string R = std::string(kMenuRootEn) + "/";
const std::string Sel = R + "SelMenu/";

// A menu opened directly (no start scene, so raised ad flags stay visible), stored values first.
struct MenuGame : FrontGame {
    explicit MenuGame(std::initializer_list<std::pair<const char*, int>> stored = {}) : FrontGame("en", "Menu") {
        Begin();
        // Stored before the first step, in which the menu reads its settings. A key left out of
        // the list stays absent, which the HasKey checks rely on.
        for (auto& [k, v] : stored) engine().prefs().SetInt(k, v);
        Run("step 1");
    }
    MenuScript& menu() { return *Get<MenuScript>("MenuScript"); }
    // True if the group's highlight sits on the button, both in world position and in the
    // horizontal centre drawn on screen. A missing object gives false, since the null checks come
    // before the positions are read.
    bool HighlightOn(const std::string& group, const std::string& button) {
        GameObject* light = engine().Find(Sel + group + "/PbSelLight");
        GameObject* b = engine().Find(Sel + group + "/" + button);
        return light && b && Vec3::Distance(light->WorldPosition(), b->WorldPosition()) < 1e-4f &&
               Get<Widget>(Sel + group + "/PbSelLight")->ScreenRect().Center().x ==
                   Get<Widget>(Sel + group + "/" + button)->ScreenRect().Center().x;
    }
    void ToSelectionPage() {
        Run("click " + R + "MainMenu/PbStart");
        // Longer than the half second for which buttons can stay locked, so the caller's next
        // click counts.
        Wait(0.6f);
    }
};

}  // namespace

// Valid are 0 to 3 for style and difficulty and 0 to 1 for fun; anything below or above reads as
// 0. Each value is judged alone: in the second case style 4 and difficulty 4 fall back to 0 while
// fun 1 is kept.
TEST(Menu, StoredValuesOutOfRangeReadAsTheFirstValue) {
    struct Case {
        int style, diff, fun;
        int readStyle, readDiff, readFun;
        const char *styleButton, *diffButton, *funButton;
    } cases[] = {
        {9, 7, 2, 0, 0, 0, "pb_style_mahjong", "PbEasy", "PbLeson"},
        {4, 4, 1, 0, 0, 1, "pb_style_mahjong", "PbEasy", "PbRandom"},
        {-3, -1, -5, 0, 0, 0, "pb_style_mahjong", "PbEasy", "PbLeson"},
        {3, 2, 1, 3, 2, 1, "pb_style_plant", "PbExam", "PbRandom"},
        {1, 3, 0, 1, 3, 0, "pb_style_fruit", "PbLife", "PbLeson"},
        {2, 1, 0, 2, 1, 0, "pb_style_gm", "PbMedium", "PbLeson"},
    };
    for (const Case& c : cases) {
        MenuGame g({{"SelStyle", c.style}, {"SelDiff", c.diff}, {"SelFun", c.fun}});
        auto& m = g.State().MenuScript;
        EXPECT_EQ(m.SelStyle, c.readStyle) << c.style;
        EXPECT_EQ(m.SelDiff, c.readDiff) << c.diff;
        EXPECT_EQ(m.SelFun, c.readFun) << c.fun;
        EXPECT_TRUE(g.HighlightOn("StyleMenu", c.styleButton)) << c.style;
        EXPECT_TRUE(g.HighlightOn("DiffMenu", c.diffButton)) << c.diff;
        EXPECT_TRUE(g.HighlightOn("FunMenu", c.funButton)) << c.fun;
    }
}

TEST(Menu, PlayStoresTheSelectionOnlyAfterAValueButton) {
    {
        // 7 is out of range and shows as 0, but showing it must not write it back: playing without
        // a value button leaves the stored 7.
        MenuGame g({{"SelDiff", 7}});
        g.ToSelectionPage();
        g.Run("click " + Sel + "PbPlay");
        EXPECT_EQ(g.Scene(), "Level");
        EXPECT_EQ(g.engine().prefs().GetInt("SelDiff"), 7);  // untouched
        EXPECT_FALSE(g.engine().prefs().HasKey("SelStyle"));
    }
    {
        MenuGame g({{"SelDiff", 7}});
        g.ToSelectionPage();
        // Easy is already selected here, because the stored 7 reads as 0. Pressing it still counts
        // as a choice, so Play then replaces the 7 with 0 and stores style and fun along with it.
        g.Run("click " + Sel + "DiffMenu/PbEasy");
        // Outlasts the tenth of a second in which a further press would be ignored.
        g.Wait(0.2f);
        g.Run("click " + Sel + "PbPlay");
        EXPECT_EQ(g.engine().prefs().GetInt("SelDiff"), 0);
        EXPECT_TRUE(g.engine().prefs().HasKey("SelStyle"));
        EXPECT_TRUE(g.engine().prefs().HasKey("SelFun"));
    }
    {
        // Chosen, then left by Escape: nothing stored, the game quits.
        MenuGame g;
        g.ToSelectionPage();
        g.Run("click " + Sel + "StyleMenu/pb_style_gm");
        g.Run("key escape");
        EXPECT_TRUE(g.engine().QuitRequested());
        EXPECT_FALSE(g.engine().prefs().HasKey("SelStyle"));
    }
}

TEST(Menu, ASecondValueButtonWithinATenthOfASecondIsIgnored) {
    MenuGame g;
    g.ToSelectionPage();
    g.Run("click " + Sel + "DiffMenu/PbMedium");
    g.Run("click " + Sel + "DiffMenu/PbExam");  // two frames later
    // Still 1, Medium: the second click came too early and was dropped, not queued. The highlight
    // must agree with the value.
    EXPECT_EQ(g.State().MenuScript.SelDiff, 1);
    EXPECT_TRUE(g.HighlightOn("DiffMenu", "PbMedium"));
    g.Wait(0.1f);
    g.Run("click " + Sel + "DiffMenu/PbExam");
    EXPECT_EQ(g.State().MenuScript.SelDiff, 2);
    EXPECT_TRUE(g.HighlightOn("DiffMenu", "PbExam"));
}

TEST(Menu, HelpClosesOnAnyPressAndLocksTheButtonsBriefly) {
    MenuGame g;
    g.ToSelectionPage();
    g.Run("click " + Sel + "PbHelp");
    EXPECT_EQ(g.menu().MainPage, MenuScript::kHelpPage);
    EXPECT_TRUE(g.Active(R + "HelpDialog"));
    EXPECT_TRUE(g.Active(Sel));  // the selection page stays beneath
    // Gives the lock from opening the dialog time to pass, so that the next press can close it.
    g.Wait(0.6f);

    // The press lands where the Common button lies beneath the dialog: it only closes the dialog.
    g.Run("click " + Sel + "DiffMenu/PbLife");
    EXPECT_EQ(g.menu().MainPage, MenuScript::kSelPage);
    EXPECT_FALSE(g.Active(R + "HelpDialog"));
    // Still the default 0: the press did not reach the button under the dialog. The click after it
    // fails too, this time because closing the dialog has locked the buttons.
    EXPECT_EQ(g.State().MenuScript.SelDiff, 0);
    g.Run("click " + Sel + "DiffMenu/PbLife");  // within 0.5 s
    EXPECT_EQ(g.State().MenuScript.SelDiff, 0);
    g.Wait(0.5f);
    g.Run("click " + Sel + "DiffMenu/PbLife");
    EXPECT_EQ(g.State().MenuScript.SelDiff, 3);
}

TEST(Menu, PageButtonsActOnlyOnTheirPage) {
    MenuGame g;
    MenuScript& m = g.menu();
    // The handlers are called directly because these buttons belong to a page that isn't showing,
    // and it is the handler's own page check that is under test.
    m.OnButtonPlay();
    m.OnButtonHelp();
    EXPECT_EQ(m.MainPage, MenuScript::kMainPage);
    g.Run("step 1");
    // After a full step no scene change is waiting, so the early Play left nothing behind to act
    // later.
    EXPECT_EQ(g.engine().PendingScene(), "");
    m.OnButtonMainStart();
    EXPECT_EQ(m.MainPage, MenuScript::kSelPage);
    EXPECT_TRUE(g.Active(Sel));
    EXPECT_FALSE(g.Active(R + "MainMenu"));
    // Waits out the lock after the page change; otherwise the call below could be ignored for that
    // reason and would prove nothing about the page check.
    g.Wait(0.6f);
    m.OnButtonMainStart();  // no way back to the main page
    EXPECT_EQ(m.MainPage, MenuScript::kSelPage);
}

// The selection page's back button is the on-screen way to the title page; the title page's
// Start opens the selection again.
TEST(Menu, BackOnTheSelectionPageReturnsToTheTitlePage) {
    MenuGame g;
    g.ToSelectionPage();
    g.Run("click " + Sel + "PbBack");
    EXPECT_EQ(g.menu().MainPage, MenuScript::kMainPage);
    EXPECT_TRUE(g.Active(R + "MainMenu"));
    EXPECT_FALSE(g.Active(Sel));
    // The page change locks the buttons for a moment, and Start has to be accepted on the first
    // click.
    g.Wait(0.6f);
    g.ToSelectionPage();
    EXPECT_EQ(g.menu().MainPage, MenuScript::kSelPage);
}

TEST(Menu, PlayOpensTheLevelListOrARandomSetWithItsInterstitial) {
    struct Case {
        const char* fun;
        const char* scene;
        bool showAd;
    } cases[] = {{"PbLeson", "Level", false}, {"PbRandom", "MainGame", true}};
    for (const Case& c : cases) {
        MenuGame g;
        // Both start at values other than 0, so finding 0 at the end shows that starting play
        // resets them, whichever scene it opens.
        g.State().MenuScript.ExamRunIndex = 2;
        g.State().MenuScript.RestartMode = 1;
        g.ToSelectionPage();
        g.Run("click " + Sel + "FunMenu/" + c.fun);
        g.Wait(0.2f);
        g.Run("click " + Sel + "PbPlay");
        EXPECT_EQ(g.Scene(), c.scene) << c.fun;
        // Only the random set asks for the interstitial. The flag can still be read here because
        // no start scene is running to take it down.
        EXPECT_EQ(g.State().StartScript.InterstitialShowFlag, c.showAd) << c.fun;
        EXPECT_EQ(g.State().MenuScript.ExamRunIndex, 0) << c.fun;
        EXPECT_EQ(g.State().MenuScript.RestartMode, 0) << c.fun;
    }
}

// The single step in MenuGame's constructor is enough to raise both reload flags. They ask for ads
// to be loaded; showing one is a separate flag, which stays down until play.
TEST(Menu, OpeningTheMenuAsksForBothAdReloads) {
    MenuGame g;
    EXPECT_TRUE(g.State().StartScript.BannerViewReloadFlag);
    EXPECT_TRUE(g.State().StartScript.InterstitialReloadFlag);
    EXPECT_FALSE(g.State().StartScript.InterstitialShowFlag);
}
