// The sub menu and the legacy HUD layout, each in its small scene.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/UI_Script.h"
#include "platform/Engine.h"

using namespace lexi;
using namespace lexi::test;

TEST(MenuSub, ShowsTheTitleOfTheInterfaceLanguage) {
    for (bool zh : {false, true}) {
        FrontGame g(zh ? "zh-TW" : "en", "MenuSub");
        g.Begin();
        // Set after Begin() and before the first step, so that step already shows the title for
        // this flag.
        g.State().StartScript.LangZhFlag = zh;
        g.Run("step 1");
        EXPECT_EQ(g.Active("Canvas/title_zh"), zh);
        EXPECT_EQ(g.Active("Canvas/title_en"), !zh);
        EXPECT_FALSE(g.Active("Canvas/MenuSubGroupM"));
    }
}

// Both PbExit and Escape lead to the menu without asking for a banner reload; only the way to the
// level list raises that flag. Each case needs a new game because its command leaves the scene.
TEST(MenuSub, ExitsToTheLevelListOrTheMenu) {
    struct Case {
        const char* command;
        const char* scene;
        bool bannerReload;
    } cases[] = {{"click Canvas/PbLevel", "Level", true},
                 {"click Canvas/PbExit", "Menu", false},
                 {"key escape", "Menu", false}};
    for (const Case& c : cases) {
        FrontGame g("en", "MenuSub");
        g.Begin();
        g.Run("step 1");
        g.Run(c.command);
        EXPECT_EQ(g.Scene(), c.scene) << c.command;
        EXPECT_EQ(g.State().StartScript.BannerViewReloadFlag, c.bannerReload) << c.command;
    }
}

namespace {

// The step in the constructor lets the HUD lay itself out, so tests can read positions straight
// away.
struct HudGame : FrontGame {
    HudGame(int w, int h) : FrontGame("en", "LegacyHud", w, h) {
        Begin();
        Run("step 1");
    }
    Rect At(const char* name) { return Get<Widget>(std::string("Canvas/") + name)->ScreenRect(); }
};

}  // namespace

TEST(LegacyHud, LaysOutTheDesignAtTheScreenWidth) {
    HudGame g(1080, 1920);  // r = 1
    UI_Script& hud = *g.Get<UI_Script>("UI_Script");
    EXPECT_FLOAT_EQ(hud.ScaleRateX, 1);
    EXPECT_EQ(hud.FontSizePx, 44);
    // x is the text's left edge but y is its vertical centre, which is why the checks below use
    // r.x with Center().y.
    struct Line {
        const char* name;
        float x, y;
    } lines[] = {{"TextLevel", 167, 60}, {"TextTiles", 540, 60}, {"TextTime", 167, 125}, {"TextBest", 540, 125}};
    for (const Line& l : lines) {
        Rect r = g.At(l.name);
        EXPECT_NEAR(r.x, l.x, 1e-3f) << l.name;
        EXPECT_NEAR(r.Center().y, l.y, 1e-3f) << l.name;
        Text* t = g.Get<Text>(std::string("Canvas/") + l.name);
        // Font size times UI scale is the size on screen, so 44 must hold whatever share each
        // factor has.
        EXPECT_NEAR(t->FontSize() * t->UiScale(), 44, 1e-3f);
    }
    Rect title = g.At("TitleImage");
    EXPECT_NEAR(title.Center().x, 540, 1e-3f);
    EXPECT_NEAR(title.y, 0, 1e-3f);
    EXPECT_NEAR(title.h, 145, 1e-3f);

    EXPECT_NEAR(g.At("ProgressBar").w, 0, 1e-3f);  // ProgressBarVal starts at 0
    // 1 is a full bar, 900 wide at this screen width. The new values reach the widgets only with
    // the next step.
    g.State().UI_Script.ProgressBarVal = 1;
    g.State().UI_Script.UiTextLevelStr = "Level 3";
    g.Run("step 1");
    Rect bar = g.At("ProgressBar");
    EXPECT_NEAR(bar.x, 35, 1e-3f);
    EXPECT_NEAR(bar.w, 900, 1e-3f);
    EXPECT_NEAR(bar.h, 20, 1e-3f);
    EXPECT_NEAR(bar.Center().y, 135, 1e-3f);
    Rect back = g.At("ProgressBarBack");
    EXPECT_NEAR(back.w, 900, 1e-3f);
    EXPECT_NEAR(back.h, 22, 1e-3f);
    EXPECT_EQ(g.TextAt("Canvas/TextLevel"), "Level 3");
}

// The scale is 720 / 1080 = 0.6667, so the 44 px font becomes 29.33 and is cut to the whole number
// 29.
TEST(LegacyHud, ANarrowScreenScalesTheFont) {
    HudGame g(720, 1280);
    EXPECT_EQ(g.Get<UI_Script>("UI_Script")->FontSizePx, 29);
    bool logged = false;
    // Matches the start of the line only; what follows the scale is left open.
    for (const std::string& l : Log::Get().Captured()) logged |= l.rfind("Screen = 720 1280 0.6666667 ", 0) == 0;
    EXPECT_TRUE(logged);
    g.State().UI_Script.ProgressBarVal = 0.5f;
    g.Run("step 1");
    // Half of the full bar at this scale: 900 * 0.6667 * 0.5 = 300.
    EXPECT_NEAR(g.At("ProgressBar").w, 300, 1e-3f);
}

TEST(LegacyHud, WithoutTheLevelTextNothingIsRefreshed) {
    HudGame g(1080, 1920);
    // The object is removed and a step run before the values change, so the next step is the first
    // that could show them, and it does so without TextLevel.
    g.engine().Destroy(g.engine().Find("Canvas/TextLevel"));
    g.Run("step 1");
    g.State().UI_Script.UiTextTimeStr = "00:12";
    g.State().UI_Script.ProgressBarVal = 1;
    g.Run("step 1");
    // The time text and the bar still exist, yet both keep their old state: one missing text stops
    // the whole refresh, not just its own line.
    EXPECT_EQ(g.TextAt("Canvas/TextTime"), "");
    EXPECT_NEAR(g.At("ProgressBar").w, 0, 1e-3f);
}

TEST(LegacyHud, TheButtonLogsItsLine) {
    HudGame g(1080, 1920);
    // Opening the scene logs lines of its own, such as the screen size. The comparison below is
    // with the complete capture, so these must go first.
    Log::Get().ClearCaptured();
    g.Run("click Canvas/Button1");
    EXPECT_EQ(Log::Get().Captured(), std::vector<std::string>{"B1 OK"});
}
