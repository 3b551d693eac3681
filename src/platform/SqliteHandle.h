#pragma once
// Owning handles of SQLite connections and statements: each closes itself, so no path out of a
// function can leak one or close it twice.
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace lexi {

struct SqliteClose {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalize {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteDb = std::unique_ptr<sqlite3, SqliteClose>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalize>;

// Opens path with SQLite's flags; null (and the handle closed) when it cannot.
SqliteDb OpenSqlite(const std::string& path, int flags);
// Prepares sql on db; null when it does not compile.
SqliteStatement PrepareSqlite(sqlite3* db, const char* sql);

}  // namespace lexi
