/*
 * Keeps the deck, the learned words and the play history in SQL tables, and turns a finished set
 * into changes to them. RecordSet reads each word's card, lets AnswerWord decide where it goes,
 * and collects the resulting statements for a single write at the end. The readers share one
 * column list, one row reader and one list filter, so these must change together. Days are numbers
 * in the code and ISO dates in the tables, where comparing the text also compares the days.
 */
#include "learn/LearnStore.h"

#include <map>
#include <utility>

#include "platform/Calendar.h"
#include "platform/Log.h"
#include "platform/TableStore.h"

namespace lexi {

namespace {

// Each statement is IF NOT EXISTS, so the list can be run on a database that already has the
// tables. For the same reason an edited column or CHECK does not reach a table that exists. The
// box range 1 to 5 has to agree with kReviewBoxes.
const std::vector<std::string>& Schema() {
    static const std::vector<std::string> schema = {
        "CREATE TABLE IF NOT EXISTS review_words(list INTEGER NOT NULL, record INTEGER NOT NULL,"
        " box INTEGER NOT NULL CHECK (box BETWEEN 1 AND 5), due TEXT NOT NULL,"
        " times_right INTEGER NOT NULL DEFAULT 0, times_wrong INTEGER NOT NULL DEFAULT 0,"
        " last_seen TEXT NOT NULL, PRIMARY KEY (list, record))",
        "CREATE INDEX IF NOT EXISTS review_words_by_due ON review_words(due, list, record)",
        "CREATE TABLE IF NOT EXISTS learned_words(list INTEGER NOT NULL, record INTEGER NOT NULL,"
        " learned_on TEXT NOT NULL, PRIMARY KEY (list, record))",
        "CREATE TABLE IF NOT EXISTS play_history(id INTEGER PRIMARY KEY, played_on TEXT NOT NULL,"
        " list INTEGER NOT NULL, kind TEXT NOT NULL CHECK (kind IN ('lesson','random','review')),"
        " lesson INTEGER, passed INTEGER NOT NULL CHECK (passed IN (0,1)), seconds REAL NOT NULL)",
        "CREATE INDEX IF NOT EXISTS play_history_by_day ON play_history(played_on, list)",
    };
    return schema;
}

// ReadDeckRow picks its fields by position in this list, and ReadDeckRows expects exactly seven of
// them.
constexpr const char* kDeckColumns = "list, record, box, due, times_right, times_wrong, last_seen";

// A deck row as read back; a date that does not parse reads as day 0 (long due).
DeckWord ReadDeckRow(const SqlRow& row) {
    DeckWord w;
    w.list = static_cast<int>(SqlInt(row[0]));
    w.record = static_cast<int>(SqlInt(row[1]));
    w.box = static_cast<int>(SqlInt(row[2]));
    if (!ParseIsoDate(SqlText(row[3]), w.due)) w.due = 0;
    w.timesRight = static_cast<int>(SqlInt(row[4]));
    w.timesWrong = static_cast<int>(SqlInt(row[5]));
    if (!ParseIsoDate(SqlText(row[6]), w.lastSeen)) w.lastSeen = 0;
    return w;
}

std::vector<DeckWord> ReadDeckRows(const std::vector<SqlRow>& rows) {
    std::vector<DeckWord> out;
    for (const SqlRow& r : rows)
        if (r.size() == 7) out.push_back(ReadDeckRow(r));
    return out;
}

// "list = ?" for one list, nothing for all; the bound values follow.
std::string ListFilter(int list, std::vector<SqlValue>& params, const char* joiner = " AND ") {
    if (list < 0) return "";
    params.emplace_back(static_cast<long long>(list));
    // The placeholder's number is the value's place in params, so values used earlier in the
    // statement must already be there. With today's date bound first, list 2 gives " AND list =
    // ?2".
    return std::string(joiner) + "list = ?" + std::to_string(params.size());
}

}  // namespace

// These names are stored in play_history, whose CHECK accepts just these three; a new kind needs
// both places changed.
const char* SetKindName(SetKind kind) {
    switch (kind) {
    case SetKind::Lesson: return "lesson";
    case SetKind::Random: return "random";
    case SetKind::Review: return "review";
    }
    return "lesson";
}

LearnStore::LearnStore(const std::string& path) : store(std::make_unique<TableStore>(path, Schema())) {}
// Defined here because the header only forward-declares TableStore, and unique_ptr needs the
// complete type to delete it.
LearnStore::~LearnStore() = default;

bool LearnStore::Persistent() const { return store->Persistent(); }

std::optional<DeckWord> LearnStore::Find(int list, int record) {
    auto rows = store->Query(
        std::string("SELECT ") + kDeckColumns + " FROM review_words WHERE list = ?1 AND record = ?2",
        {static_cast<long long>(list), static_cast<long long>(record)});
    auto words = ReadDeckRows(rows);
    // (list, record) is the primary key, so there is at most one row to return.
    if (words.empty()) return std::nullopt;
    return words.front();
}

bool LearnStore::RecordSet(const SetOutcome& outcome, int today) {
    std::vector<SqlStep> steps;
    // A set may name a word twice (a tiny list); each answer sees what the one before made of it.
    std::map<int, std::optional<DeckWord>> seen;
    for (const SetAnswer& a : outcome.answers) {
        // The table is asked only for a word's first answer in the set. Later ones must use the
        // map, as the earlier changes are still waiting in steps. A new word missed and then
        // answered right goes to box 1, due tomorrow, and the second answer only raises timesRight
        // to 1.
        auto it = seen.find(a.record);
        std::optional<DeckWord> card = it != seen.end() ? it->second : Find(outcome.list, a.record);
        AnswerResult r = AnswerWord(card, outcome.list, a.record, a.right, today);
        const SqlValue list = static_cast<long long>(outcome.list), record = static_cast<long long>(a.record);
        switch (r.place) {
        case DeckPlace::Absent:
            // Right, and not in the deck: nothing to write, and a row in learned_words stays as it
            // is.
            break;
        case DeckPlace::InDeck:
            // The whole row is replaced by its primary key, so a second answer to the same word
            // simply overwrites the first one's row.
            steps.push_back({"INSERT OR REPLACE INTO review_words(list, record, box, due, times_right, times_wrong,"
                             " last_seen) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                             {list, record, static_cast<long long>(r.word.box), IsoDate(r.word.due),
                              static_cast<long long>(r.word.timesRight), static_cast<long long>(r.word.timesWrong),
                              IsoDate(r.word.lastSeen)}});
            // Missed again: a learned word is back in review until it is learned anew.
            steps.push_back({"DELETE FROM learned_words WHERE list = ?1 AND record = ?2", {list, record}});
            break;
        case DeckPlace::Learned:
            // The word moves from one table to the other; both steps are needed, or it would be in
            // review and learned at once.
            steps.push_back({"DELETE FROM review_words WHERE list = ?1 AND record = ?2", {list, record}});
            steps.push_back({"INSERT OR REPLACE INTO learned_words(list, record, learned_on) VALUES (?1, ?2, ?3)",
                             {list, record, IsoDate(today)}});
            break;
        }
        // A learned word is remembered as having no card, so a miss later in the same set starts
        // it again in box 1.
        seen[a.record] = r.place == DeckPlace::InDeck ? std::optional<DeckWord>(r.word) : std::nullopt;
    }
    SqlStep history{"INSERT INTO play_history(played_on, list, kind, lesson, passed, seconds)"
                    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                    {IsoDate(today), static_cast<long long>(outcome.list), std::string(SetKindName(outcome.kind)),
                     std::monostate{}, static_cast<long long>(outcome.passed ? 1 : 0),
                     static_cast<double>(outcome.seconds)}};
    // Only a lesson set has a lesson; the others leave it NULL.
    if (outcome.kind == SetKind::Lesson) history.params[3] = static_cast<long long>(outcome.lesson);
    steps.push_back(std::move(history));
    // The deck changes and the history row go to the store together, and the caller gets its
    // verdict on the whole set.
    return store->Write(steps);
}

std::vector<DeckWord> LearnStore::Due(int today, int list, int limit) {
    std::vector<SqlValue> params{IsoDate(today)};
    // The limit is appended after the filter, so its number depends on it: ?3 for one list, ?2 for
    // every list.
    std::string filter = ListFilter(list, params);
    params.emplace_back(static_cast<long long>(limit));
    return ReadDeckRows(store->Query(std::string("SELECT ") + kDeckColumns + " FROM review_words WHERE due <= ?1" +
                                         filter + " ORDER BY due, list, record LIMIT ?" +
                                         std::to_string(params.size()),
                                     params));
}

int LearnStore::DeckSize(int list) {
    std::vector<SqlValue> params;
    auto rows = store->Query("SELECT COUNT(*) FROM review_words" + ListFilter(list, params, " WHERE "), params);
    // COUNT(*) yields one row even for an empty table, so no row at all means the query gave no
    // answer; that reads as 0.
    return rows.empty() ? 0 : static_cast<int>(SqlInt(rows[0][0]));
}

int LearnStore::DueCount(int today, int list) {
    std::vector<SqlValue> params{IsoDate(today)};
    auto rows = store->Query("SELECT COUNT(*) FROM review_words WHERE due <= ?1" + ListFilter(list, params), params);
    return rows.empty() ? 0 : static_cast<int>(SqlInt(rows[0][0]));
}

std::vector<DeckWord> LearnStore::Deck(int list) {
    std::vector<SqlValue> params;
    return ReadDeckRows(store->Query(std::string("SELECT ") + kDeckColumns + " FROM review_words" +
                                         ListFilter(list, params, " WHERE ") + " ORDER BY due, list, record",
                                     params));
}

std::vector<int> LearnStore::LearnedRecords(int list) {
    std::vector<int> out;
    // Takes one list only: a negative number is bound as it is and does not mean every list here.
    for (const SqlRow& r : store->Query("SELECT record FROM learned_words WHERE list = ?1 ORDER BY record",
                                        {static_cast<long long>(list)}))
        out.push_back(static_cast<int>(SqlInt(r[0])));
    return out;
}

std::vector<DayCount> LearnStore::SetsPerDay(int list, int from, int to) {
    // Both ends are included by BETWEEN. GROUP BY makes rows only for days that have sets, so
    // callers must expect gaps between the days.
    std::vector<SqlValue> params{IsoDate(from), IsoDate(to)};
    std::string filter = ListFilter(list, params);
    std::vector<DayCount> out;
    const std::string sql = "SELECT played_on, COUNT(*) FROM play_history WHERE played_on BETWEEN ?1 AND ?2" +
                            filter + " GROUP BY played_on ORDER BY played_on";
    for (const SqlRow& r : store->Query(sql, params)) {
        DayCount c;
        // A date that does not parse is skipped; as day 0 it would add a false day to the chart's
        // figures.
        if (!ParseIsoDate(SqlText(r[0]), c.day)) continue;
        c.sets = static_cast<int>(SqlInt(r[1]));
        out.push_back(c);
    }
    return out;
}

int LearnStore::HistorySize() {
    auto rows = store->Query("SELECT COUNT(*) FROM play_history");
    return rows.empty() ? 0 : static_cast<int>(SqlInt(rows[0][0]));
}

void LearnStore::Forget(int list, int record) {
    LogLine("Review deck: word " + std::to_string(record) + " of list " + std::to_string(list) +
            " is not in the list; it leaves the deck");
    // Only the review card goes; learned_words and play_history are not touched.
    store->Write({{"DELETE FROM review_words WHERE list = ?1 AND record = ?2",
                   {static_cast<long long>(list), static_cast<long long>(record)}}});
}

}  // namespace lexi
