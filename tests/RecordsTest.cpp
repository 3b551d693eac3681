// Stored records of lessons: the keys, what a pass writes, what the play scene and the level
// list read back, and how damaged values are read.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlayFixture.h"
#include "play/Records.h"

using namespace lexi;
using namespace lexi::test;

namespace {

// A play scene whose controller's record methods are called directly.
struct RecordsFixture : ::testing::Test {
    PlayGame g{PlayGame::Options{}};
    Prefs& prefs() { return g.engine().prefs(); }
    PlayScript& play() { return *g.play(); }
    void SetUp() override { g.Step(); }
};

}  // namespace

TEST(RecordKeys, AreBuiltFromDifficultyAndLessonWithoutPadding) {
    EXPECT_EQ(RecordTimeKey(2, 45), "RecordTime2_45");
    EXPECT_EQ(RecordCountKey(0, 0), "RecordCount0_0");
    EXPECT_EQ(RecordCountKey(3, 166), "RecordCount3_166");
    EXPECT_EQ(RecordRunLevelMaxKey(3), "RecordRunLevelMax3");
}

TEST_F(RecordsFixture, PassesOfOneLessonKeepTheBestTimeAndCount) {
    struct Pass {
        float time;
        float best;
        int count;
        int unlock;
    } passes[] = {{95.2f, 95.2f, 1, 1}, {100, 95.2f, 2, 1}, {90, 90, 3, 1}, {1.5f, 90, 3, 1}};
    for (const Pass& p : passes) {
        play().WriteRecord(0, 0, p.time);
        EXPECT_FLOAT_EQ(prefs().GetFloat("RecordTime0_0"), p.best) << p.time;
        EXPECT_EQ(prefs().GetInt("RecordCount0_0"), p.count) << p.time;
        EXPECT_EQ(prefs().GetInt("RecordRunLevelMax0"), p.unlock) << p.time;
    }
    // A faster pass replaces the display text at once, without the count.
    EXPECT_EQ(play().RecordTimeFormatted, "01:30");
}

TEST_F(RecordsFixture, TooShortAPassWritesNothingAtAll) {
    play().WriteRecord(1, 4, 1.5f);
    play().WriteRecord(1, 4, 1.999f);
    EXPECT_TRUE(prefs().All().empty());
    play().WriteRecord(1, 4, 2.0f);
    EXPECT_FLOAT_EQ(prefs().GetFloat("RecordTime1_4"), 2.0f);
}

TEST_F(RecordsFixture, StoredTimesBelowTwoSecondsOrDamagedAreNoRecord) {
    struct Case {
        float stored;
        float after;
    } cases[] = {
        {1, 30},                                          // below the floor: replaced
        {0, 30},                                          // missing
        {std::numeric_limits<float>::quiet_NaN(), 30},    // damaged
        {std::numeric_limits<float>::infinity(), 30},
        {6000, 30},                                        // no clock reaches it
        {20, 20},                                          // a real best stays
    };
    for (const Case& c : cases) {
        prefs().SetFloat("RecordTime2_9", c.stored);
        play().WriteRecord(2, 9, 30);
        EXPECT_FLOAT_EQ(prefs().GetFloat("RecordTime2_9"), c.after) << c.stored;
    }
}

TEST_F(RecordsFixture, UnlockValueOnlyGrows) {
    struct Case {
        int stored, lesson, after;
    } cases[] = {
        {3, 50, 51},   // lesson reached through the random-lesson button
        {51, 10, 51},  // an earlier lesson again
        {0, 0, 1},
        {-4, 2, 3},     // damaged: read as 0
        {9999, 5, 9999},  // damaged: read as the last lesson, nothing written
    };
    for (const Case& c : cases) {
        prefs().SetInt("RecordRunLevelMax1", c.stored);
        play().WriteRecord(1, c.lesson, 40);
        EXPECT_EQ(prefs().GetInt("RecordRunLevelMax1"), c.after) << c.stored << " " << c.lesson;
    }
}

TEST_F(RecordsFixture, CountStopsAt999999) {
    prefs().SetInt("RecordCount0_7", 999998);
    play().WriteRecord(0, 7, 50);
    EXPECT_EQ(prefs().GetInt("RecordCount0_7"), 999999);
    play().WriteRecord(0, 7, 50);
    EXPECT_EQ(prefs().GetInt("RecordCount0_7"), 999999);
}

TEST_F(RecordsFixture, LogsTheOldBestAndAnImprovement) {
    prefs().SetFloat("RecordTime0_3", 95.2f);
    Log::Get().ClearCaptured();
    play().WriteRecord(0, 3, 90);
    auto lines = Log::Get().TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Write b RecordTime0_3 95.2");
    EXPECT_EQ(lines[1], "Write b ok ");
}

TEST_F(RecordsFixture, ReadingForThePlaySceneJoinsTimeAndCount) {
    prefs().SetFloat("RecordTime3_12", 83);
    prefs().SetInt("RecordCount3_12", 4);
    play().ReadRecord(3, 12);
    EXPECT_FLOAT_EQ(play().RecordTime, 83);
    EXPECT_EQ(play().RecordTimeFormatted, "01:23#4");
    play().ReadRecord(3, 13);
    EXPECT_EQ(play().RecordTimeFormatted, "00:00#0");
}

TEST(RecordsLevelList, ReadsUnlockValueAndEveryCountOfTheDifficulty) {
    Engine e;
    e.prefs().SetInt("RecordRunLevelMax2", 17);
    e.prefs().SetInt("RecordCount2_0", 3);
    e.prefs().SetInt("RecordCount2_339", 8);
    e.prefs().SetInt("RecordCount2_5", -2);
    e.prefs().SetInt("RecordCount1_1", 5);  // another difficulty
    std::vector<int> counts;
    ReadLevelRecord(e, 2, counts);
    EXPECT_EQ(Shared(e).LevelScript.RecordRunLevelMax, 17);
    ASSERT_EQ(counts.size(), 340u);
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[339], 8);
    EXPECT_EQ(counts[5], 0);
    EXPECT_EQ(counts[1], 0);

    e.prefs().SetInt("RecordRunLevelMax3", 500);  // past Common's 167 lessons
    ReadLevelRecord(e, 3, counts);
    EXPECT_EQ(Shared(e).LevelScript.RecordRunLevelMax, 167);
}

TEST(RecordsFloatText, IsTheShortestThatReadsBack) {
    EXPECT_EQ(FormatFloat(95.2f), "95.2");
    EXPECT_EQ(FormatFloat(0), "0");
    EXPECT_EQ(FormatFloat(1280.0f / 720.0f), "1.7777778");
}
