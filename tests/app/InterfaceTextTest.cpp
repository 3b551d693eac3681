// Every text a player meets stays readable: at each window size the game supports and in both
// languages, no text of any screen is drawn below 11 pixels, shrinking to fit included. The
// interface is laid out and drawn with the real fonts by the renderer's CPU pass, so no
// display is needed; the screens are reached through the driver as a player reaches them,
// with the shipped word lists.
#include <gtest/gtest.h>

#include <string>

#include "../FrontFixture.h"
#include "render/SoftRaster.h"
#include "render/Textures.h"
#include "render/UiRenderer.h"
#include "platform/Engine.h"
#include "play/PlayScript.h"
#include "state/SharedState.h"

namespace lexi {
namespace {

using test::FrontGame;

constexpr float kSmallestReadablePx = 11;

struct Size {
    int w, h;
};
// The smallest is an upright phone 390 pixels across. Every upright screen gives the interface
// the same 1080 reference units across, so a taller or shorter phone of that width lays out
// alike; on a wider window everything grows.
constexpr Size kSupportedSizes[] = {{1280, 720}, {720, 1280}, {390, 844}};

class ScreenReader {
public:
    explicit ScreenReader(FrontGame& g) : game(g), ui(textures) {
        ui.Prepare();
        ui.SeedBase();
    }
    // Draws what is on screen now and notes its smallest text.
    void Look(const std::string& screen) {
        SoftFrame frame(game.opts.width, game.opts.height, 0);
        ui.DrawOnCpu(game.engine(), frame);
        const UiRenderer::DrawnText& t = ui.SmallestText();
        if (t.text.empty()) {
            ADD_FAILURE() << screen << ": no text drawn";
            return;
        }
        EXPECT_GE(t.px, kSmallestReadablePx) << screen << ": \"" << t.text << "\" is drawn at " << t.px << " px";
    }

private:
    FrontGame& game;
    TextureCache textures;
    UiRenderer ui;
};

// Steps until the board in play takes taps.
void UntilPlay(FrontGame& g) {
    for (int i = 0; i < 1200; ++i) {
        auto* play = g.Get<PlayScript>("PlayScript");
        if (play && play->StartRunFlag) return;
        g.game->Step();
    }
    ADD_FAILURE() << "the board never became playable";
}

// Ends the board in play as its last pair would, and waits for what comes next.
void ClearBoard(FrontGame& g) {
    UntilPlay(g);
    g.State().MakeCube.FinalFlag = true;
    g.Wait(3);
}

TEST(InterfaceText, NoTextOfAnyScreenIsDrawnBelowElevenPixels) {
    for (const char* lang : {"en", "zh-TW"})
        for (const Size& size : kSupportedSizes) {
            const std::string where = std::string(lang) + " " + std::to_string(size.w) + "x" + std::to_string(size.h);
            SCOPED_TRACE(where);
            FrontGame g(lang, "Start", size.w, size.h);
            g.opts.assetsDir = LEXI_SOURCE_ASSETS;
            g.Begin();
            ASSERT_TRUE(g.StepUntilScene("Menu"));
            ScreenReader eye(g);
            const std::string menu = std::string("MenuGroup/Canvas/") + (lang[0] == 'z' ? "MenuZh/" : "MenuEn/");

            g.Wait(1.5f);  // the banner is up
            eye.Look("main menu");
            g.State().StartScript.InterstitialShowFlag = true;
            g.Wait(0.2f);
            ASSERT_TRUE(g.Client()->Overlay().interstitialVisible);
            eye.Look("interstitial");
            g.Wait(1.5f);  // it closes itself after a second
            g.Run("click " + menu + "MainMenu/PbStart");
            g.Wait(0.6f);
            eye.Look("selection");
            g.Run("click " + menu + "SelMenu/PbHelp");
            g.Wait(0.4f);
            ASSERT_TRUE(g.Active(menu + "HelpDialog"));
            eye.Look("help");

            g.Run("load Level");
            ASSERT_TRUE(g.StepUntilScene("Level")) << g.Scene();
            g.Wait(1.5f);
            eye.Look("lesson list");

            // Hard lesson 161 opens with the longest word, "discrimination", whose Chinese
            // meaning is long as well: the word line's worst case. A long-played lesson gives
            // the widest best time.
            g.engine().prefs().SetFloat("RecordTime2_160", 3599);
            g.engine().prefs().SetInt("RecordCount2_160", 128);
            g.Run("set MenuScript.SelDiff 2");
            g.Run("set MenuScript.SelFun 0");
            g.Run("set MenuScript.SelLevel[2] 160");
            g.Run("load MainGame");
            ASSERT_TRUE(g.StepUntilScene("MainGame")) << g.Scene();
            UntilPlay(g);
            g.Wait(5.5f);  // the example line too
            eye.Look("board");
            for (int word = 0; word < 3; ++word) ClearBoard(g);
            ASSERT_TRUE(g.Active("UiGroup/Canvas/ExamPanel"));
            eye.Look("test");
            g.Run("click UiGroup/Canvas/ExamPanel/Exams0/InputField");
            g.Run("type wrong");
            g.Run("click UiGroup/Canvas/ExamPanel/PbSubmit");
            g.Wait(1.5f);
            eye.Look("reveal");
            g.Wait(6);
            ASSERT_TRUE(g.Active("UiGroup/Canvas/OverPanel"));
            eye.Look("over dialog");
        }
}

}  // namespace
}  // namespace lexi
