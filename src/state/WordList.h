#pragma once
// Word list files and the choice of a set's words. A list is cut at "+" into pieces, cleaned
// of braces and line breaks, and every piece with exactly eight double quotes is a record:
// word, example, Chinese word, Chinese example.
#include <string>
#include <vector>

#include "state/SharedState.h"

namespace lexi {

class Engine;

struct WordRecord {
    std::string word, example, zhWord, zhExample;
};

// Resource names of the lists by difficulty; any other difficulty reads the Easy list.
std::string WordListResource(int selDiff);

// Format steps 1 and 2: the cleaned pieces of a list text.
std::vector<std::string> CutWordListPieces(const std::string& text);
// Steps 3 to 6: the records of the pieces in file order; the "ERROR  " lines of malformed pieces
// are logged.
std::vector<WordRecord> ParseWordPieces(const std::vector<std::string>& pieces);
std::vector<WordRecord> ParseWordList(const std::string& text);

// Reads the list of the current difficulty into pieces; returns the number of pieces.
int LoadLevelData(Engine& engine, std::vector<std::string>& strsm);
// Reads the list into MenuScript's buffers (cleared first); returns the number of records.
int LoadLevelDataToBuffer(Engine& engine, std::vector<std::string>& strsm);

// Chooses the set's three records when a set begins (ExamRunIndex 0); false when the list
// holds no record to choose.
bool AddNewExam(Engine& engine);

// The current word's texts, copied from entry ExamRunIndex of the set.
struct CurrentWord {
    std::string ExamExampleString, ExamZhString, ExamZhExampleString;
};
void GetExamLevel(Engine& engine, CurrentWord& out);

// The word-list check over parallel arrays of count records; writes its lines to the log and
// returns how many breaches it found.
int CheckExamStuff(const std::vector<std::string>& words, const std::vector<std::string>& examples,
                   const std::vector<std::string>& zhWords, const std::vector<std::string>& zhExamples, int count);
int CheckAllExamStuff(Engine& engine);

// Where word stands in text, taken literally and matched without case (ASCII): the byte offsets
// of its occurrences, first to last, none overlapping. An empty word stands nowhere, so no
// example holds it (the final test cannot ask it).
std::vector<size_t> FindWord(const std::string& text, const std::string& word);

}  // namespace lexi
