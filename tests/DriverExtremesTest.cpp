// Values at the edges of their types, as a script or a damaged store hands them to the game:
// each is held or read safely where it comes in. The sanitizer build (with float-cast-overflow)
// runs these, so an unguarded conversion fails it.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "headless/Driver.h"
#include "platform/Log.h"
#include "platform/Message.h"
#include "play/PlayScript.h"

using namespace lexi;

namespace {

struct ExtremesFixture : ::testing::Test {
    GameOptions opts;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    void SetUp() override {
        opts.seed = 1;
        opts.lang = "en";
        game = std::make_unique<Game>(opts);
        driver = std::make_unique<Driver>(*game);
        game->Begin();
    }
    std::string Run(const std::string& cmd) { return driver->Execute(cmd); }
    bool Ok(const std::string& cmd) { return Run(cmd).rfind("{\"ok\":true", 0) == 0; }
};

}  // namespace

TEST(MessageArgs, FloatsBecomeIntsInsideIntsRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        int out;
    } cases[] = {{1e38f, INT_MAX}, {-1e38f, INT_MIN}, {inf, INT_MAX}, {-inf, INT_MIN}, {nan, 0},
                 {2147483648.0f, INT_MAX}, {-2147483648.0f, INT_MIN}, {2.9f, 2}, {-2.9f, -2}};
    for (const Case& c : cases) EXPECT_EQ(ArgInt(MessageArg{c.in}), c.out) << c.in;
}

TEST_F(ExtremesFixture, PrefsAnswerShowsIntsNo64BitsHoldAsNumbers) {
    game->engine().prefs().Update([](PrefsTxn& t) {
        t.Put({"huge", false, 1e30});
        t.Put({"small", false, -7});
    });
    std::string answer = Run("prefs");
    EXPECT_NE(answer.find("\"huge\":1e+30"), std::string::npos) << answer;
    EXPECT_NE(answer.find("\"small\":-7"), std::string::npos) << answer;
    EXPECT_EQ(game->engine().prefs().GetInt("huge"), 0);
}

// Lesson indices no list has, a reshuffle with a float past int's range: the set starts from
// a record the list holds, with a log line, and the board takes the message.
TEST_F(ExtremesFixture, ScriptedExtremesStartAPlayableSet) {
    ASSERT_TRUE(Ok("wait 1"));  // the start scene opens the menu
    for (const char* lesson : {"-2147483648", "2147483647"}) {
        Log::Get().ClearCaptured();
        ASSERT_TRUE(Ok("set MenuScript.SelDiff 0"));
        ASSERT_TRUE(Ok("set MenuScript.SelFun 0"));
        ASSERT_TRUE(Ok(std::string("set MenuScript.SelLevel[0] ") + lesson));
        ASSERT_TRUE(Ok("set MenuScript.ExamRunIndex 0"));
        ASSERT_TRUE(Ok("load MainGame"));
        ASSERT_TRUE(Ok("step 30"));
        EXPECT_FALSE(game->State().PlayScript.ExamString.empty()) << lesson;
        bool wrapped = false;
        for (const std::string& line : Log::Get().Captured())
            wrapped = wrapped || line.find("is read as record") != std::string::npos;
        EXPECT_TRUE(wrapped) << lesson;
        EXPECT_TRUE(Ok("message Scripts SetReshuffle 1e38"));
        EXPECT_TRUE(Ok("message Scripts SetReshuffle -1e38"));
        EXPECT_TRUE(Ok("message Scripts SetReshuffle 1e39"));  // no float: sent as text
        EXPECT_TRUE(Ok("step 5"));
    }
}
