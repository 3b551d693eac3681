// Records on a store that fails as a player's machine fails: a lock another program holds, a
// full disk, a kill in the middle of the write. Whatever happens, no stored record gets worse
// and no pass is lost.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>

#include "SmallMount.h"
#include "StoreFixture.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "play/Records.h"

using namespace lexi;
using namespace lexi::test;
namespace fs = std::filesystem;

namespace {

void StoreLessonZero(Prefs& store, int count, float best) {
    store.SetInt("RecordCount0_0", count);
    store.SetFloat("RecordTime0_0", best);
    store.SetInt("RecordRunLevelMax0", 1);
}

std::map<std::string, double> LessonZero(int count, float best) {
    return {{"RecordCount0_0", count}, {"RecordTime0_0", best}, {"RecordRunLevelMax0", 1}};
}

}  // namespace

// The probe's case: count 3 and best 10.0 s; one pass while another program holds the file,
// two after. The pass under the lock counts, and the better time stays.
TEST(RecordFaults, ALockMidRunMakesNoRecordWorseAndLosesNoPass) {
    TempDir dir;
    SqlitePrefs store(dir.path.string(), 0);
    StoreLessonZero(store, 3, 10.0f);
    {
        FileLock lock(dir.db());
        WriteLessonRecord(store, 0, 0, 19.62f);
        EXPECT_EQ(store.KeptUpdates(), 1u);
        // Meanwhile the level list and the play scene show what the game knows.
        EXPECT_EQ(ReadListRecord(store, 0).RecordCount[0], 4);
        EXPECT_EQ(ReadListRecord(store, 0).RecordRunLevelMax, 1);
        EXPECT_FLOAT_EQ(ReadRecordTime(store, 0, 0), 10.0f);
        store.Retry();
    }
    store.Retry();  // the game's next step
    WriteLessonRecord(store, 0, 0, 25.0f);
    WriteLessonRecord(store, 0, 0, 12.5f);
    EXPECT_EQ(store.KeptUpdates(), 0u);
    EXPECT_EQ(ReadFile(dir.db()).rows, LessonZero(6, 10.0f));
}

// While the disk is full every pass is kept and shown; the file keeps what it had; once there
// is room again the passes are written, and later writes are not hidden behind a memory copy.
TEST(RecordFaults, AFullDiskLosesNoPassAndHidesNoLaterWrite) {
    SmallMount mount(192 << 10);
    if (!mount.ok()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << mount.reason();
    const fs::path data = mount.Path() / "data";
    SqlitePrefs store(data.string(), 0);
    StoreLessonZero(store, 3, 10.0f);
    const fs::path filler = mount.Fill();
    Log::Get().ClearCaptured();
    WriteLessonRecord(store, 0, 0, 19.62f);
    WriteLessonRecord(store, 0, 0, 9.5f);
    WriteLessonRecord(store, 0, 1, 40.0f);
    EXPECT_EQ(store.KeptUpdates(), 3u);
    EXPECT_EQ(ReadListRecord(store, 0).RecordCount[0], 5);
    EXPECT_EQ(ReadListRecord(store, 0).RecordRunLevelMax, 2);
    EXPECT_FLOAT_EQ(ReadRecordTime(store, 0, 0), 9.5f);
    const FileView full = ReadFile(data / "prefs.sqlite3");
    EXPECT_EQ(full.integrity, "ok");
    EXPECT_EQ(full.rows, LessonZero(3, 10.0f));
    bool said = false;
    for (const std::string& line : Log::Get().Captured()) said = said || line.find("disk is full") != std::string::npos;
    EXPECT_TRUE(said);

    fs::remove(filler);
    store.Retry();
    EXPECT_EQ(store.KeptUpdates(), 0u);
    WriteLessonRecord(store, 0, 0, 30.0f);
    std::map<std::string, double> want = LessonZero(6, 9.5f);
    want["RecordRunLevelMax0"] = 2;
    want["RecordCount0_1"] = 1;
    want["RecordTime0_1"] = 40;
    EXPECT_EQ(ReadFile(data / "prefs.sqlite3").rows, want);
}

// A child process writes lesson records one after another and is killed at a random moment,
// over and over, on the same file: every lesson's record is whole (time, count and the unlock
// value past it) or absent, never a part of it.
TEST(RecordFaults, AKillInsideTheRecordStepLeavesEachRecordWholeOrAbsent) {
    TempDir dir;
    std::mt19937 rng(22);
    std::uniform_int_distribution<int> delayUs(500, 25000);
    const int kills = 60;
    std::set<int> partial;  // lessons ever seen in part
    int next = 0;
    for (int round = 0; round < kills; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SqlitePrefs store(dir.path.string());
            for (int n = next;; ++n) WriteLessonRecord(store, 0, n, 10.0f + static_cast<float>(n % 50));
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);

        const FileView file = ReadFile(dir.db());
        ASSERT_EQ(file.integrity, "ok") << "after kill " << round + 1;
        int highest = -1;
        for (int n = 0; n < next + 100000; ++n) {
            const bool time = file.rows.count(RecordTimeKey(0, n)) != 0;
            const bool count = file.rows.count(RecordCountKey(0, n)) != 0;
            if (!time && !count && n >= next) break;
            const bool whole = time && count && file.rows.at(RecordCountKey(0, n)) == 1 &&
                               file.rows.at(RecordTimeKey(0, n)) == 10.0 + n % 50;
            if (!whole && partial.insert(n).second) {
                ADD_FAILURE() << "lesson " << n << " is not whole after kill " << round + 1 << ": time "
                              << (time ? file.rows.at(RecordTimeKey(0, n)) : -1) << ", count "
                              << (count ? file.rows.at(RecordCountKey(0, n)) : -1) << ", next " << next;
            }
            highest = n;
        }
        if (highest < 0) continue;  // killed before its first commit
        ASSERT_TRUE(file.rows.count(RecordRunLevelMaxKey(0)));
        EXPECT_EQ(file.rows.at(RecordRunLevelMaxKey(0)), highest + 1) << "after kill " << round + 1;
        next = highest + 1;
    }
    EXPECT_TRUE(partial.empty());
    EXPECT_GT(next, kills / 2) << "the kills came too early to land inside writes";
    std::printf("%d kills, %d lesson records written, %zu partial\n", kills, next, partial.size());
}
