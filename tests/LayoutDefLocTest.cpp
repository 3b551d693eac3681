// The layout tables and the decoding of a record.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "BoardFixture.h"
#include "art/BoardPaths.h"
#include "layout/LevelDefLoc.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// Records end in a comma, and getline yields no empty field after the last one: "a,b," gives two
// fields. The field counts below depend on this.
std::vector<std::string> Fields(const std::string& record) {
    std::vector<std::string> f;
    std::stringstream ss(record);
    std::string part;
    while (std::getline(ss, part, ',')) f.push_back(part);
    return f;
}

}  // namespace

TEST(LayoutDefLoc, TablesHoldTheirRecordsInTheFixedFormat) {
    const std::map<int, size_t> counts = {{3, 8},  {4, 6},  {5, 6},  {6, 6},  {7, 6},  {8, 6}, {9, 6},
                                          {10, 6}, {11, 4}, {12, 2}, {13, 4}, {14, 2}};
    std::set<std::string> used;
    for (auto [n, count] : counts) {
        const auto& table = LevelDefLoc::TabDef(n);
        ASSERT_EQ(table.size(), count) << "TabDef" << n;
        // The first three digits of a path identifier follow from the word length: 030 for three
        // letters, 040 for the other even lengths and 050 for the other odd ones.
        const char* family = n == 3 ? "030" : n % 2 == 0 ? "040" : "050";
        for (const std::string& r : table) {
            // 10n + 10 fields of three digits and a comma make 40n + 40 characters, and the n + 1
            // fields of five digits add two each. For three letters that is 160 + 8 = 168.
            EXPECT_EQ(r.size(), static_cast<size_t>(42 * n + 42)) << r;
            EXPECT_EQ(r.back(), ',');
            auto f = Fields(r);
            // Twelve leading fields, then ten per letter, of which the last letter lacks the final
            // two: 12 + 10n - 2.
            ASSERT_EQ(f.size(), static_cast<size_t>(10 * n + 10)) << r;
            for (size_t i = 0; i < f.size(); ++i) {
                // Field 6 is five digits wide, and so is the fifth field of each letter group.
                // With three letters these are fields 6, 16, 26 and 36.
                const bool fiveWide = i == 6 || (i >= 12 && (i - 12) % 10 == 4);
                EXPECT_EQ(f[i].size(), fiveWide ? 5u : 3u) << "field " << i << " of " << r;
            }
            for (int k = 0; k < n; ++k) {
                // Letter groups start at field 12 and are ten apart. The highest field read here
                // is g + 6, which for the last letter is 10n + 8 and still inside the record.
                const size_t g = 12 + 10 * static_cast<size_t>(k);
                EXPECT_EQ(f[g + 1], "000");
                EXPECT_EQ(f[g + 5], "100");
                EXPECT_EQ(f[g + 4].substr(0, 3), family) << r;
                int colour = str3int(f[g + 3]);
                EXPECT_TRUE(colour >= 1 && colour <= 3);
                int delay = str3int(f[g + 6]);
                // The delay is stored in tenths: 005 decodes to 0.5, so this range is 0.2 to 3.8.
                EXPECT_TRUE(delay >= 2 && delay <= 38);
                used.insert(f[g + 4]);
            }
        }
    }
    // Every intro path is used somewhere, and every one used exists.
    auto ids = BoardPathIds();
    EXPECT_EQ(used, std::set<std::string>(ids.begin(), ids.end()));
    EXPECT_EQ(ids.size(), 28u);
    // Lengths outside 3 to 14 give an empty table and not an error. The last test of this file
    // relies on that for 2 and 15.
    EXPECT_TRUE(LevelDefLoc::TabDef(2).empty());
    EXPECT_TRUE(LevelDefLoc::TabDef(15).empty());
}

// The format test would accept a wrong number of the right width. Comparing whole records catches
// such a slip, at least in these two.
TEST(LayoutDefLoc, TheTwoRecordsGivenInFullComeOutCharacterForCharacter) {
    EXPECT_EQ(LevelDefLoc::TabDef(3)[0],
              "000,001,000,060,048,515,00001,002,001,002,000,000,100,000,100,001,03010,100,005,002,000,001,107,000,100,"
              "002,03011,100,010,000,000,002,114,000,100,003,03012,100,015,180,");
    EXPECT_EQ(LevelDefLoc::TabDef(9)[0],
              "000,002,000,060,058,520,00001,002,001,000,000,000,100,000,100,001,05010,100,005,000,000,001,106,000,100,"
              "002,05010,100,008,000,000,001,112,000,100,002,05010,100,011,000,000,002,118,000,100,003,05010,100,014,000,"
              "000,000,124,000,100,001,05010,100,017,000,000,001,103,000,120,002,05010,100,020,000,000,001,109,000,120,"
              "002,05010,100,023,000,000,001,115,000,120,002,05010,100,026,000,000,002,121,000,120,003,05010,100,029,"
              "000,");
}

TEST(LayoutDefLoc, RunsOfPathIdentifiersExpandInOrder) {
    struct Case {
        int n, entry;
        const char* paths;
    };
    const Case cases[] = {
        {3, 5, "03030 03030 03030"},
        {6, 4, "04023 04021 04022 04020 04023 04021"},
        {9, 2, "05020 05020 05021 05021 05021 05023 05023 05024 05024"},
        {10, 5, "04033 04031 04031 04032 04030 04033 04031 04031 04032 04030"},
        {13, 3, "05030 05030 05030 05030 05031 05031 05031 05033 05033 05033 05034 05034 05034"},
    };
    for (const Case& c : cases) {
        // The word is left empty because only the path identifiers are compared, and those come
        // from the record, not from the letters.
        DecodedLayout d = DecodeLayoutRecord(LevelDefLoc::TabDef(c.n)[static_cast<size_t>(c.entry)], "", c.n);
        std::string joined;
        for (auto& l : d.letters) joined += (joined.empty() ? "" : " ") + l.pathStr;
        EXPECT_EQ(joined, c.paths) << "TabDef" << c.n << " entry " << c.entry;
    }
    // The three-letter records differ in depth and delays as well.
    DecodedLayout e5 = DecodeLayoutRecord(LevelDefLoc::TabDef(3)[5], "", 3);
    EXPECT_FLOAT_EQ(e5.letters[0].delay, 0.2f);
    EXPECT_FLOAT_EQ(e5.letters[2].delay, 2.2f);
    EXPECT_FLOAT_EQ(e5.letters[2].pos.z, -16);
}

// Only the first three characters count, so "00001" reads as 000 and "03010" as 030. A short
// string is filled up on the right, not the left: "12" is 1 * 100 + 2 * 10 + 0 = 120 and "9" is
// 900.
TEST(LayoutDefLoc, Str3intReadsThreeDigitsAndAMissingOneAsZero) {
    struct Case {
        const char* s;
        int v;
    };
    for (const Case& c : {Case{"005", 5}, Case{"515", 515}, Case{"00001", 0}, Case{"03010", 30}, Case{"12", 120},
                          Case{"", 0}, Case{"9", 900}})
        EXPECT_EQ(str3int(c.s), c.v) << c.s;
}

TEST(LayoutDefLoc, CatWithTheFirstThreeLetterRecord) {
    DecodedLayout d = DecodeLayoutRecord(LevelDefLoc::TabDef(3)[0], "cat", 3);
    EXPECT_EQ(d.MjMastInitTargetIdx, 1);
    EXPECT_EQ(d.MastStartZoomVal, 60);
    EXPECT_EQ(d.MastEndZoomVal, 48);
    EXPECT_FLOAT_EQ(d.MastRotVal, -0.15f);
    // The record stores x with 100 added, so 100, 107 and 114 become 0, 7 and 14. "cat" has no i
    // or l, so nothing is narrowed and these are the record's own places.
    const Vec3 pos[] = {{0, 0, -20}, {7, 0, -20}, {14, 0, -20}};
    const char* paths[] = {"03010", "03011", "03012"};
    const float delays[] = {0.5f, 1.0f, 1.5f};
    ASSERT_EQ(d.letters.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(d.letters[k].pos, pos[k]) << k;
        EXPECT_EQ(d.letters[k].pathStr, paths[k]);
        EXPECT_FLOAT_EQ(d.letters[k].speed, 10.0f);
        EXPECT_FLOAT_EQ(d.letters[k].delay, delays[k]);
    }
}

// An "i" moves itself 2 to the left and the letters after it 2 more; an "l" does the same with 1.
// For "lit" the l moves 1, the i 1 + 1 + 2 = 4 and the t 4 + 2 = 6, which turns 0, 7, 14 into -1,
// 3, 8.
TEST(LayoutDefLoc, NarrowingAroundThinLetters) {
    struct Case {
        const char* word;
        float x[3];
    };
    // "bit": the i moves 2, the t 4. "ill": 2, then 2 + 2 + 1, then 5 + 1 + 1. Capitals do
    // not count.
    const Case cases[] = {{"bit", {0, 5, 10}}, {"ill", {-2, 2, 7}}, {"BIL", {0, 7, 14}}, {"lit", {-1, 3, 8}}};
    for (const Case& c : cases) {
        DecodedLayout d = DecodeLayoutRecord(LevelDefLoc::TabDef(3)[0], c.word, 3);
        for (size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(d.letters[k].pos.x, c.x[k]) << c.word << " letter " << k;
    }
    // The shifts carry across the rows of a long word.
    DecodedLayout d = DecodeLayoutRecord(LevelDefLoc::TabDef(9)[0], "iiiiiiiii", 9);
    // Letter 5 has five i's before it, each worth 4, and its own 2: 3 - 22 = -19.
    EXPECT_FLOAT_EQ(d.letters[5].pos.x, 103 - 100 - 2 - 4 * 5);
}

TEST(LayoutDefLoc, RecordsAreDrawnWithEqualChanceAndOtherLengthsChangeNothing) {
    ModelRig rig(7, false);
    BoardModel& b = rig.model;
    // Three letters have eight records and twelve letters have two, so both a long and a very
    // short table are drawn from.
    for (int n : {3, 12}) {
        std::map<std::string, int> seen;
        const int draws = 4000;
        for (int i = 0; i < draws; ++i) {
            b.InitLevelDefLoc(n);
            // The key joins the path, delay and depth of each letter, so that two records sharing
            // their paths can still be told apart.
            std::string key;
            for (int k = 0; k < n; ++k) {
                const BoardLetter& l = b.Letter(k);
                key += l.MjMastPathStr + std::to_string(l.MjMastPathDelay) + std::to_string(l.MjMastObjSecPos.z);
            }
            ++seen[key];
        }
        const size_t records = LevelDefLoc::TabDef(n).size();
        // Equal sizes mean that each record was drawn at least once and that no two records
        // produced the same key.
        ASSERT_EQ(seen.size(), records) << n;
        // The tolerance is a quarter of the expected count: 500 give or take 125 for eight
        // records, 2000 give or take 500 for two. Chance alone strays by about 21 and 32, so a
        // fair draw stays well inside.
        for (auto& [key, count] : seen) EXPECT_NEAR(count, draws / static_cast<int>(records), draws / records / 4) << n;
    }
    // Reads all letter slots and not just the first three, so a write to a slot beyond the word
    // would show as well.
    auto positions = [&b] {
        std::vector<float> out;
        for (int s = 0; s < BoardModel::kLetterSlots; ++s)
            for (float v : {b.Letter(s).MjMastObjSecPos.x, b.Letter(s).MjMastObjSecPos.y, b.Letter(s).MjMastObjSecPos.z})
                out.push_back(v);
        return out;
    };
    b.InitLevelDefLoc(3);
    const auto before = positions();
    const int zoom = rig.st.MastStartZoomVal;
    // Both lengths have empty tables. The call has to leave the positions and the zoom of the
    // three-letter record drawn before as they were.
    b.InitLevelDefLoc(15);
    b.InitLevelDefLoc(2);
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(rig.st.MastStartZoomVal, zoom);
}
