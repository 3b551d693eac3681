// The headless driver: answers, errors, statics and the start of the scene flow.
#include <gtest/gtest.h>

#include "headless/Driver.h"
#include "platform/Log.h"

using namespace lexi;

namespace {

struct DriverFixture : ::testing::Test {
    GameOptions opts;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    void SetUp() override {
        opts.seed = 1;
        game = std::make_unique<Game>(opts);
        driver = std::make_unique<Driver>(*game);
        game->Begin();
    }
    std::string Run(const std::string& cmd) { return driver->Execute(cmd); }
};

}  // namespace

TEST_F(DriverFixture, MalformedCommandsAnswerAnErrorAndTheDriverGoesOn) {
    for (const char* bad : {"", "jump", "step x", "step 1 -2", "wait", "set MenuScript", "set Nobody.X 1",
                            "set MenuScript.SelLevel[9] 1", "set MenuScript.SelDiff abc", "key nosuchkey",
                            "tap 1", "load NoScene", "message Nowhere Ping", "click No/Such/Widget"}) {
        std::string answer = Run(bad);
        EXPECT_EQ(answer.rfind("{\"error\":", 0), 0u) << bad << " -> " << answer;
    }
    EXPECT_EQ(Run("step 2").rfind("{\"ok\":true", 0), 0u);
}

TEST_F(DriverFixture, SetChangesStaticsThatStateShows) {
    EXPECT_EQ(Run("set MenuScript.SelDiff 2").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(Run("set MenuScript.SelLevel[3] 17").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(Run("set MakeCube.RepTime 0.5").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(game->state().MenuScript.SelDiff, 2);
    EXPECT_EQ(game->state().MenuScript.SelLevel[3], 17);
    std::string s = Run("state");
    EXPECT_NE(s.find("\"SelDiff\":2"), std::string::npos);
    EXPECT_NE(s.find("\"SelLevel\":[0,0,0,17,0]"), std::string::npos);
    EXPECT_EQ(s.find("BufferExamString"), std::string::npos);  // only in "state full"
    EXPECT_NE(Run("state full").find("BufferExamString"), std::string::npos);
}

TEST_F(DriverFixture, StateIsValidJsonEvenForInvalidText) {
    game->state().PlayScript.ExamString = "bad \xff\xfe \"quoted\" \n line";
    std::string s = Run("state");
    EXPECT_NE(s.find("bad \\ufffd\\ufffd \\\"quoted\\\" \\n line"), std::string::npos);
}

TEST_F(DriverFixture, StartSceneOpensTheMenuAfterThreeQuartersOfASecond) {
    EXPECT_EQ(game->engine().SceneName(), "Start");
    Run("step 44");
    EXPECT_EQ(game->engine().SceneName(), "Start");
    Run("step 2");  // 1/60 s steps do not add up to 0.75 s exactly: one frame of slack
    EXPECT_EQ(game->engine().SceneName(), "Menu");
    EXPECT_NE(game->engine().Find("StartScript"), nullptr);  // lives on
}

TEST(Language, LocaleNamesMapToTheSystemLanguage) {
    struct Case {
        const char* locale;
        const char* name;
    } cases[] = {{"zh_TW.UTF-8", "ChineseTraditional"}, {"zh_HK", "ChineseTraditional"},
                 {"zh_MO.UTF-8", "ChineseTraditional"}, {"zh-Hant", "ChineseTraditional"},
                 {"zh_CN.UTF-8", "ChineseSimplified"},  {"zh_SG", "ChineseSimplified"},
                 {"zh_Hans", "ChineseSimplified"},      {"zh", "Chinese"},
                 {"en_US.UTF-8", "English"},            {"C", "English"},
                 {"zhx_YY", "English"}};
    for (auto& c : cases) EXPECT_EQ(LanguageNameFromLocale(c.locale), c.name) << c.locale;
}
