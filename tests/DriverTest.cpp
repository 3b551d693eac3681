// The headless driver: answers, errors, statics and the start of the scene flow.
#include <gtest/gtest.h>

#include <cstdio>

#include "board/MakeCube.h"
#include "headless/Driver.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace lexi;

namespace {

// Every test gets its own game from seed 1 with a driver on top. The driver is declared after the
// game, so it is destroyed first, while the game it was built on still exists.
struct DriverFixture : ::testing::Test {
    GameOptions opts;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    void SetUp() override {
        opts.seed = 1;
        game = std::make_unique<Game>(opts);
        driver = std::make_unique<Driver>(*game);
        // No step has run when a test body starts, so the step counts in the tests are counted
        // from the opening of the start scene.
        game->Begin();
    }
    std::string Run(const std::string& cmd) { return driver->Execute(cmd); }
};

}  // namespace

TEST_F(DriverFixture, MalformedCommandsAnswerAnErrorAndTheDriverGoesOn) {
    // The lines fail in different ways: no command at all, an unknown command, a missing or
    // unreadable argument, a negative step time, an index past the five levels, and names of
    // scenes, objects or widgets that do not exist.
    for (const char* bad : {"", "jump", "step x", "step 1 -2", "wait", "set MenuScript", "set Nobody.X 1",
                            "set MenuScript.SelLevel[9] 1", "set MenuScript.SelDiff abc", "key nosuchkey",
                            "tap 1", "load NoScene", "message Nowhere Ping", "click No/Such/Widget"}) {
        std::string answer = Run(bad);
        // rfind with position 0 can match only at the very start, so this is a starts-with test;
        // an error text further inside an answer would not pass.
        EXPECT_EQ(answer.rfind("{\"error\":", 0), 0u) << bad << " -> " << answer;
    }
    EXPECT_EQ(Run("step 2").rfind("{\"ok\":true", 0), 0u);
}

TEST_F(DriverFixture, SetChangesStaticsThatStateShows) {
    EXPECT_EQ(Run("set MenuScript.SelDiff 2").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(Run("set MenuScript.SelLevel[3] 17").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(Run("set MakeCube.RepTime 0.5").rfind("{\"ok\"", 0), 0u);
    EXPECT_EQ(game->State().MenuScript.SelDiff, 2);
    EXPECT_EQ(game->State().MenuScript.SelLevel[3], 17);
    std::string s = Run("state");
    EXPECT_NE(s.find("\"SelDiff\":2"), std::string::npos);
    // The index is zero-based: SelLevel[3] is the fourth of five entries, and its neighbours must
    // stay 0.
    EXPECT_NE(s.find("\"SelLevel\":[0,0,0,17,0]"), std::string::npos);
    EXPECT_EQ(s.find("BufferExamString"), std::string::npos);  // only in "state full"
    EXPECT_NE(Run("state full").find("BufferExamString"), std::string::npos);
}

TEST_F(DriverFixture, StateIsValidJsonEvenForInvalidText) {
    // The bytes ff and fe cannot occur in UTF-8. Each becomes its own replacement character, and
    // the quotes and the line break must come out escaped, or the answer would not parse as one
    // JSON line.
    game->State().PlayScript.ExamString = "bad \xff\xfe \"quoted\" \n line";
    std::string s = Run("state");
    EXPECT_NE(s.find("bad \\ufffd\\ufffd \\\"quoted\\\" \\n line"), std::string::npos);
}

TEST_F(DriverFixture, StartSceneOpensTheMenuAfterThreeQuartersOfASecond) {
    EXPECT_EQ(game->engine().SceneName(), "Start");
    // 44 steps make 0.733 s, still short of 0.75; the two after them make 0.767.
    Run("step 44");
    EXPECT_EQ(game->engine().SceneName(), "Start");
    Run("step 2");  // 1/60 s steps do not add up to 0.75 s exactly: one frame of slack
    EXPECT_EQ(game->engine().SceneName(), "Menu");
    EXPECT_NE(game->engine().Find("StartScript"), nullptr);  // lives on
}

TEST(Language, LocaleNamesMapToTheSystemLanguage) {
    // Region or script decides between the two Chinese names, with either separator and with or
    // without an encoding suffix; a bare zh stays undecided. The last row keeps a plain prefix
    // test from taking any name that begins with zh.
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

TEST_F(DriverFixture, CommandsAreRowsOfOneTableThatAHostExtends) {
    // Every row answers for itself in "help"; the play scene's rows are there too.
    const std::string help = Run("help");
    // The quotes are part of the searched text, so a usage has to be a whole JSON string in the
    // answer and not just a piece of a longer one.
    for (const char* usage : {"\"step N [DT]\"", "\"tile NAME\"", "\"pick X Y\"", "\"set OWNER.FIELD[I] VALUE\""})
        EXPECT_NE(help.find(usage), std::string::npos) << usage;
    // A host's row is dispatched like the driver's own and listed with them; a row of the same
    // name replaces the old one.
    int calls = 0;
    // args[0] is the command's own name, so the first word is args[1] and the size must be above
    // 1. The handler holds a reference to the local counter while the driver outlives the test
    // body, so this row may run only inside the body.
    driver->AddCommand({"ping", "ping WORD", [&calls](const Driver::Call& c) {
                            ++calls;
                            return c.args.size() > 1 ? "{\"pong\":\"" + c.args[1] + "\"}" : Driver::Error("ping WORD");
                        }});
    // Two blanks between the words still give one argument, not an empty one before it.
    EXPECT_EQ(Run("ping  hello"), "{\"pong\":\"hello\"}");
    EXPECT_EQ(Run("ping"), "{\"error\":\"ping WORD\"}");
    // The call without a word reached the handler too: checking arguments is the row's own work,
    // not the dispatcher's.
    EXPECT_EQ(calls, 2);
    EXPECT_NE(Run("help").find("\"ping WORD\""), std::string::npos);
    driver->AddCommand({"quit", "quit", [](const Driver::Call&) { return std::string("{\"bye\":true}"); }});
    EXPECT_EQ(Run("quit"), "{\"bye\":true}");
    // Had the built-in quit still run beside its replacement, this flag would be set.
    EXPECT_FALSE(driver->QuitRequested());
}

TEST(DriverSections, EachDriverHasItsOwnStateSections) {
    GameOptions opts;
    opts.seed = 2;
    Game a(opts), b(opts);
    Driver da(a), db(b);
    da.AddStateSection([](Game&, Json& j) { j.Key("extra").Int(1); });
    EXPECT_NE(da.Execute("state").find("\"extra\":1"), std::string::npos);
    EXPECT_EQ(db.Execute("state").find("\"extra\""), std::string::npos);
    // A second driver adds nothing twice to the first.
    Driver again(a);
    // This driver shares game a with da and still lacks the section, so sections belong to a
    // driver and not to its game.
    const std::string s = again.Execute("state");
    EXPECT_EQ(s.find("\"extra\""), std::string::npos);
}

TEST(DriverTaps, TileAndPickAimLikeTheGamesOwnTap) {
    Log::Get().SetEcho(false);
    GameOptions opts;
    opts.seed = 11;
    Game game(opts);
    Driver d(game);
    game.Begin();
    // The order matters: the first wait passes the 0.75 s until the menu opens, the selections
    // must stand before MainGame loads and reads them, and the last wait lets the board get ready.
    for (const char* cmd : {"wait 1", "set MenuScript.SelDiff 0", "set MenuScript.SelFun 0", "set MenuScript.SelLevel[0] 0",
                            "load MainGame", "wait 9"})
        d.Execute(cmd);
    GameObject* scripts = game.engine().Find("Scripts");
    ASSERT_NE(scripts, nullptr);
    const MakeCube& cube = *scripts->GetComponent<MakeCube>();
    const BoardModel& m = cube.Model();
    // The answers to the commands above are not looked at, so this is where a failed load or too
    // short a wait shows up, before the scan begins.
    ASSERT_EQ(cube.RunStep, 1005);
    // The first tile, in scan order, that a tap at its centre reaches.
    std::string name;
    int letter = -1;
    // All three loop conditions test the name, so the first tile found ends the whole scan and
    // only one tap is ever sent.
    for (int z = 0; z < m.DefMaxZ() && name.empty(); ++z)
        for (int y = 0; y < m.DefMaxY() && name.empty(); ++y)
            for (int x = 0; x < m.DefMaxX() && name.empty(); ++x) {
                const BoardTile& t = m.Tile(x, y, z);
                if (t.childCubeObjIdx < 1 || t.childCubeObjMast == 0) continue;
                const std::string candidate = BoardModel::TileName(t.childCubeObjIdx, x, y, z);
                const std::string at = d.Execute("tile " + candidate);
                ASSERT_EQ(at.find("error"), std::string::npos) << at;
                float px = 0, py = 0;
                ASSERT_EQ(std::sscanf(at.c_str(), "{\"x\":%f,\"y\":%f}", &px, &py), 2) << at;
                char point[64];
                // The same text goes to pick and to tap, so both aim at exactly the same point.
                std::snprintf(point, sizeof point, "%.3f %.3f", px, py);
                // A tile that is covered still has a screen position, but the pick there names the
                // tile in front of it; such a tile is passed over.
                if (d.Execute(std::string("pick ") + point) != "{\"hit\":\"" + candidate + "\"}") continue;
                name = candidate;
                letter = t.childCubeObjMast;
                d.Execute(std::string("tap ") + point);
            }
    ASSERT_FALSE(name.empty());
    // The game's own tap, cast through the same ray, reached the same tile: its letter is active.
    EXPECT_EQ(m.SeledMastId(), letter);
    // Names are read in their exact form only; a tile's old name or a non-tile is no tile.
    for (const std::string& bad : {std::string("MJ:0") + name.substr(3), std::string("MjMastObj"), std::string("CamTarget"),
                                   name + ":1", std::string("MJMask0")})
        EXPECT_NE(d.Execute("tile " + bad).find("\"error\""), std::string::npos) << bad;
    EXPECT_EQ(d.Execute("pick 1"), "{\"error\":\"pick X Y\"}");
}
