/*
 * Checks word records against the stricter authoring rules and counts the violations.
 * StrictWordCheck first walks the records of each list, testing word, example and Chinese fields,
 * while one map of words spans all lists so that duplicates across files show up. On the way it
 * gathers the valid UTF-8 Chinese fields into two parallel vectors, text and place. After that
 * walk, ConvertToTaiwan runs opencc once over all the gathered text, and each field is compared
 * with its conversion after both sides pass through NormalizeForms.
 */
#include "tools/StrictWordCheck.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Utf8.h"

extern char** environ;

namespace lexi {

namespace {

// Matched on the file name alone, so the directory does not matter, and a list with another name
// has no required size.
struct ListSize {
    const char* file;
    size_t records;
};
constexpr ListSize kShippedSizes[] = {{"GameLevelCEDef.txt", 1002},
                                      {"GameLevelCMDef.txt", 1002},
                                      {"GameLevelCHDef.txt", 1002},
                                      {"GameLevelCLDef.txt", 501}};

// Forms the lists never use, each with the standard form that replaces it (one writing per word,
// the Ministry of Education's standard forms).
struct Variant {
    // Must not be empty, because ReplaceAll would find an empty string at every position and never
    // finish.
    const char* rejected;
    const char* use;
};
constexpr Variant kRejectedForms[] = {
    {"傢俱", "家具"}, {"傢具", "家具"}, {"宣佈", "宣布"}, {"公佈", "公布"}, {"絃", "弦"},
    {"揹", "背"},     {"溼", "濕"},     {"柺杖", "拐杖"}, {"儀錶板", "儀表板"}, {"秘", "祕"},
};

// Rewrites opencc's Taiwan phrase table makes that are not corrections: either side is right in
// Taiwan usage, so both sides of the comparison are read with the first form.
constexpr Variant kEquivalentForms[] = {
    {"開啟", "打開"}, {"選單", "菜單"}, {"社群", "社區"}, {"資料機", "數據機"},
};

// The search resumes after the inserted text, so a replacement is never scanned again and the loop
// ends even if "to" contains "from".
std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// Maps the variants opencc prefers back to our standard forms, so only real differences remain.
std::string NormalizeForms(std::string s) {
    for (const Variant& v : kRejectedForms) s = ReplaceAll(std::move(s), v.rejected, v.use);
    for (const Variant& v : kEquivalentForms) s = ReplaceAll(std::move(s), v.rejected, v.use);
    return s;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Counts runs of text between white space: "It is a cat." gives 4, and a dash standing alone would
// count as a word.
int WordCount(const std::string& s) {
    std::istringstream in(s);
    std::string w;
    int n = 0;
    while (in >> w) ++n;
    return n;
}

// Runs opencc (s2twp) over the lines; the converted lines, or empty when it cannot run.
std::vector<std::string> ConvertToTaiwan(const std::vector<std::string>& lines) {
    namespace fs = std::filesystem;
    // The process id in the name keeps two checks running at once from overwriting each other's
    // files.
    fs::path dir = fs::temp_directory_path() / ("lexi-strict-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "in.txt", out = dir / "out.txt";
    {
        // The stream closes at the end of this block, which flushes the text to disk before opencc
        // opens it.
        std::ofstream f(in, std::ios::binary);
        for (auto& l : lines) f << l << '\n';
    }
    // No shell: the paths are arguments, never command text.
    std::string inArg = in.string(), outArg = out.string();
    // The array borrows the buffers of inArg and outArg, so both must stay alive and unchanged
    // until the spawn; the null pointer ends the list.
    const char* argv[] = {"opencc", "-c", "s2twp", "-i", inArg.c_str(), "-o", outArg.c_str(), nullptr};
    pid_t pid;
    std::vector<std::string> result;
    if (posix_spawnp(&pid, "opencc", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        int status = 0;
        // The output file is complete only once the child has ended. A failed start, a death by
        // signal or a nonzero exit status leaves the result empty.
        waitpid(pid, &status, 0);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            std::ifstream f(out, std::ios::binary);
            std::string l;
            while (std::getline(f, l)) result.push_back(l);
        }
    }
    fs::remove_all(dir);
    return result;
}

}  // namespace

int StrictWordCheck(const std::vector<std::pair<std::string, std::vector<WordRecord>>>& lists) {
    int errors = 0;
    auto error = [&](const std::string& where, const std::string& what) {
        std::printf("%s: %s\n", where.c_str(), what.c_str());
        ++errors;
    };
    // Declared outside the loop over lists, so a word repeated in another file is caught too.
    std::map<std::string, std::string> seen;  // word -> where first seen
    std::vector<std::string> zhLines;
    std::vector<std::string> zhWhere;
    for (auto& [path, records] : lists) {
        std::string base = std::filesystem::path(path).filename().string();
        for (auto& s : kShippedSizes)
            if (base == s.file && records.size() != s.records)
                error(path, std::to_string(records.size()) + " records, the shipped list needs " +
                                std::to_string(s.records));
        for (size_t i = 0; i < records.size(); ++i) {
            const WordRecord& r = records[i];
            std::string where = path + ":" + std::to_string(i + 1);
            bool wordOk = r.word.size() >= 3 && r.word.size() <= 14;
            for (char c : r.word) wordOk = wordOk && c >= 'a' && c <= 'z';
            if (!wordOk) error(where, "word \"" + r.word + "\" is not 3 to 14 letters a to z");
            // emplace leaves an existing entry untouched, so a third copy is also reported against
            // the first place.
            auto [it, fresh] = seen.emplace(r.word, where);
            if (!fresh) error(where, "word \"" + r.word + "\" also at " + it->second);
            int words = WordCount(r.example);
            if (words < 5 || words > 16) error(where, "example has " + std::to_string(words) + " words, not 5 to 16");
            const std::vector<size_t> found = FindWord(r.example, r.word);
            if (found.size() != 1) {
                error(where, "\"" + r.word + "\" occurs " + std::to_string(found.size()) + " times in the example");
            } else {
                const size_t at = found[0];
                // Only a letter on either side breaks a whole word: "cat" in "The cats sat."
                // starts at 4 and is followed by "s" at 7, so it fails, while "cat's" passes. The
                // tests on position come first to keep the index inside the string.
                bool whole = (at == 0 || !IsLetter(r.example[at - 1])) &&
                             (at + r.word.size() >= r.example.size() || !IsLetter(r.example[at + r.word.size()]));
                if (!whole) error(where, "\"" + r.word + "\" is not a whole word in the example");
                else if (r.example.compare(at, r.word.size(), r.word) != 0)
                    error(where, "the example writes \"" + r.example.substr(at, r.word.size()) + "\", not \"" +
                                     r.word + "\"");
            }
            // The empty test must precede front() and back(), which are undefined on an empty
            // string.
            for (const std::string* f : {&r.example, &r.zhWord, &r.zhExample})
                if (f->find_first_of("\t\r\n") != std::string::npos || f->empty() || f->front() == ' ' ||
                    f->back() == ' ')
                    error(where, "a field is empty, has a tab or line break, or stray spaces at its ends");
            // Looked for in the raw text, because NormalizeForms later rewrites these forms on
            // both sides and would hide them from the opencc comparison.
            for (const std::string* f : {&r.zhWord, &r.zhExample}) {
                for (const Variant& v : kRejectedForms)
                    if (f->find(v.rejected) != std::string::npos)
                        error(where, std::string("writes \"") + v.rejected + "\"; the lists use \"" + v.use + "\"");
            }
            // The range test comes before the cast to char, or U+0141 could be cut down to 0x41
            // and pass for "A". The break limits this to one warning per record.
            for (uint32_t cp : DecodeUtf8(r.zhWord + r.zhExample))
                if (cp >= 'A' && cp <= 'z' && IsLetter(static_cast<char>(cp))) {
                    // Allowed ("維他命C"), but worth a second look.
                    std::printf("%s: warning: Latin letters in the Chinese fields\n", where.c_str());
                    break;
                }
            if (r.zhExample.find(r.zhWord) == std::string::npos)
                std::printf("%s: warning: the meaning \"%s\" is not in the translated example\n", where.c_str(),
                            r.zhWord.c_str());
            // A field that is not UTF-8 is reported by the game's own check, and would stop opencc.
            for (const std::string* f : {&r.zhWord, &r.zhExample}) {
                if (!IsValidUtf8(*f)) continue;
                // Text and place are pushed together, so one index serves both vectors and the
                // converted lines.
                zhLines.push_back(*f);
                zhWhere.push_back(where);
            }
        }
    }
    if (!zhLines.empty()) {
        auto converted = ConvertToTaiwan(zhLines);
        // An empty result never matches here, since zhLines is not empty, so a failed opencc run
        // counts as one error instead of passing unnoticed.
        if (converted.size() != zhLines.size()) {
            error("opencc", "cannot run opencc -c s2twp; Traditional Chinese not checked");
        } else {
            // If a list has "宣布" and opencc returns "宣佈", both normalize to "宣布" and no error is
            // raised. The message shows the texts as they were before normalizing.
            for (size_t i = 0; i < zhLines.size(); ++i)
                if (NormalizeForms(converted[i]) != NormalizeForms(zhLines[i]))
                    error(zhWhere[i], "not Taiwan Traditional Chinese: \"" + zhLines[i] + "\" would read \"" +
                                          converted[i] + "\"");
        }
    }
    std::printf("strict check: %d errors\n", errors);
    return errors;
}

}  // namespace lexi
