// lexitiles --check-words [--strict] FILE...: the game's own reading of word lists, with its
// log lines printed, and (strict) the authoring rules of the shipped lists.
#include <cstdio>

#include "platform/Log.h"
#include "platform/RegularFile.h"
#include "platform/Utf8.h"
#include "state/SharedState.h"
#include "state/WordList.h"
#include "tools/StrictWordCheck.h"
#include "tools_entry.h"

namespace lexi {

// Returns 2 when no file is named, 1 when there was at least one problem and 0 otherwise. The
// count itself is not returned, so two problems cannot be mistaken for the usage error.
int RunWordCheck(const std::vector<std::string>& args) {
    bool strict = false;
    std::vector<std::string> files;
    for (auto& a : args) {
        if (a == "--strict") strict = true;
        else files.push_back(a);
    }
    if (files.empty()) {
        std::fputs("usage: lexitiles --check-words [--strict] FILE...\n", stderr);
        return 2;
    }
    Log& log = Log::Get();
    log.SetEcho(false);
    int total = 0;
    std::vector<std::pair<std::string, std::vector<WordRecord>>> lists;
    for (auto& path : files) {
        // Lines left from the previous file would otherwise be counted as problems of this one.
        log.ClearCaptured();
        std::string text, why;
        if (!ReadRegularFile(path, text, why)) {
            std::printf("%s: %s\n", path.c_str(), why.c_str());
            // An unreadable file counts as one problem and never reaches the strict check.
            ++total;
            continue;
        }
        auto records = ParseWordList(text);
        // Taken before this function logs lines of its own; those are counted by hand below, so
        // none is counted twice.
        int problems = static_cast<int>(log.Captured().size());
        for (size_t i = 0; i < records.size(); ++i)
            if (!IsValidUtf8(records[i].zhWord) || !IsValidUtf8(records[i].zhExample)) {
                log.Line(path + ":" + std::to_string(i + 1) + ": a Chinese field is not valid UTF-8");
                ++problems;
            }
        // Records past the limit add one problem together and are not passed to CheckExamStuff.
        size_t kept = std::min<size_t>(records.size(), kBufferExamSize);
        if (records.size() > kBufferExamSize) {
            log.Line("Word list " + path + " holds " + std::to_string(records.size()) + " records; only the first " +
                     std::to_string(kBufferExamSize) + " are used");
            ++problems;
        }
        // Parallel vectors: the same index in all four belongs to the same record.
        std::vector<std::string> w, ex, zw, zex;
        for (size_t i = 0; i < kept; ++i) {
            w.push_back(records[i].word);
            ex.push_back(records[i].example);
            zw.push_back(records[i].zhWord);
            zex.push_back(records[i].zhExample);
        }
        problems += CheckExamStuff(w, ex, zw, zex, static_cast<int>(kept));
        for (auto& line : log.TakeCaptured()) std::printf("%s\n", line.c_str());
        std::printf("%s: %zu records, %d problems\n", path.c_str(), records.size(), problems);
        total += problems;
        // The move empties records, so it comes after the summary line that prints their number.
        // The full list is handed over, not just the kept part, so the strict size check sees the
        // true count.
        lists.emplace_back(path, std::move(records));
    }
    // Runs once after all files are read, since duplicates are searched across lists.
    if (strict) total += StrictWordCheck(lists);
    return total ? 1 : 0;
}

}  // namespace lexi
