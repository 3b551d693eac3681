// The log's capture stays bounded, and word lists are read only from regular files: a named
// pipe, a device or a folder in a list's place is an error line, never a read that blocks.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "headless/Driver.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "tools_entry.h"

using namespace lexi;
namespace fs = std::filesystem;

namespace {

// Sums the characters of the lines alone, with nothing added for line ends or the vector's own
// storage.
size_t Bytes(const std::vector<std::string>& lines) {
    size_t n = 0;
    for (const std::string& l : lines) n += l.size();
    return n;
}

// The part may stand anywhere in a line, so callers can leave out a leading path or severity.
bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// A folder that goes away with the test.
struct Folder {
    // The process id keeps two test processes running at once out of each other's folder. Tests
    // within one process get the same name, so each folder must be gone before the next is made.
    fs::path path = fs::temp_directory_path() / ("lexi-files-" + std::to_string(::getpid()));
    Folder() { fs::create_directories(path / "LevelTab"); }
    // The error_code overload reports failure without throwing, which matters in a destructor: an
    // exception leaving it would end the program. Pipes are unlinked here, not opened.
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// A read that blocks would hang the test: end it instead.
struct Watchdog {
    // When the 30 seconds run out, SIGALRM ends the whole test process by default, not just the
    // current test. The destructor cancels the pending alarm so that it can't strike a later test.
    Watchdog() { ::alarm(30); }
    ~Watchdog() { ::alarm(0); }
};

}  // namespace

TEST(LogCapture, KeepsTheLatestLinesWithinItsBoundAndSaysWhatItDropped) {
    Log& log = Log::Get();
    // The log is one shared object, so echo is turned back on before the checks: a failing ASSERT
    // returns at once and would otherwise leave it off for the tests that follow.
    log.SetEcho(false);
    log.ClearCaptured();
    const std::string kilobyte(1024, 'k');
    // About 3 MB in 3000 numbered lines, enough that the oldest have to be dropped.
    for (int i = 0; i < 3000; ++i) log.Line(std::to_string(i) + " " + kilobyte);
    log.Line("ERROR  " + std::string(1 << 20, 'x'));  // one malformed 1 MB record
    log.Line("last");
    std::vector<std::string> lines = log.TakeCaptured();
    log.SetEcho(true);
    // The notice about dropped lines is itself one of the lines summed here; the extra 100 bytes
    // leave room for it.
    EXPECT_LE(Bytes(lines), Log::kCaptureBytes + 100);
    // ASSERT, because the checks below index from both ends. The three expected at least are the
    // notice, the shortened record and "last".
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines.front().find("earlier log lines were not kept"), std::string::npos) << lines.front();
    EXPECT_EQ(lines.back(), "last");
    const std::string& cut = lines[lines.size() - 2];
    // rfind with position 0 can match only at the start, so this is a prefix test: the cut record
    // keeps its beginning, and the note on the missing bytes is allowed for by the 100 below.
    EXPECT_EQ(cut.rfind("ERROR  xxx", 0), 0u);
    EXPECT_LT(cut.size(), Log::kCaptureLineBytes + 100);
    EXPECT_NE(cut.find("more bytes)"), std::string::npos);
    // Taking the capture also empties it, so a second take finds nothing.
    EXPECT_TRUE(log.TakeCaptured().empty());
}

TEST(LogCapture, OffKeepsNothing) {
    Log& log = Log::Get();
    log.SetEcho(false);
    log.SetCapture(false);
    log.Line("nobody reads this");
    EXPECT_TRUE(log.Captured().empty());
    // Capture has to be on again when the test ends, since other tests read their results from
    // this same log.
    log.SetCapture(true);
    log.Line("a script reads this");
    EXPECT_EQ(log.TakeCaptured(), std::vector<std::string>{"a script reads this"});
    log.SetEcho(true);
}

TEST(RegularFiles, OnlyRegularFilesAreRead) {
    // Declared before the folder and so destroyed after it: the alarm also covers the folder's
    // removal.
    Watchdog watchdog;
    Folder dir;
    const fs::path fifo = dir.path / "pipe", text = dir.path / "list.txt";
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would wait
    // forever. /dev/zero below is the opposite trap: it opens at once but has no end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The temporary stream is closed at the end of this statement, so the text is on file before
    // it is read.
    std::ofstream(text) << "words";
    struct Case {
        fs::path path;
        bool read;
        const char* why;
    } cases[] = {{text, true, ""},
                 {fifo, false, "is a named pipe, not a regular file"},
                 {"/dev/zero", false, "is a device, not a regular file"},
                 {dir.path, false, "is a folder, not a regular file"},
                 {dir.path / "missing", false, "cannot be opened (No such file or directory)"}};
    for (const Case& c : cases) {
        // Fresh strings for each case, so a reason left from the case before can't pass for this
        // one; a successful read must leave the reason empty.
        std::string out, why;
        EXPECT_EQ(ReadRegularFile(c.path, out, why), c.read) << c.path;
        EXPECT_EQ(why, c.why) << c.path;
        if (c.read) {
            EXPECT_EQ(out, "words");
        }
    }
}

// The game: a pipe where the Easy list should be is one line, and the set goes back to the
// menu as for an empty list.
TEST(RegularFiles, APipeInPlaceOfAWordListIsAnErrorLineAndTheGameGoesOn) {
    Watchdog watchdog;
    Folder dir;
    ASSERT_EQ(::mkfifo((dir.path / "LevelTab" / "GameLevelCEDef.txt").c_str(), 0644), 0);
    GameOptions opts;
    opts.assetsDir = dir.path.string();
    opts.seed = 1;
    Game game(opts);
    Driver driver(game);
    game.Begin();
    // Drops what start-up logged, so the lines found below come from the commands.
    Log::Get().ClearCaptured();
    // SelDiff 0 selects the Easy list and SelFun 1 a random set. They are set directly, without
    // the menu's buttons, before MainGame loads; the last wait gives the game time to return to
    // the menu.
    for (const char* cmd : {"wait 1", "set MenuScript.SelDiff 0", "set MenuScript.SelFun 1", "load MainGame", "wait 2"})
        driver.Execute(cmd);
    std::vector<std::string> log = Log::Get().TakeCaptured();
    EXPECT_TRUE(HasLine(log, "GameLevelCEDef.txt is a named pipe, not a regular file"));
    EXPECT_TRUE(HasLine(log, "No word to play in LevelTab/GameLevelCEDef; back to Menu"));
    EXPECT_EQ(game.engine().SceneName(), "Menu");
}

TEST(RegularFiles, TheWordCheckReportsPipesDevicesAndChineseThatIsNotUtf8) {
    Watchdog watchdog;
    Folder dir;
    const fs::path fifo = dir.path / "pipe.txt", list = dir.path / "list.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    // The first record's Chinese fields are both broken: E8 opens a three-byte character but only
    // one byte follows, and FF and FE never occur in UTF-8. The second record is sound. Binary
    // mode writes the bytes as they stand.
    std::ofstream(list, std::ios::binary)
        << "{\"cat\", \"My cat sleeps on the sofa.\", \"\xe8\xb2\", \"\xff\xfe\"}+\n"
           "{\"dog\", \"The dog runs in the park every morning.\", \"狗\", \"那隻狗每天早上在公園裡跑步。\"}+\n";
    struct Case {
        fs::path path;
        int code;
        const char* line;
    } cases[] = {{fifo, 1, "pipe.txt: is a named pipe, not a regular file"},
                 {"/dev/zero", 1, "/dev/zero: is a device, not a regular file"},
                 {list, 1, "list.txt:1: a Chinese field is not valid UTF-8"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        int code = RunWordCheck({c.path.string()});
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code) << out;
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
    }
    // A second run over the same list checks the tally. The record with two broken fields counts
    // as one problem, not two.
    testing::internal::CaptureStdout();
    RunWordCheck({list.string()});
    EXPECT_NE(testing::internal::GetCapturedStdout().find("2 records, 1 problems"), std::string::npos);
}
