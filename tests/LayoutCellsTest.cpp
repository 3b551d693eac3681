// A word laid into the grid and the faces of its letters.
#include <gtest/gtest.h>

#include <map>

#include "BoardFixture.h"
#include "layout/Themes.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// The layout needs no engine: a model on its own, as a fresh board has it.
struct LayoutRig : ModelRig {
    LayoutRig() : ModelRig(3, false) {}
    // Each call starts from InitValue, so one rig can lay many words in turn, as the parity test
    // further down does. The word has to be set with SetMastString before StringToBuffer0 turns it
    // into cells.
    void Lay(const std::string& word) {
        model.InitValue();
        model.SetMastString(word);
        model.StringToBuffer0(word);
    }
    // How many faces occur once, twice, four times ... in the first `amount` faces.
    static std::map<int, int> Multiplicity(const BoardModel& b, int amount) {
        // Two passes: perFace counts the tiles of each face, then out counts the faces that share
        // a count. Faces 5, 5, 9, 9, 9, 9 give {2: 1, 4: 1}, one pair and one quad.
        std::map<int, int> perFace, out;
        for (int i = 0; i < amount; ++i) ++perFace[b.TabDefBuf()[static_cast<size_t>(i)]];
        for (auto& [face, n] : perFace) ++out[n];
        return out;
    }
};

}  // namespace

TEST(LayoutCells, CatCountsWidthsAndExtent) {
    LayoutRig rig;
    rig.Lay("cat");
    auto& st = rig.st;
    EXPECT_EQ(st.CardDefAmount, 70);
    EXPECT_EQ(st.CardAmount, 70);
    // The letter counts add up to the total, 20 + 28 + 22 = 70. A dot becomes two tiles, so the
    // letters have 10, 14 and 11 dots.
    EXPECT_EQ((std::vector<int>(st.CardEveryAmount.begin(), st.CardEveryAmount.begin() + 3)), (std::vector<int>{20, 28, 22}));
    EXPECT_EQ(rig.model.Letter(0).MjMastObjSecMaxX, 5);
    EXPECT_EQ(rig.model.Letter(1).MjMastObjSecMaxX, 5);
    EXPECT_EQ(rig.model.Letter(2).MjMastObjSecMaxX, 5);
    EXPECT_EQ(std::make_tuple(rig.model.DefMaxX(), rig.model.DefMaxY(), rig.model.DefMaxZ()), std::make_tuple(7, 9, 10));
}

TEST(LayoutCells, DotsBecomeTwoCellsOneBehindTheOther) {
    LayoutRig rig;
    rig.Lay("bat");
    BoardModel& b = rig.model;
    // The top-left dot of "b" (row 0, column 0 of a 7-row glyph).
    EXPECT_EQ(b.childCubeObjLoc(1, 8, 2), 48);
    EXPECT_EQ(b.childCubeObjLoc(1, 8, 3), 48);
    // The cells directly before and behind the pair are empty: the first letter lies at z 2 and 3,
    // as the third does at z 8 and 9.
    EXPECT_EQ(b.childCubeObjLoc(1, 8, 1), 0);
    EXPECT_EQ(b.childCubeObjLoc(1, 8, 4), 0);
    // Every mark of the third letter is 50 and lies at z 8 or 9; no cell in column 0 or row 0.
    int marks = 0;
    for (int z = 0; z < LOCMAXZ; ++z)
        for (int y = 0; y < LOCMAXY; ++y)
            for (int x = 0; x < LOCMAXX; ++x) {
                const int m = b.childCubeObjLoc(x, y, z);
                if (m == 0) continue;
                ++marks;
                EXPECT_TRUE(x > 0 && y > 0) << x << "," << y << "," << z;
                if (m == 50) {
                    EXPECT_TRUE(z == 8 || z == 9) << z;
                }
            }
    // One mark per tile: if two dots landed in the same cell, the scan would find fewer marks than
    // CardDefAmount.
    EXPECT_EQ(marks, rig.st.CardDefAmount);
}

TEST(LayoutCells, ASpaceHasNoTilesButKeepsItsPlaceAndItsFace) {
    LayoutRig rig;
    rig.Lay("ab ");
    BoardModel& b = rig.model;
    EXPECT_EQ(rig.st.CardEveryAmount[2], 0);
    EXPECT_EQ(b.DefMaxZ(), 10);  // raised by the space's window
    b.SetLevel0(0, rig.st.CardEveryAmount[0], 0);
    b.SetLevel0(1, rig.st.CardEveryAmount[1], 0);
    // The face cursor is shared by the letters of a word and moves on with each SetLevel0. It is
    // read here, after the two real letters, so that the space's own step shows alone.
    const int cursor = b.TabDefInitGetIdx();
    b.SetLevel0(2, 0, 0);
    EXPECT_EQ(b.TabDefInitGetIdx(), cursor + 1);
}

// Each row can be checked by hand: at level 0, 20 tiles are 2 pairs and 4 quads, 2 * 2 + 4 * 4. A
// higher level trades quads for pairs: 20 tiles hold four quads at level 0, three at level 15 and
// one at level 30.
TEST(LayoutCells, PairAndQuadShares) {
    struct Case {
        int level, amount;
        std::map<int, int> multiplicity;  // faces occurring n times -> how many such faces
    };
    const Case cases[] = {
        {0, 20, {{2, 2}, {4, 4}}},
        {9, 22, {{2, 3}, {4, 4}}},
        {30, 20, {{2, 8}, {4, 1}}},
        {15, 20, {{2, 4}, {4, 3}}},
        {25, 10, {{2, 3}, {4, 1}}},
    };
    for (const Case& c : cases) {
        LayoutRig rig;
        rig.model.SetLevel0(0, c.amount, c.level);
        EXPECT_EQ(LayoutRig::Multiplicity(rig.model, c.amount), c.multiplicity)
            << "level " << c.level << ", " << c.amount << " tiles";
    }
}

TEST(LayoutCells, FaceOrderIsDrawnForLetterZeroAndCarriesOn) {
    LayoutRig rig;
    BoardModel& b = rig.model;
    b.SetLevel0(0, 20, 0);  // 6 faces: cursor at 5
    // The cursor names the last face used, not the next free one: 2 pairs and 4 quads take entries
    // 0 to 5 of the order.
    EXPECT_EQ(b.TabDefInitGetIdx(), 5);
    const auto order = b.TabDefInitTemp();
    b.SetLevel0(1, 4, 0);   // p = 0: one quad
    EXPECT_EQ(b.TabDefInitGetIdx(), 6);
    EXPECT_EQ(b.TabDefInitTemp(), order);
    // The tile buffer is written from index 0 again for each letter, while the order goes on at
    // entry 6. A caller must therefore read a letter's faces before it sets the next letter.
    EXPECT_EQ(b.TabDefBuf()[0], order[6]);
    // The 34 face types, each once.
    std::vector<int> sorted(order.begin(), order.begin() + kFaceTypeCount);
    // Sorting turns the drawn order back into the table's order, which works because the first
    // kFaceTypeCount entries of TabDefInit are themselves ascending. A repeated or lost face would
    // show as a difference.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, std::vector<int>(TabDefInit.begin(), TabDefInit.begin() + kFaceTypeCount));
}

TEST(LayoutCells, EveryFaceOccursAnEvenNumberOfTimesInEveryLetter) {
    LayoutRig rig;
    BoardModel& b = rig.model;
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
    int words = 0;
    for (int n = 3; n <= 14; ++n)
        for (size_t offset = 0; offset < alphabet.size(); ++offset) {
            std::string word;
            // Steps of 7 through 26 letters meet no letter twice within a word, as 7 and 26 share
            // no factor. Offset 0 with three letters gives "aho".
            for (int k = 0; k < n; ++k) word += alphabet[(offset + static_cast<size_t>(k) * 7) % alphabet.size()];
            for (int level : {0, 12, 27, 40}) {
                rig.Lay(word);
                // Letters go in order from 0, because letter 0 draws the face order that the
                // others continue. Each is checked before the next one overwrites the buffer.
                for (int s = 0; s < n; ++s) {
                    const int amount = rig.st.CardEveryAmount[static_cast<size_t>(s)];
                    b.SetLevel0(s, amount, level);
                    for (auto [times, faces] : LayoutRig::Multiplicity(b, amount))
                        EXPECT_EQ(times % 2, 0) << word << " letter " << s << " level " << level;
                }
                ++words;
            }
        }
    // 12 lengths, 26 starting letters and 4 levels make 1248 layouts. The count fails the test if
    // a loop is cut short and the parity checks quietly stop running.
    EXPECT_EQ(words, 12 * 26 * 4);
}

TEST(LayoutCells, OversizedWordsKeepWithinTheSlotsAndStayEven) {
    // Fourteen capital B's would need 560 tiles.
    LayoutRig rig;
    rig.Lay("BBBBBBBBBBBBBB");
    auto& st = rig.st;
    // A "B" has 20 dots and so 40 tiles. Twelve of them take 480, which leaves no room for a whole
    // thirteenth under the limit of 499; with an even total the most a word can get is 498.
    EXPECT_LE(st.CardDefAmount, 499);
    EXPECT_EQ(st.CardDefAmount % 2, 0);
    int sum = 0;
    for (int s = 0; s < 14; ++s) {
        const int n = st.CardEveryAmount[static_cast<size_t>(s)];
        EXPECT_EQ(n % 2, 0);
        sum += n;
    }
    // The per-letter counts must shrink together with the total, since SetLevel0 is handed the
    // letter's count as its amount.
    EXPECT_EQ(sum, st.CardDefAmount);
    EXPECT_EQ(st.CardEveryAmount[13], 0);
    EXPECT_TRUE(BoardRig::Logged(BoardRig::TakeLog(), "Word too large for the board"));
}

TEST(LayoutCells, WordsAreCutToWhatTheFontAndTablesHold) {
    struct Case {
        const char* raw;
        const char* laid;
        const char* logStart;
    };
    // The accented letter is two bytes in UTF-8 and both are dropped, so "caf", those two bytes
    // and "s" leave "cafs". Sixteen letters are cut to the first fourteen. "ox" is laid unchanged
    // but still logged, and a null logStart means that nothing may be logged.
    const Case cases[] = {
        {"caf\xc3\xa9s", "cafs", "Word \"caf"},
        {"internationalism", "internationali", "Word \"internationalism\" has 16 letters"},
        {"ox", "ox", "Word \"ox\" has 2 letters"},
        {"cat", "cat", nullptr},
    };
    for (const Case& c : cases) {
        // Empties the log first, so that the lines taken below come from this one call.
        BoardRig::TakeLog();
        EXPECT_EQ(BoardModel::LayoutWord(c.raw), c.laid);
        auto log = BoardRig::TakeLog();
        if (c.logStart) EXPECT_TRUE(BoardRig::Logged(log, c.logStart)) << c.raw;
        else EXPECT_TRUE(log.empty()) << c.raw;
    }
}
