#pragma once
// Tables of rows in an SQLite database, for game features that keep more than the key-value
// store can hold. Parameters are always bound, never spliced into the text; a write is a list
// of statements run in one transaction, so it lands whole or not at all, and it is durable
// (synchronous=FULL) when Write returns. A store that cannot use its file, or whose file stops
// taking writes, goes on in memory with what it held, for this run only, and says so once.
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

    bool persistent() const { return onFile; }
    const std::string& path() const { return filePath; }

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
    bool TryWrite(const std::vector<SqlStep>& steps, std::string& error);

    std::string filePath;
    std::vector<std::string> schemaSteps;
    bool onFile = false;
    Db db;
    std::map<std::string, Stmt> statements;  // prepared once per text
};

}  // namespace lexi
