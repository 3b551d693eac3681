#pragma once
// Tables of rows in an SQLite database, for game features that keep more than the key-value
// store can hold. Parameters are always bound, never spliced into the text; a write is a list
// of statements run in one transaction, so it lands whole or not at all, and it is durable
// (synchronous=FULL) when Write returns. A store whose file refuses a read answers what the same
// read last gave; a write the file refuses (another program's lock, a full disk) is kept, whole,
// and written in order as soon as the file takes writes again (reads show it from then on).
// No call waits for another program. A file that cannot be opened at all serves this run only.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lexi {

// NULL, INTEGER, REAL or TEXT.
using SqlValue = std::variant<std::monostate, long long, double, std::string>;
using SqlRow = std::vector<SqlValue>;

struct SqlStep {
    std::string sql;
    std::vector<SqlValue> params;
};

// A column read as what the caller expects; NULL and the other types read as 0 or "".
long long SqlInt(const SqlValue& v);
double SqlReal(const SqlValue& v);
std::string SqlText(const SqlValue& v);

class TableStore {
public:
    // The database file at path, created if missing, with the schema statements run on it
    // (CREATE ... IF NOT EXISTS, so an older file gains the tables it lacks). An empty path
    // makes a private database in memory (tests).
    TableStore(const std::string& path, const std::vector<std::string>& schema);
    ~TableStore();
    TableStore(const TableStore&) = delete;
    TableStore& operator=(const TableStore&) = delete;

    // Rows of a query; none (and one log line) when it fails.
    std::vector<SqlRow> Query(const std::string& sql, const std::vector<SqlValue>& params = {});
    // Every step or none; false (and one log line) when it could not be written.
    bool Write(const std::vector<SqlStep>& steps);

    bool Persistent() const { return onFile; }
    const std::string& Path() const { return filePath; }
    // Called after each write that reached the file, before Write returns (a host whose files
    // live in a folder it must copy out, as the browser's, copies it then).
    void SetWrittenHook(std::function<void()> hook) { written = std::move(hook); }

private:
    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* st) const;
    };
    using Db = std::unique_ptr<sqlite3, CloseDb>;
    using Stmt = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

    bool OpenFile();
    bool OpenMemory();
    bool RunSchema();
    // Moves what the file holds into a database in memory and goes on there.
    void FallBackToMemory(const std::string& why);
    sqlite3_stmt* Prepared(const std::string& sql);
    bool Bind(sqlite3_stmt* st, const std::vector<SqlValue>& params);
    bool TryWrite(const std::vector<SqlStep>& steps, std::string& error, int& rc);
    static std::string QueryKey(const std::string& sql, const std::vector<SqlValue>& params);
    bool Resting() const;
    void NoteRefusal();
    // Writes the kept writes in order; false while the file still refuses them.
    bool FlushPending();
    // Whether a failed write is kept for later (the file refused it) rather than wrong in itself.
    static bool Kept(int rc);

    std::string filePath;
    std::vector<std::string> schemaSteps;
    bool onFile = false;
    Db db;
    std::map<std::string, Stmt> statements;  // prepared once per text
    std::map<std::string, std::vector<SqlRow>> lastRows;  // each query's last answer from the file
    std::chrono::steady_clock::time_point restUntil{};
    bool refusalLogged = false;
    std::vector<std::vector<SqlStep>> pending;  // writes the file refused, oldest first
    bool onFileOpening = false;
    std::function<void()> written;
};

}  // namespace lexi
