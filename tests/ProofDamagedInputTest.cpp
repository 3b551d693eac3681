// Damaged input that reaches a running game: odd words in a word list, played through the real
// board and the typed test, and a data folder that cannot be made. Each must leave one clear log
// line and a game that goes on to its next step.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "board/MakeCube.h"
#include "headless/Driver.h"
#include "platform/Log.h"
#include "play/PlayScript.h"
#include "play/Records.h"
#include "scenes/Game.h"
#include "state/WordList.h"

using namespace lexi;
using namespace lexi::test;

namespace {

constexpr const char* kExam = "UiGroup/Canvas/ExamPanel/";

// A game that opens the play scene on lesson 0 of Easy with a one-board set, so the first record
// of the list is the word on the board; the test then asks all three words of the lesson.
class OneBoardGame {
public:
    OneBoardGame(const std::vector<WordRec>& words, GameOptions go = {}) : assets(words) {
        Log::Get().SetEcho(false);
        Log::Get().ClearCaptured();
        go.seed = 1;
        go.assetsDir = assets.Path();
        go.noAds = true;
        go.firstScene = "MainGame";
        game = std::make_unique<Game>(go);
        driver = std::make_unique<Driver>(*game);
        game->State().MenuScript.ExamRunMax = 1;
        game->Begin();
    }

    Engine& engine() { return game->engine(); }
    SharedState& State() { return game->State(); }
    PlayScript* play() {
        GameObject* o = engine().Find("PlayScript");
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    MakeCube* board() {
        GameObject* o = engine().Find("Scripts");
        return o ? o->GetComponent<MakeCube>() : nullptr;
    }
    std::string Do(const std::string& command) { return driver->Execute(command); }
    // Steps until pred holds; false after maxFrames.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            game->Step();
        }
        return pred();
    }
    int RunStep() { return play() ? play()->RunStep : -1; }

    // Plays the board out the way a player does: a tap to choose a letter, then pairs of free
    // tiles of one face, waiting out the board's locks and reshuffles. False if it gets stuck.
    bool ClearBoard() {
        MakeCube* b = board();
        if (!b) return false;
        MakeCubeStatics& st = State().MakeCube;
        auto tap = [this](int x, int y, int z) {
            MakeCube* bb = board();
            if (GameObject* t = bb->TileObject(bb->Model().Tile(x, y, z).childCubeObjIdx))
                engine().Find("Scripts")->SendMessage("SeledObject", t->Name());
            game->Step();
        };
        int idle = 0;
        while (st.CardAmount > 0) {
            if (++idle > 60 * 30) return false;
            if (st.BusyTime > 0 || st.RepTime > 0 || b->RunStep != 1005) {
                game->Step();
                continue;
            }
            struct Cell {
                int x, y, z;
            };
            std::map<int, std::vector<Cell>> live;           // by letter
            std::map<int, std::vector<Cell>> freeOfActive;   // by face type
            for (int z = 0; z < b->Model().DefMaxZ(); ++z)
                for (int y = 0; y < b->Model().DefMaxY(); ++y)
                    for (int x = 0; x < b->Model().DefMaxX(); ++x) {
                        if (b->Model().Tile(x, y, z).childCubeObjIdx < 1) continue;
                        const int letter = b->Model().Tile(x, y, z).childCubeObjMast;
                        live[letter].push_back({x, y, z});
                        if (letter == b->Model().SeledMastId() && b->Model().CheckOneCanbeSelect(x, y, z) == 0)
                            freeOfActive[b->Model().Tile(x, y, z).childCubeObjType].push_back({x, y, z});
                    }
            if (!live.count(b->Model().SeledMastId())) {
                const Cell c = live.begin()->second.front();
                tap(c.x, c.y, c.z);
                continue;
            }
            bool matched = false;
            for (auto& [type, cells] : freeOfActive) {
                if (cells.size() < 2) continue;
                tap(cells[0].x, cells[0].y, cells[0].z);
                tap(cells[1].x, cells[1].y, cells[1].z);
                matched = true;
                idle = 0;
                break;
            }
            if (!matched) game->Step();  // no pair: the board reshuffles by itself
        }
        return true;
    }

    // Types each question's word (or a wrong one) and submits; returns the RunStep it ends in.
    int AnswerTest(bool right = true) {
        for (int i = 0; i < QuestionAmount; ++i) {
            const int k = play()->FinalExamOrder[static_cast<size_t>(i)];
            const std::string path = std::string(kExam) + "Exams" + std::to_string(i) + "/InputField";
            Do("click " + path);
            Do("type " + (right ? State().MenuScript.ExamString[static_cast<size_t>(k)] : std::string("nope")));
        }
        Do("step 40");  // the button lock
        Do(std::string("click ") + kExam + "PbSubmit");
        StepUntil([this] { return RunStep() == 11002 || RunStep() == 12002; }, 600);
        return RunStep();
    }

    TempAssets assets;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

bool HasLine(const std::vector<std::string>& log, const std::string& part) {
    for (const std::string& l : log)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// Every odd word goes from the list to the board and through the set; the board or the word check
// says what is odd about it, and the set ends in one of its dialogs.
TEST(ProofDamagedInput, OddWordsFromAListReachTheBoardAndTheSetGoesOn) {
    enum class End {
        Record,  // a right answer passes the test and the lesson's record is written
        Passed,  // passes, but a board with no tile takes no time, too little for a record
        Over,    // the test cannot ask the word: the over dialog
    };
    struct Case {
        WordRec word;
        const char* layoutLine;  // what the board logs ("" when it lays the word out as it is)
        const char* checkLine;   // what the word check logs
        End end;
    } cases[] = {
        {{"", "It is here.", "空", "在這裡。"}, "Word \"\" makes no tile: counted as cleared", "Empty Error  1", End::Over},
        {{"ox", "An ox pulls the cart.", "牛", "牛拉車。"},
         "Word \"ox\" has 2 letters: laid out with the 3-letter table", "Empty Error  1", End::Record},
        {{"extraordinarily", "She is extraordinarily kind.", "非常", "她非常善良。"},
         "has 15 letters: the first 14 are laid out", "Length Error  1", End::Record},
        {{"abcdefghijklmnopqrstuvwxyzabcdefghijklmn", "Say abcdefghijklmnopqrstuvwxyzabcdefghijklmn now.", "字母",
          "說字母。"},
         "has 40 letters: the first 14 are laid out", "Length Error  1", End::Record},
        {{"APPLE", "An APPLE a day.", "蘋果", "一天一蘋果。"}, "", "Char a Error  1", End::Record},
        {{"r2d2", "The r2d2 robot beeps.", "機器人", "機器人嗶嗶叫。"}, "", "Char A Error  1", End::Record},
        {{"café", "We met at the café.", "咖啡館", "我們在咖啡館見面。"},
         "Word \"café\": 1 character(s) without a glyph left out", "Char z Error  1", End::Record},
        {{"小貓咪", "我的小貓咪很可愛。", "小貓咪", "我的小貓咪很可愛。"},
         "Word \"小貓咪\" makes no tile: counted as cleared", "Char z Error  1", End::Passed},
    };
    for (const Case& c : cases) {
        const std::string what = "word \"" + c.word.word + "\"";
        std::vector<WordRec> words = {c.word, {"cat", "The cat sleeps.", "貓", "貓在睡。"},
                                      {"dog", "My dog runs.", "狗", "我的狗在跑。"}};

        // The word check names the word's fault.
        Log::Get().SetEcho(false);
        Log::Get().ClearCaptured();
        CheckExamStuff({c.word.word}, {c.word.example}, {c.word.zhWord}, {c.word.zhExample}, 1);
        EXPECT_TRUE(HasLine(Log::Get().TakeCaptured(), c.checkLine)) << what;

        OneBoardGame g(words);
        ASSERT_TRUE(g.StepUntil([&g] { return g.play() && g.play()->StartRunFlag; }, 60 * 20)) << what;
        EXPECT_EQ(g.State().PlayScript.ExamString, c.word.word) << what;
        EXPECT_TRUE(g.ClearBoard()) << what;
        ASSERT_TRUE(g.StepUntil([&g] { return g.RunStep() == 19999 || g.RunStep() == 12002; }, 60 * 10)) << what;

        if (c.end == End::Over) {
            EXPECT_EQ(g.RunStep(), 12002) << what;
        } else {
            ASSERT_EQ(g.RunStep(), 19999) << what;
            const int end = g.AnswerTest();
            EXPECT_EQ(end, 11002) << what;
        }
        if (c.end == End::Record) {
            EXPECT_GE(g.engine().prefs().GetFloat(RecordTimeKey(0, 0)), kRecordTimeFloor) << what;
        }
        const std::vector<std::string> log = Log::Get().TakeCaptured();
        if (*c.layoutLine) {
            EXPECT_TRUE(HasLine(log, c.layoutLine)) << what;
        }
        if (c.end == End::Over) {
            EXPECT_TRUE(HasLine(log, "Final test cannot ask \"" + c.word.word + "\"")) << what;
        }

        // The dialog leads on: Exit opens the lesson list.
        const bool passed = g.RunStep() == 11002;
        g.Do("step 60");
        g.Do("click UiGroup/Canvas/" + std::string(passed ? "FinalPanel" : "OverPanel") + "/PbExit");
        EXPECT_TRUE(g.StepUntil([&g] { return g.engine().SceneName() == "Level"; }, 120)) << what;
    }
}

// A data folder that cannot be made (its parent is a file): one line says the settings live for
// this run only, and a passed lesson still counts for the rest of the run.
TEST(ProofDamagedInput, DataFolderThatCannotBeMadeKeepsTheRunGoing) {
    namespace fs = std::filesystem;
    const fs::path file = fs::temp_directory_path() / ("lexi-proof-not-a-folder-" + std::to_string(::getpid()));
    std::ofstream(file) << "a file where the data folder's parent should be";
    GameOptions go;
    go.persistentPrefs = true;
    go.dataDir = (file / "lexitiles").string();

    OneBoardGame g(FixtureWords(), go);
    EXPECT_TRUE(HasLine(Log::Get().Captured(), "cannot be opened or created; settings and records are kept for this run only"));
    ASSERT_TRUE(g.StepUntil([&g] { return g.play() && g.play()->StartRunFlag; }, 60 * 20));
    ASSERT_TRUE(g.ClearBoard());
    ASSERT_TRUE(g.StepUntil([&g] { return g.RunStep() == 19999; }, 60 * 10));
    EXPECT_EQ(g.AnswerTest(), 11002);
    EXPECT_GE(g.engine().prefs().GetFloat(RecordTimeKey(0, 0)), kRecordTimeFloor);
    EXPECT_EQ(g.engine().prefs().GetInt(RecordCountKey(0, 0)), 1);

    // The lesson list of the same run shows the next lesson open.
    g.Do("step 60");
    g.Do("click UiGroup/Canvas/FinalPanel/PbExit");
    ASSERT_TRUE(g.StepUntil([&g] { return g.engine().SceneName() == "Level"; }, 120));
    g.Do("step 2");
    EXPECT_EQ(g.State().LevelScript.RecordRunLevelMax, 1);
    EXPECT_FALSE(fs::exists(file / "lexitiles"));
    fs::remove(file);
}
