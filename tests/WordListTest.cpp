// Word list reading, the choice of a set's words and the word-list check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/WordList.h"

using namespace lexi;
namespace fs = std::filesystem;

namespace {

// Builds one record the way the list files hold it: four quoted fields in braces, ended by a plus
// and a line break. Nothing is escaped, so a quote or plus inside an argument would change how the
// reader cuts the record.
std::string Rec(const std::string& w, const std::string& ex, const std::string& zw = "字",
                const std::string& zex = "例句") {
    return "{\"" + w + "\", \"" + ex + "\", \"" + zw + "\", \"" + zex + "\"}+\n";
}

// An engine whose assets folder holds the given Easy list.
struct ListFixture : ::testing::Test {
    fs::path dir;
    Engine engine;
    std::vector<std::string> strsm;

    void SetUp() override {
        // Carries the process id and the test's name, so tests running side by side do not share a
        // folder.
        dir = fs::temp_directory_path() / ("lexi-words-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "LevelTab");
        engine.resources().SetAssetsDir(dir.string());
        // The log outlives each test, and several tests compare the captured lines as a whole.
        Log::Get().ClearCaptured();
    }
    void TearDown() override { fs::remove_all(dir); }

    // Replaces the list from an earlier call. Binary mode keeps \r\n and broken bytes as written,
    // and the stream closes at the end of the statement, so the text is on disk before Load.
    void WriteList(const std::string& text, const std::string& name = "GameLevelCEDef") {
        std::ofstream(dir / "LevelTab" / (name + ".txt"), std::ios::binary) << text;
    }
    int Load() {
        int n = LoadLevelDataToBuffer(engine, strsm);
        Shared(engine).MenuScript.BufferExamMax = n;
        return n;
    }
    // Record i holds the word "w" + i, so a word read back tells which record it came from:
    // Numbered(2) gives w0 and w1.
    std::string Numbered(int count) {
        std::string t;
        for (int i = 0; i < count; ++i) t += Rec("w" + std::to_string(i), "ex " + std::to_string(i));
        return t;
    }
};

}  // namespace

// Four pieces end in a plus. The one without quotes is passed over silently, the one with seven
// quotes is logged and dropped, and the cat and dog records count, with or without commas between
// the fields.
TEST_F(ListFixture, ReadsTheFileFormat) {
    WriteList("a comment without quotes +\n"
              "{\"cat\",\n \"The cat\tsleeps.\",\r\n \"貓\", \"貓在睡覺。\"}+\n"
              "\"one\" \"two\" \"three\" \"four+\n"   // seven quotes once the plus cuts it
              "{\"dog\" \"A dog runs.\" \"狗\" \"狗在跑。\"}+\n");
    EXPECT_EQ(Load(), 2);
    auto& m = Shared(engine).MenuScript;
    EXPECT_EQ(m.BufferExamString[0], "cat");
    EXPECT_EQ(m.BufferExamExampleString[0], "The catsleeps.");  // the tab goes, nothing is trimmed
    EXPECT_EQ(m.BufferExamZhExampleString[0], "貓在睡覺。");
    EXPECT_EQ(m.BufferExamString[1], "dog");
    ASSERT_EQ(Log::Get().Captured().size(), 1u);
    EXPECT_EQ(Log::Get().Captured()[0], "ERROR  \"one\" \"two\" \"three\" \"four 2 8");
}

TEST_F(ListFixture, TrailingPlusAndLineBreakLogNothingAndRereadsAreIdentical) {
    WriteList(Rec("cat", "A cat.") + Rec("dog", "A dog."));
    EXPECT_EQ(Load(), 2);
    EXPECT_TRUE(Log::Get().Captured().empty());
    // A copy, because the second load writes into the same buffer.
    auto first = Shared(engine).MenuScript.BufferExamExampleString;
    Load();
    EXPECT_EQ(Shared(engine).MenuScript.BufferExamExampleString, first);
}

TEST_F(ListFixture, MissingListGivesNoRecordsAndAShorterListLeavesNoOldRecords) {
    WriteList(Numbered(5));
    Load();
    WriteList(Numbered(2));
    EXPECT_EQ(Load(), 2);
    // Record 3 held w3 after the first load; the two-record list must blank it.
    EXPECT_EQ(Shared(engine).MenuScript.BufferExamString[3], "");
    // Selects another list, whose file this test never writes.
    Shared(engine).MenuScript.SelDiff = 2;
    EXPECT_EQ(Load(), 0);
    EXPECT_FALSE(Log::Get().Captured().empty());
    EXPECT_FALSE(AddNewExam(engine));
}

TEST_F(ListFixture, KeepsTheFirst1200Records) {
    WriteList(Numbered(1201));
    EXPECT_EQ(Load(), 1200);
    // Records w0 to w1199 fit; w1200, the 1201st, is the one left out.
    EXPECT_EQ(Shared(engine).MenuScript.BufferExamString[1199], "w1199");
    EXPECT_NE(Log::Get().Captured().back().find("only the first 1200"), std::string::npos);
}

TEST_F(ListFixture, InvalidUtf8DoesNotStopTheReader) {
    // Bytes that never occur in UTF-8, a lone lead byte and a character cut short just before its
    // closing quote: the quote must still end the field.
    WriteList(Rec("cat", "A \xff\xfe cat.", "\xc3", "\xe4\xb8") + Rec("dog", "A dog."));
    EXPECT_EQ(Load(), 2);
}

TEST_F(ListFixture, LessonRandomAndAgainChooseTheSet) {
    // 1002 records make 334 lessons of three, so lesson 333 is the last and holds records 999 to
    // 1001.
    WriteList(Numbered(1002));
    Load();
    auto& m = Shared(engine).MenuScript;
    struct Case {
        int selLevel;
        std::vector<int> records;
    } lessons[] = {{0, {0, 1, 2}}, {333, {999, 1000, 1001}}, {5, {15, 16, 17}}};
    for (auto& c : lessons) {
        m.SelLevel[0] = c.selLevel;
        ASSERT_TRUE(AddNewExam(engine));
        EXPECT_EQ(std::vector<int>(m.ExamSelIndex.begin(), m.ExamSelIndex.begin() + 3), c.records);
        EXPECT_EQ(m.ExamString[1], "w" + std::to_string(c.records[1]));
    }
    // From here sets are drawn at random; seeding makes the fifty draws the same on every run.
    m.SelFun = 1;
    engine.random().Seed(3);
    for (int i = 0; i < 50; ++i) {
        AddNewExam(engine);
        int a = m.ExamSelIndex[0], c = m.ExamSelIndex[1], b = m.ExamSelIndex[2];
        ASSERT_TRUE(a != c && a != b && b != c);
        ASSERT_TRUE(a < 1002 && b < 1002 && c < 1002);
    }
    auto drawn = m.ExamSelIndex;
    m.RestartMode = 1;
    // Twice, since the first call must not use up the restart.
    AddNewExam(engine);
    AddNewExam(engine);
    EXPECT_EQ(m.ExamSelIndex, drawn);
    // Past the first word nothing is chosen again.
    m.RestartMode = 0;
    // RestartMode is off and drawing is still random, so the index alone keeps the set.
    m.ExamRunIndex = 1;
    AddNewExam(engine);
    EXPECT_EQ(m.ExamSelIndex, drawn);
}

TEST_F(ListFixture, LessonPastTheListWrapsInsideIt) {
    WriteList(Numbered(10));
    Load();
    auto& m = Shared(engine).MenuScript;
    m.SelLevel[0] = 4;  // records 12..14 of a 10-record list
    ASSERT_TRUE(AddNewExam(engine));
    // 12 mod 10 is 2, and 14 mod 10 is 4.
    EXPECT_EQ(m.ExamSelIndex[0], 2);
    EXPECT_EQ(m.ExamSelIndex[2], 4);
    m.SelFun = 1;
    for (int i = 0; i < 30; ++i) {
        AddNewExam(engine);
        ASSERT_LT(m.ExamSelIndex[0], 10);
    }
}

TEST_F(ListFixture, EnglishInterfaceShowsEnglishInBothSlots) {
    WriteList(Rec("apple", "I eat an apple.", "蘋果", "我吃一顆蘋果。") + Numbered(2));
    Load();
    auto& s = Shared(engine);
    CurrentWord cur;
    for (bool zh : {false, true}) {
        s.StartScript.LangZhFlag = zh;
        AddNewExam(engine);
        GetExamLevel(engine, cur);
        EXPECT_EQ(s.PlayScript.ExamString, "apple");
        EXPECT_EQ(cur.ExamExampleString, "I eat an apple.");
        EXPECT_EQ(cur.ExamZhString, zh ? "蘋果" : "apple");
        EXPECT_EQ(cur.ExamZhExampleString, zh ? "我吃一顆蘋果。" : "I eat an apple.");
    }
}

TEST(WordCheck, WritesOneLinePerBreach) {
    std::vector<std::string> w = {"cat", "ab", "dog", "Dog1", "abcdefghijklmno", "día"};
    std::vector<std::string> ex = {"The cat sat.", "ab ab", "No such word.", "My Dog1 barks.", "abcdefghijklmno x",
                                   "Buen día."};
    std::vector<std::string> zw(6, "字"), zex(6, "例句");
    Log::Get().ClearCaptured();
    int n = CheckExamStuff(w, ex, zw, zex, 6);
    std::vector<std::string> want = {
        "Checking Stuff ....   --- 6",
        "Empty Error  2  ..... ab ab",
        "Stuff Error  3  ..... No such word.",
        "Char A Error  4  ..... 4 Dog1",
        "Char a Error  4  ..... 4 Dog1",
        "Length Error  5  ..... 15 abcdefghijklmno",
        "Char z Error  6  ..... 3 día",
    };
    EXPECT_EQ(Log::Get().Captured(), want);
    // Reported numbers count from 1. Record 4 gives two lines and record 1 none, which makes six
    // lines below the heading.
    EXPECT_EQ(n, 6);
}

TEST(WordCheck, WordIsMatchedAsLiteralText) {
    struct Case {
        const char* text;
        const char* word;
        std::vector<size_t> at;
    } cases[] = {
        {"I like c++ a lot", "c++", {7}},
        {"a.b axb", "a.b", {0}},
        {"Apple and APPLE", "apple", {0, 10}},
        {"aaaa", "aa", {0, 2}},  // occurrences never overlap
        {"anything", "", {}},    // an empty word is in no example
    };
    for (const Case& c : cases) EXPECT_EQ(FindWord(c.text, c.word), c.at) << c.text << " / " << c.word;
}

TEST_F(ListFixture, DamagedListsReadWhatTheyCanAndNeverCrash) {
    std::string binary;
    // 73 is odd, so the low byte runs through all 256 values before repeating: 4096 bytes hold
    // each value 16 times, quotes, pluses and zeros included.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 73 + 11) & 0xff);
    std::string huge;
    while (huge.size() < 10u * 1024 * 1024) huge += Rec("word", "A long list keeps only what fits in the word buffers.");
    struct Case {
        const char* what;
        std::string text;
        // -1 leaves the exact count open; the limits below still apply.
        int records;
    } cases[] = {
        {"empty", "", 0},
        {"binary", binary, -1},
        {"huge", huge, 1200},
        {"1199", Numbered(1199), 1199},
        {"1200", Numbered(1200), 1200},
        {"1201", Numbered(1201), 1200},
    };
    for (auto& c : cases) {
        WriteList(c.text);
        int n = Load();
        if (c.records >= 0) {
            EXPECT_EQ(n, c.records) << c.what;
        }
        EXPECT_LE(n, 1200) << c.what;
        Shared(engine).MenuScript.SelFun = 1;
        EXPECT_EQ(AddNewExam(engine), n > 0) << c.what;
        for (int k = 0; k < 3 && n > 0; ++k) EXPECT_LT(Shared(engine).MenuScript.ExamSelIndex[k], n) << c.what;
    }
}
