// The start scene, the language choice and a new player's first run through the menus.
#include <gtest/gtest.h>

#include "FrontFixture.h"
#include "frontend/LevelScript.h"
#include "frontend/MenuScript.h"
#include "platform/Engine.h"

using namespace lexi;
using namespace lexi::test;

TEST(FrontStart, OnlyTheTwoChineseNamesGiveTheChineseInterface) {
    struct Case {
        const char* name;
        bool zh;
    } cases[] = {{"ChineseTraditional", true}, {"ChineseSimplified", true}, {"Chinese", false},
                 {"English", false},           {"chinesetraditional", false}, {"", false}};
    for (const Case& c : cases) {
        Engine e;
        Shared(e).StartScript.LangZhFlag = !c.zh;  // decided afresh, whatever it held
        e.CreateObject("StartScript")->AddComponent<StartScript>(c.name);
        EXPECT_EQ(Shared(e).StartScript.LangZhFlag, c.zh) << c.name;
    }
}

TEST(FrontStart, TheLanguageOptionPicksTheMenuRoot) {
    for (const char* lang : {"en", "zh-TW"}) {
        FrontGame g(lang);
        g.Begin();
        ASSERT_TRUE(g.StepUntilScene("Menu"));
        g.Run("step 1");
        const bool zh = std::string(lang) == "zh-TW";
        EXPECT_EQ(g.State().StartScript.LangZhFlag, zh) << lang;
        EXPECT_EQ(g.Active("MenuGroup/Canvas/MenuZh"), zh) << lang;
        EXPECT_EQ(g.Active("MenuGroup/Canvas/MenuEn"), !zh) << lang;
        EXPECT_EQ(g.TextAt(std::string(zh ? kMenuRootZh : kMenuRootEn) + "/MainMenu/PbStart/Label"),
                  zh ? "開始" : "Start");
    }
}

TEST(FrontStart, ALongFirstFrameOpensTheMenuOnceOnThatFrame) {
    FrontGame g;
    g.Begin();
    g.Run("step 1 1.5");
    EXPECT_EQ(g.Scene(), "Menu");
    GameObject* menu = g.engine().Find("MenuScript");
    ASSERT_NE(menu, nullptr);
    g.Run("step 120");
    EXPECT_EQ(g.engine().Find("MenuScript"), menu);  // not opened a second time
    EXPECT_NE(g.Starter(), nullptr);                   // and the start object lives on
}

// A new player: start, Fruit, Medium, lesson, play, the level list, lesson 1, the board.
TEST(FrontStart, FirstRunFromTheStartSceneToTheFirstBoard) {
    FrontGame g;
    g.Begin();
    ASSERT_EQ(g.Scene(), "Start");
    g.Run("step 44");
    EXPECT_EQ(g.Scene(), "Start");
    g.Run("step 2");  // 0.75 s, with a frame of slack for the 1/60 s steps
    ASSERT_EQ(g.Scene(), "Menu");

    const std::string R = std::string(kMenuRootEn) + "/";
    EXPECT_TRUE(g.Active(R + "MainMenu"));
    EXPECT_FALSE(g.Active(R + "SelMenu"));
    g.Run("click " + R + "MainMenu/PbStart");
    EXPECT_TRUE(g.Active(R + "SelMenu"));
    g.Wait(0.6f);
    for (const char* b : {"StyleMenu/pb_style_fruit", "DiffMenu/PbMedium", "FunMenu/PbLeson"}) {
        g.Run("click " + R + "SelMenu/" + b);
        g.Wait(0.3f);
    }
    auto& m = g.State().MenuScript;
    EXPECT_EQ(m.SelStyle, 1);
    EXPECT_EQ(m.SelDiff, 1);
    EXPECT_EQ(m.SelFun, 0);
    g.Run("click " + R + "SelMenu/PbPlay");
    ASSERT_EQ(g.Scene(), "Level");
    EXPECT_EQ(g.engine().prefs().GetInt("SelStyle"), 1);
    EXPECT_EQ(g.engine().prefs().GetInt("SelDiff"), 1);
    EXPECT_EQ(g.engine().prefs().GetInt("SelFun"), 0);

    g.Run("step 2");  // the list is built on the first frame and scrolled on the second
    const std::string L = std::string(kLevelListContent) + "/";
    EXPECT_EQ(g.TextAt(kLevelDiffText), "Medium");
    EXPECT_EQ(g.TextAt(kLevelFunText), "Lesson");
    EXPECT_EQ(g.TextAt(L + "Lesson001/NameText"), "Lesson 1");
    EXPECT_TRUE(Near(g.Get<Text>(L + "Lesson001/NameText")->GetColor(), 225 / 255.0f, 80 / 255.0f, 0));
    EXPECT_TRUE(g.Get<Button>(L + "Lesson001")->Interactable());
    EXPECT_TRUE(Near(g.Get<Image>(L + "Lesson001")->GetColor(), 1, 1, 1));
    EXPECT_FALSE(g.Get<Button>(L + "Lesson002")->Interactable());
    EXPECT_TRUE(Near(g.Get<Image>(L + "Lesson002")->GetColor(), 202 / 255.0f, 202 / 255.0f, 202 / 255.0f));
    EXPECT_FALSE(Near(g.Get<Text>(L + "Lesson002/NameText")->GetColor(), 225 / 255.0f, 80 / 255.0f, 0));
    EXPECT_EQ(g.engine().Find(kLevelListContent)->Children().size(), 334u);

    g.Wait(1.0f);
    g.Run("click " + L + "Lesson002");  // locked: nothing happens
    EXPECT_EQ(g.Scene(), "Level");
    g.Run("click " + L + "Lesson001");
    ASSERT_EQ(g.Scene(), "MainGame");
    EXPECT_EQ(m.SelLevel[1], 0);
    EXPECT_EQ(m.ExamRunIndex, 0);
    EXPECT_EQ(m.RestartMode, 0);
    EXPECT_TRUE(g.engine().prefs().HasKey("SelLevel1"));

    // The interstitial is up over the board's first frames and closes itself after 1 s here.
    g.Run("step 2");
    EXPECT_TRUE(g.engine().Suspended());
    EXPECT_TRUE(g.Client()->Overlay().interstitialVisible);
    g.Wait(1.1f);
    EXPECT_FALSE(g.engine().Suspended());
    g.Wait(0.5f);
    EXPECT_FALSE(g.Client()->Overlay().bannerVisible);
    EXPECT_FALSE(g.Ads().BannerViewExistFlag);

    EXPECT_EQ(g.TextAt("UiGroup/Canvas/MenuPanel/LevelText"), "Medium: Lesson 1 - 1");

    // Menu: interstitial reload, then banner reload; the level list: banner reload; the lesson:
    // the interstitial shown and closed, the banner only hidden.
    const std::vector<std::string> expected = {
        "Reload  Interstitial ",
        "HandleInterstitialLoaded event received",
        "HandleAdLoaded event received",
        "HandleAdLoaded event received",
        "HandleInterstitialOpened event received",
        "HandleInterstitialClosed event received",
    };
    EXPECT_EQ(AdLines(Log::Get().Captured()), expected);
}

TEST(FrontStart, EveryFrontEndPictureExists) {
    for (const char* lang : {"en", "zh-TW"}) {
        FrontGame g(lang);
        g.Begin();
        ASSERT_TRUE(g.StepUntilScene("Menu"));
        for (const char* scene : {"Level", "MenuSub", "LegacyHud", "Menu"}) {
            g.Run(std::string("load ") + scene);
            g.Run("step 3");
        }
        for (const std::string& l : Log::Get().Captured())
            EXPECT_EQ(l.find("Resource not found"), std::string::npos) << lang << ": " << l;
    }
}
