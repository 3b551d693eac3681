#pragma once
// The learning features' own tables, beside the game's settings and records (which they never
// touch): the review deck, the words that left it learned, and the history of played sets.
//
//   review_words(list, record, box, due, times_right, times_wrong, last_seen)
//   learned_words(list, record, learned_on)
//   play_history(id, played_on, list, kind, lesson, passed, seconds)
//
// Dates are "YYYY-MM-DD"; list is the difficulty (0 Easy ... 3 Common) and record the word's
// position in that list, as the game's word choice numbers it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "learn/Leitner.h"

namespace lexi {

class TableStore;

// How a set was chosen.
enum class SetKind { Lesson, Random, Review };

// One answered word of a set: right or wrong in the test (a test never shown counts as wrong).
struct SetAnswer {
    int record = 0;
    bool right = false;
};

// The end of one played set: its answers and the history row, written in one transaction.
struct SetOutcome {
    int list = 0;
    SetKind kind = SetKind::Lesson;
    int lesson = -1;  // lesson index of a lesson set
    bool passed = false;
    float seconds = 0;
    std::vector<SetAnswer> answers;
};

// Sets played on one day, for the progress chart.
struct DayCount {
    int day = 0;
    int sets = 0;
};

class LearnStore {
public:
    // The tables in the database file at path (the settings file), or in memory for an empty path.
    explicit LearnStore(const std::string& path);
    ~LearnStore();

    // Applies each answer to the deck (Leitner rules) and appends the history row.
    bool RecordSet(const SetOutcome& outcome, int today);

    std::optional<DeckWord> Find(int list, int record);
    // The words due on `today` or before, oldest due first; list < 0 means every list.
    std::vector<DeckWord> Due(int today, int list, int limit);
    // Words in the deck, and of them those due; list < 0 means every list.
    int DeckSize(int list = -1);
    int DueCount(int today, int list = -1);
    std::vector<DeckWord> Deck(int list);
    std::vector<int> LearnedRecords(int list);
    // Sets played per day from `from` to `to` (days with none left out); list < 0 for all.
    std::vector<DayCount> SetsPerDay(int list, int from, int to);
    // Rows of the play history, every list.
    int HistorySize();
    // Drops a word the deck holds but its list no longer has.
    void Forget(int list, int record);

    bool Persistent() const;
    TableStore& Tables() { return *store; }

private:
    std::unique_ptr<TableStore> store;
};

const char* SetKindName(SetKind kind);

}  // namespace lexi
