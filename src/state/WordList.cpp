/*
 * Turns a word list's text into records and chooses the three words of a run from them.
 * LoadLevelDataToBuffer cuts, parses and copies the list into the shared buffers, AddNewExam picks
 * three of those records into the exam slots, and GetExamLevel hands out the slot at ExamRunIndex.
 * The loader returns the record count without storing it, while AddNewExam and CheckAllExamStuff
 * read it from BufferExamMax, so that must be set in between.
 */
#include "state/WordList.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/Difficulty.h"

namespace lexi {

namespace {

// Indexed by PlayedList, so it needs one name for each of the kDifficultyCount difficulties, in
// SelDiff order.
constexpr const char* kListNames[] = {"GameLevelCEDef", "GameLevelCMDef", "GameLevelCHDef", "GameLevelCLDef"};
// Ends the redrawing of repeated picks: a list of one or two records can never give three
// different ones.
constexpr int kDrawLimit = 300;

// Text with n quotes gives n + 1 parts, and the odd-numbered parts are those inside quotes. A
// closing quote at the very end still adds an empty last part, which the count in ParseWordPieces
// relies on.
std::vector<std::string> SplitQuotes(const std::string& piece) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t q = piece.find('"', start);
        parts.emplace_back(piece, start, q == std::string::npos ? std::string::npos : q - start);
        if (q == std::string::npos) break;
        start = q + 1;
    }
    return parts;
}

// Lessons and draws may only address records that were loaded. Wide, so 3 n + 2 of any
// lesson index n is computed without overflow.
int ClampRecord(long long r, int count, const char* what) {
    // Needs count above 0, which AddNewExam checks before calling.
    if (r >= 0 && r < count) return static_cast<int>(r);
    // Adding count before the second remainder brings negative values into range: with 1000
    // records, 1001 becomes 1 and -1 becomes 999.
    int wrapped = static_cast<int>(((r % count) + count) % count);
    LogLine(std::string("Word list has ") + std::to_string(count) + " records; " + what + " record " +
            std::to_string(r) + " is read as record " + std::to_string(wrapped));
    return wrapped;
}

// Counts characters rather than bytes, as one Chinese character takes several bytes in UTF-8.
size_t CodePoints(const std::string& s) { return DecodeUtf8(s).size(); }

}  // namespace

std::string WordListResource(int selDiff) {
    return std::string("LevelTab/") + kListNames[PlayedList(selDiff)];
}

// Every plus sign ends a piece, even inside quotes, so no field can contain one. Spaces are kept.
// Empty text gives one empty piece, and a trailing plus leaves an empty last piece.
std::vector<std::string> CutWordListPieces(const std::string& text) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        size_t plus = text.find('+', start);
        size_t end = plus == std::string::npos ? text.size() : plus;
        std::string piece;
        piece.reserve(end - start);
        for (size_t i = start; i < end; ++i) {
            char c = text[i];
            if (c != '{' && c != '}' && c != '\r' && c != '\t' && c != '\n') piece += c;
        }
        pieces.push_back(std::move(piece));
        if (plus == std::string::npos) break;
        start = plus + 1;
    }
    return pieces;
}

std::vector<WordRecord> ParseWordPieces(const std::vector<std::string>& pieces) {
    std::vector<WordRecord> records;
    for (size_t j = 0; j < pieces.size(); ++j) {
        auto parts = SplitQuotes(pieces[j]);
        // Four quoted fields have eight quotes and so make nine parts, with the fields at 1, 3, 5
        // and 7. A piece without quotes is one part and is skipped silently; other counts are
        // logged and dropped, so later records move up one place.
        if (parts.size() == 9) {
            records.push_back({parts[1], parts[3], parts[5], parts[7]});
        } else if (parts.size() >= 2) {
            LogLine("ERROR  " + pieces[j] + " " + std::to_string(j) + " " + std::to_string(parts.size()));
        }
    }
    return records;
}

std::vector<WordRecord> ParseWordList(const std::string& text) { return ParseWordPieces(CutWordListPieces(text)); }

// Returns the number of pieces, not of valid records, and 0 with strsm left empty when the list
// can't be loaded.
int LoadLevelData(Engine& engine, std::vector<std::string>& strsm) {
    strsm.clear();
    auto asset = engine.resources().LoadText(WordListResource(Shared(engine).MenuScript.SelDiff));
    if (!asset) return 0;
    strsm = CutWordListPieces(asset->text);
    return static_cast<int>(strsm.size());
}

int LoadLevelDataToBuffer(Engine& engine, std::vector<std::string>& strsm) {
    auto& m = Shared(engine).MenuScript;
    // Clear first, so a shorter list never shows records of an earlier one.
    for (auto* buf : {&m.BufferExamString, &m.BufferExamExampleString, &m.BufferExamZhString,
                      &m.BufferExamZhExampleString})
        std::fill(buf->begin(), buf->end(), std::string());
    LoadLevelData(engine, strsm);
    const std::vector<WordRecord> records = ParseWordPieces(strsm);
    // The buffers have a fixed size, so records beyond it are dropped and the returned count never
    // exceeds it.
    const int kept = std::min(static_cast<int>(records.size()), kBufferExamSize);
    for (int r = 0; r < kept; ++r) {
        m.BufferExamString[r] = records[r].word;
        m.BufferExamExampleString[r] = records[r].example;
        m.BufferExamZhString[r] = records[r].zhWord;
        m.BufferExamZhExampleString[r] = records[r].zhExample;
    }
    if (records.size() > kBufferExamSize)
        LogLine("Word list " + WordListResource(m.SelDiff) + " holds " + std::to_string(records.size()) +
                " records; only the first " + std::to_string(kBufferExamSize) + " are used");
    return kept;
}

bool AddNewExam(Engine& engine) {
    auto& m = Shared(engine).MenuScript;
    // A set is chosen only at the start of a run; at later words the slots already filled are
    // kept.
    if (m.ExamRunIndex != 0) return true;
    int count = std::clamp(m.BufferExamMax, 0, kBufferExamSize);
    if (count == 0) {
        LogLine("Word list " + WordListResource(m.SelDiff) + " has no records; no word set can be chosen");
        return false;
    }
    int a, b, c;
    // A replay reads back the indices saved at the end of this function. They were saved in the
    // order a, c, b, so slot 1 belongs to c and slot 2 to b.
    if (m.RestartMode == 1) {
        a = ClampRecord(m.ExamSelIndex[0], count, "the replayed");
        c = ClampRecord(m.ExamSelIndex[1], count, "the replayed");
        b = ClampRecord(m.ExamSelIndex[2], count, "the replayed");
    } else if (m.SelFun == 1) {
        // Three words per lesson: 334 lessons draw from 1002 records, 167 from 501.
        int d = 3 * m.MaxLevel[PlayedList(m.SelDiff)];
        if (d > count) {
            LogLine("Word list has " + std::to_string(count) + " records, fewer than " + std::to_string(d) +
                    "; random words are drawn from the first " + std::to_string(count));
            d = count;
        }
        Random& rng = engine.random();
        a = rng.Range(0, d);
        int draws = 0;
        // Redraws until c differs from a; after kDrawLimit tries the repeat is accepted, so a tiny
        // list may show the same word twice.
        do {
            c = rng.Range(0, d);
        } while (c == a && ++draws < kDrawLimit);
        draws = 0;
        do {
            b = rng.Range(0, d);
        } while ((b == a || b == c) && ++draws < kDrawLimit);
    } else {
        // Lesson n owns records 3n to 3n + 2, so lesson 333 reads 999, 1000 and 1001. If the list
        // has only 1000 records, the last two wrap to 0 and 1.
        long long n = m.SelLevel[LessonSlot(m.SelDiff)];
        a = ClampRecord(3 * n, count, "the lesson's");
        c = ClampRecord(3 * n + 1, count, "the lesson's");
        b = ClampRecord(3 * n + 2, count, "the lesson's");
    }
    bool zh = Shared(engine).StartScript.LangZhFlag;
    // Slot order is a, c, b, which for a lesson is the list's own order.
    int picks[3] = {a, c, b};
    for (int k = 0; k < 3; ++k) {
        int r = picks[k];
        m.ExamString[k] = m.BufferExamString[r];
        m.ExamExampleString[k] = m.BufferExamExampleString[r];
        // With the Chinese flag off, the zh slots get the same text as the plain ones, so their
        // readers need no language check.
        m.ExamZhString[k] = zh ? m.BufferExamZhString[r] : m.BufferExamString[r];
        m.ExamZhExampleString[k] = zh ? m.BufferExamZhExampleString[r] : m.BufferExamExampleString[r];
        // Saves the record actually used, after any wrapping, for a later replay.
        m.ExamSelIndex[k] = r;
    }
    return true;
}

void GetExamLevel(Engine& engine, CurrentWord& out) {
    auto& s = Shared(engine);
    // Keeps the index within the five slots; AddNewExam fills only the first three.
    int k = std::clamp(s.MenuScript.ExamRunIndex, 0, 4);
    s.PlayScript.ExamString = s.MenuScript.ExamString[k];
    out.ExamExampleString = s.MenuScript.ExamExampleString[k];
    out.ExamZhString = s.MenuScript.ExamZhString[k];
    out.ExamZhExampleString = s.MenuScript.ExamZhExampleString[k];
}

// Matches ignore ASCII case, do not overlap and may lie inside a longer word: "cat" is found at 3
// in "Concatenate". An empty word finds nothing, which also keeps the search from looping forever.
std::vector<size_t> FindWord(const std::string& text, const std::string& word) {
    std::vector<size_t> at;
    if (word.empty()) return at;
    // ASCII lowering keeps every byte where it was, so offsets in the lowered copies are
    // offsets in the text.
    const std::string t = AsciiLower(text), w = AsciiLower(word);
    for (size_t i = t.find(w); i != std::string::npos; i = t.find(w, i + w.size())) at.push_back(i);
    return at;
}

// Returns the number of reports, not of bad words, since one word can break several rules.
// Reported positions count from 1.
int CheckExamStuff(const std::vector<std::string>& words, const std::vector<std::string>& examples,
                   const std::vector<std::string>& zhWords, const std::vector<std::string>& zhExamples, int count) {
    LogLine("Checking Stuff ....   --- " + std::to_string(count));
    int breaches = 0;
    auto report = [&](const std::string& line) {
        LogLine(line);
        ++breaches;
    };
    // A negative count checks nothing, and the shortest list sets the bound, so no index runs past
    // an end.
    size_t n = std::min({static_cast<size_t>(std::max(count, 0)), words.size(), examples.size(), zhWords.size(),
                         zhExamples.size()});
    for (size_t i = 0; i < n; ++i) {
        std::string N = std::to_string(i + 1);
        const std::string& w = words[i];
        const std::string& ex = examples[i];
        auto cps = DecodeUtf8(w);
        // Words need three letters for a layout, so two already count as empty here.
        if (cps.size() < 3 || CodePoints(ex) < 2 || zhWords[i].empty() || CodePoints(zhExamples[i]) < 2) {
            report("Empty Error  " + N + "  ..... " + ex);
            continue;
        }
        // The example must contain its word exactly once; both a missing and a repeated word are
        // reported.
        if (FindWord(ex, w).size() != 1) report("Stuff Error  " + N + "  ..... " + ex);
        std::string tail = "  ..... " + std::to_string(cps.size()) + " " + w;
        if (cps.size() > 14) report("Length Error  " + N + tail);
        // Together the three loops let only codes 97 to 122, lower-case a to z, pass, with one
        // report per offending character: "Ice-Age" gives one for the hyphen and two for the
        // capitals.
        for (uint32_t c : cps)
            if (c <= 64) report("Char A Error  " + N + tail);
        for (uint32_t c : cps)
            if (c >= 65 && c <= 96) report("Char a Error  " + N + tail);
        for (uint32_t c : cps)
            if (c >= 123) report("Char z Error  " + N + tail);
    }
    return breaches;
}

int CheckAllExamStuff(Engine& engine) {
    auto& m = Shared(engine).MenuScript;
    return CheckExamStuff(m.BufferExamString, m.BufferExamExampleString, m.BufferExamZhString,
                          m.BufferExamZhExampleString, m.BufferExamMax);
}

}  // namespace lexi
