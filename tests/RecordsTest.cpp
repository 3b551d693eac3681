// Stored records of lessons: the keys, what a pass writes, what the play scene and the level
// list read back, how damaged values are read, and that a write merges with what is stored
// when it is committed.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "PlayFixture.h"
#include "platform/Prefs.h"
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

// A store that holds its updates until told to commit them over whatever it holds by then, as
// a store does whose file was locked for a while.
class HeldPrefs : public Prefs {
public:
    std::optional<PrefEntry> Find(const std::string& key) const override { return file.Find(key); }
    std::vector<PrefEntry> All() const override { return file.All(); }
    bool Update(PrefsUpdate update) override {
        held.push_back(std::move(update));
        return false;
    }
    void Commit() {
        for (auto& u : held) file.Update(u);
        held.clear();
    }
    MemoryPrefs file;  // what the file holds; "another game" writes here directly

private:
    std::vector<PrefsUpdate> held;
};

}  // namespace

TEST(RecordKeys, AreBuiltFromDifficultyAndLessonWithoutPadding) {
    EXPECT_EQ(RecordTimeKey(2, 45), "RecordTime2_45");
    EXPECT_EQ(RecordCountKey(0, 0), "RecordCount0_0");
    EXPECT_EQ(RecordCountKey(3, 166), "RecordCount3_166");
    EXPECT_EQ(RecordRunLevelMaxKey(3), "RecordRunLevelMax3");
}

TEST(RecordsWrite, PassesOfOneLessonKeepTheBestTimeAndCount) {
    MemoryPrefs store;
    struct Pass {
        float time;
        bool newBest;
        float best;
        int count;
        int unlock;
    } passes[] = {{95.2f, true, 95.2f, 1, 1}, {100, false, 95.2f, 2, 1}, {90, true, 90, 3, 1}, {1.5f, false, 90, 3, 1}};
    for (const Pass& p : passes) {
        EXPECT_EQ(WriteLessonRecord(store, 0, 0, p.time).newBest, p.newBest) << p.time;
        EXPECT_FLOAT_EQ(store.GetFloat("RecordTime0_0"), p.best) << p.time;
        EXPECT_EQ(store.GetInt("RecordCount0_0"), p.count) << p.time;
        EXPECT_EQ(store.GetInt("RecordRunLevelMax0"), p.unlock) << p.time;
    }
}

TEST(RecordsWrite, TooShortAPassWritesNothingAtAll) {
    MemoryPrefs store;
    for (float t : {1.5f, 1.999f, -3.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FALSE(WriteLessonRecord(store, 1, 4, t).written) << t;
    EXPECT_TRUE(store.All().empty());
    EXPECT_TRUE(WriteLessonRecord(store, 1, 4, 2.0f).written);
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTime1_4"), 2.0f);
}

TEST(RecordsWrite, StoredTimesBelowTwoSecondsOrDamagedAreNoRecord) {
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
        MemoryPrefs store;
        store.SetFloat("RecordTime2_9", c.stored);
        WriteLessonRecord(store, 2, 9, 30);
        EXPECT_FLOAT_EQ(store.GetFloat("RecordTime2_9"), c.after) << c.stored;
    }
    // An int under a time key is no time the game wrote.
    MemoryPrefs store;
    store.SetInt("RecordTime2_9", 5);
    WriteLessonRecord(store, 2, 9, 30);
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTime2_9"), 30);
}

TEST(RecordsWrite, UnlockValueNeverFalls) {
    struct Case {
        int stored, lesson, after;
    } cases[] = {
        {3, 50, 51},      // lesson reached through the random-lesson button
        {51, 10, 51},     // an earlier lesson again
        {0, 0, 1},
        {-4, 2, 3},       // damaged: read as 0
        {-4, -3, -4},     // no lesson opens anything below lesson 0
        {9999, 5, 9999},  // damaged high: kept, the level list holds it to its lessons
        {9999, 400, 9999},
        {0, INT_MAX, INT_MAX},  // a lesson a script set: no overflow
    };
    for (const Case& c : cases) {
        MemoryPrefs store;
        store.SetInt("RecordRunLevelMax1", c.stored);
        WriteLessonRecord(store, 1, c.lesson, 40);
        EXPECT_EQ(store.GetInt("RecordRunLevelMax1"), c.after) << c.stored << " " << c.lesson;
    }
}

TEST(RecordsWrite, CountStopsAt999999) {
    MemoryPrefs store;
    store.SetInt("RecordCount0_7", 999998);
    WriteLessonRecord(store, 0, 7, 50);
    EXPECT_EQ(store.GetInt("RecordCount0_7"), 999999);
    WriteLessonRecord(store, 0, 7, 50);
    EXPECT_EQ(store.GetInt("RecordCount0_7"), 999999);
}

TEST(RecordsWrite, LogsTheOldBestAndAnImprovement) {
    MemoryPrefs store;
    store.SetFloat("RecordTime0_3", 95.2f);
    Log::Get().ClearCaptured();
    WriteLessonRecord(store, 0, 3, 90);
    WriteLessonRecord(store, 0, 3, 91);
    auto lines = Log::Get().TakeCaptured();
    EXPECT_EQ(lines, (std::vector<std::string>{"Write b RecordTime0_3 95.2", "Write b ok ", "Write b RecordTime0_3 90"}));
}

// A file locked for a while: the passes made meanwhile are merged at commit time over
// whatever the file holds then, so nothing read before, and nothing another game wrote
// meanwhile, is ever made worse.
TEST(RecordsWrite, MergesWithWhatIsStoredWhenItIsCommitted) {
    HeldPrefs store;
    store.file.SetInt("RecordCount0_0", 3);
    store.file.SetFloat("RecordTime0_0", 10.0f);
    store.file.SetInt("RecordRunLevelMax0", 5);
    WriteLessonRecord(store, 0, 0, 19.62f);
    WriteLessonRecord(store, 0, 0, 30.0f);
    // Another game passes lessons meanwhile.
    store.file.SetInt("RecordCount0_0", 7);
    store.file.SetFloat("RecordTime0_0", 8.0f);
    store.file.SetInt("RecordRunLevelMax0", 9);
    store.Commit();
    EXPECT_EQ(store.GetInt("RecordCount0_0"), 9);
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTime0_0"), 8.0f);
    EXPECT_EQ(store.GetInt("RecordRunLevelMax0"), 9);

    WriteLessonRecord(store, 0, 0, 5.0f);
    store.Commit();
    EXPECT_FLOAT_EQ(store.GetFloat("RecordTime0_0"), 5.0f);
    EXPECT_EQ(store.GetInt("RecordCount0_0"), 10);
}

TEST(RecordsListRead, ReadsUnlockValueAndEveryCountOfTheDifficulty) {
    MemoryPrefs store;
    store.SetInt("RecordRunLevelMax2", 17);
    store.SetInt("RecordCount2_0", 3);
    store.SetInt("RecordCount2_339", 8);
    store.SetInt("RecordCount2_5", -2);
    store.SetInt("RecordCount1_1", 5);  // another difficulty
    ListRecord r = ReadListRecord(store, 2);
    EXPECT_EQ(r.RecordRunLevelMax, 17);
    ASSERT_EQ(r.RecordCount.size(), 340u);
    EXPECT_EQ(r.RecordCount[0], 3);
    EXPECT_EQ(r.RecordCount[339], 8);
    EXPECT_EQ(r.RecordCount[5], 0);
    EXPECT_EQ(r.RecordCount[1], 0);

    store.SetInt("RecordRunLevelMax3", -6);
    EXPECT_EQ(ReadListRecord(store, 3).RecordRunLevelMax, 0);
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

TEST_F(RecordsFixture, AFasterPassReplacesTheDisplayTextAtOnceWithoutTheCount) {
    prefs().SetFloat("RecordTime0_0", 95.2f);
    play().ReadRecord(0, 0);
    play().WriteRecord(0, 0, 100);
    EXPECT_EQ(play().RecordTimeFormatted, "01:35#0");
    play().WriteRecord(0, 0, 90);
    EXPECT_EQ(play().RecordTimeFormatted, "01:30");
}

TEST(RecordsFloatText, IsTheShortestThatReadsBack) {
    EXPECT_EQ(FormatFloat(95.2f), "95.2");
    EXPECT_EQ(FormatFloat(0), "0");
    EXPECT_EQ(FormatFloat(1280.0f / 720.0f), "1.7777778");
}
