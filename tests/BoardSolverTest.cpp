// Whole boards played through SeledObject alone, the way a player taps: switch to a letter
// with tiles, take a free pair of one face, wait while the board reshuffles. Every word of
// the fixture, 3 to 14 letters, must be cleared. Set LEXI_SOLVER_SEEDS for a larger sample.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <sstream>

#include "BoardFixture.h"
#include "scenes/Game.h"
#include "state/WordList.h"

using namespace lexi;
using namespace lexi::test;

namespace {

const char* const kWords[] = {
    "cat",           "ill",            "zoo",            "BOX",           "frog",           "jazz",
    "quiz",          "apple",          "knife",          "HELLO",         "x-ray",          "monkey",
    "little",        "bridge",         "balloon",        "o'clock",       "captain",        "dinosaur",
    "elephant",      "adventure",      "beautiful",      "ice cream",     "basketball",     "well-known",
    "friendship",    "butterflies",    "grandmother",    "thanksgiving",  "independence",   "international",
    "communication", "responsibility", "characteristic", "ABCDEFGHIJKLMN", "BBBBBBBBBBBBBB", "mmmmmmmmmmmmmm",
};

struct Outcome {
    bool cleared = false;
    bool usedFallback = false;
    int mostRounds = 0;
    double seconds = 0;     // game time from Start0 to FinalFlag
    double longestWait = 0; // longest gap between two pairs of one letter
};

Outcome Solve(const std::string& word, unsigned seed) {
    BoardRig rig(seed);
    rig.Build(word, static_cast<int>(seed % 5), static_cast<int>(seed * 7 % 40));
    MakeCube& b = *rig.board;
    auto& st = rig.st();
    Outcome out;
    const double start = rig.engine.Time();
    if (!rig.RunUntilPlayable(60)) return out;
    double lastPair = 0;
    int lastLetter = -1;
    const int maxFrames = 60 * 60 * 20;  // twenty minutes of play
    for (int frame = 0; frame < maxFrames && !st.FinalFlag; ++frame) {
        if (st.CardAmount == 0 || st.BusyTime > 0 || b.MaskCanbeSelectTime > 0) {
            rig.Steps(1);
            continue;
        }
        const int active = b.Model().SeledMastId();
        if (active < 0 || st.CardEveryAmount[static_cast<size_t>(active)] == 0) {
            for (int s = 0; s < b.Model().MastStringMax(); ++s)
                if (st.CardEveryAmount[static_cast<size_t>(s)] > 0) {
                    rig.TapCell(rig.LiveCells(s)[0]);
                    break;
                }
            rig.Steps(1);
            continue;
        }
        auto free = rig.FreeCells(active);
        bool tapped = false;
        for (size_t i = 0; i < free.size() && !tapped; ++i)
            for (size_t j = i + 1; j < free.size() && !tapped; ++j)
                if (rig.Type(free[i]) == rig.Type(free[j])) {
                    rig.TapCell(free[i]);
                    rig.TapCell(free[j]);
                    tapped = true;
                }
        // The longest gap between two pairs of one letter: how long the board kept the player
        // waiting for a move (input lock and reshuffle included).
        if (tapped) {
            if (lastLetter == active) out.longestWait = std::max(out.longestWait, rig.engine.Time() - lastPair);
            lastPair = rig.engine.Time();
            lastLetter = active;
        }
        rig.Steps(1);
    }
    if (!st.FinalFlag) rig.Seconds(2.5f);
    out.cleared = st.FinalFlag && st.CardAmount == 0;
    out.usedFallback = b.Model().reshuffleGiveUps > 0;
    out.mostRounds = b.Model().reshuffleMostRounds;
    out.seconds = rig.engine.Time() - start;
    // Nothing of the word may be left on the board.
    for (int s = 0; s < b.Model().MastStringMax(); ++s) EXPECT_TRUE(rig.LiveCells(s).empty()) << word;
    return out;
}

struct Tally {
    int boards = 0, cleared = 0, fallback = 0, mostRounds = 0;
    double longestWait = 0, slowest = 0;
    void Add(const std::string& word, unsigned seed) {
        Outcome o = Solve(word, seed);
        ++boards;
        cleared += o.cleared;
        fallback += o.usedFallback;
        mostRounds = std::max(mostRounds, o.mostRounds);
        longestWait = std::max(longestWait, o.longestWait);
        slowest = std::max(slowest, o.seconds);
        EXPECT_TRUE(o.cleared) << word << " seed " << seed;
    }
    void Print(const char* what) const {
        std::printf("solver (%s): %d boards, %d cleared, %d stuck, %d needed the %d-round fallback, most rounds %d, "
                    "longest wait for a pair %.2f s, slowest board %.1f s\n",
                    what, boards, cleared, boards - cleared, fallback, BoardModel::kReshuffleRounds, mostRounds,
                    longestWait, slowest);
    }
};

}  // namespace

TEST(BoardSolver, EveryFixtureWordIsCleared) {
    unsigned seeds = 3;
    if (const char* env = std::getenv("LEXI_SOLVER_SEEDS")) seeds = static_cast<unsigned>(std::max(1, std::atoi(env)));
    Tally t;
    for (unsigned seed = 1; seed <= seeds; ++seed)
        for (const char* word : kWords) t.Add(word, seed);
    t.Print("fixture");
    RecordProperty("boards", t.boards);
    RecordProperty("stuck", t.boards - t.cleared);
    RecordProperty("fallback", t.fallback);
}

// Every word of the shipped lists, once each, when LEXI_SOLVER_LISTS is set (a long run).
TEST(BoardSolver, EveryListWordIsClearedOnRequest) {
    if (!std::getenv("LEXI_SOLVER_LISTS")) GTEST_SKIP() << "set LEXI_SOLVER_LISTS to play every list word";
    Tally t;
    unsigned seed = 1;
    for (int diff = 0; diff < 4; ++diff) {
        std::ifstream in(Game::DefaultAssetsDir() + "/" + WordListResource(diff) + ".txt", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        for (const WordRecord& r : ParseWordList(text.str())) t.Add(r.word, seed++);
    }
    t.Print("word lists");
    EXPECT_GT(t.boards, 0);
}
