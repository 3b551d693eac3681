#include "platform/TableStore.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/Log.h"

namespace lexi {

namespace {

// Another connection of this game (the settings store) may hold the file's lock for a moment;
// another program may hold it for long, and a step must never wait for that.
constexpr int kBusyWaitMs = 10;
// After the file refused, it is left alone this long before it is tried again.
constexpr auto kRest = std::chrono::seconds(1);

bool Refused(int rc) { return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED; }


// Resets a statement when the caller is done with it, so it holds no lock on the file.
struct ResetOnExit {
    sqlite3_stmt* st;
    ~ResetOnExit() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

}  // namespace

long long SqlInt(const SqlValue& v) {
    if (auto* i = std::get_if<long long>(&v)) return *i;
    if (auto* d = std::get_if<double>(&v)) return static_cast<long long>(*d);
    return 0;
}

double SqlReal(const SqlValue& v) {
    if (auto* d = std::get_if<double>(&v)) return *d;
    if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
    return 0;
}

std::string SqlText(const SqlValue& v) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return {};
}

void TableStore::CloseDb::operator()(sqlite3* d) const { sqlite3_close(d); }
void TableStore::FinalizeStmt::operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }

TableStore::TableStore(const std::string& path, const std::vector<std::string>& schema)
    : filePath(path), schemaSteps(schema) {
    if (filePath.empty()) {
        OpenMemory();
        return;
    }
    onFileOpening = true;
    const bool opened = OpenFile() && RunSchema();
    onFileOpening = false;
    if (opened) {
        onFile = true;
        return;
    }
    FallBackToMemory(db ? sqlite3_errmsg(db.get()) : "it cannot be opened");
}

TableStore::~TableStore() {
    restUntil = {};
    if (onFile && !FlushPending())
        LogLine("Tables of " + filePath + ": " + std::to_string(pending.size()) +
                " writes the file refused to the end are lost");
    statements.clear();  // statements go before their database
}

bool TableStore::OpenFile() {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(filePath.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    if (rc != SQLITE_OK) return false;
    sqlite3_busy_timeout(db.get(), kBusyWaitMs);
    return sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool TableStore::OpenMemory() {
    statements.clear();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db.reset(raw);
    onFile = false;
    return rc == SQLITE_OK && RunSchema();
}

bool TableStore::RunSchema() {
    std::vector<SqlStep> steps;
    for (const std::string& s : schemaSteps) steps.push_back({s, {}});
    std::string error;
    int rc = SQLITE_OK;
    if (TryWrite(steps, error, rc)) return true;
    if (onFileOpening && Kept(rc)) {
        // Another program holds the file as the game starts: the tables are made once it lets go.
        NoteRefusal();
        pending.push_back(steps);
        return true;
    }
    LogLine("Tables of " + (filePath.empty() ? std::string("the store in memory") : filePath) +
            " cannot be made: " + error);
    return false;
}

void TableStore::FallBackToMemory(const std::string& why) {
    onFile = false;
    Db file = std::move(db);
    statements.clear();
    OpenMemory();
    // Whatever the file could still be read for comes along, so the run goes on where it was.
    if (file && db) {
        if (sqlite3_backup* copy = sqlite3_backup_init(db.get(), "main", file.get(), "main")) {
            sqlite3_backup_step(copy, -1);
            sqlite3_backup_finish(copy);
        }
        RunSchema();
    }
    LogLine("Tables of " + filePath + " are kept in memory for this run only: " + why);
}

sqlite3_stmt* TableStore::Prepared(const std::string& sql) {
    auto it = statements.find(sql);
    if (it != statements.end()) return it->second.get();
    sqlite3_stmt* raw = nullptr;
    if (!db || sqlite3_prepare_v2(db.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        if (raw) sqlite3_finalize(raw);
        return nullptr;
    }
    return statements.emplace(sql, Stmt(raw)).first->second.get();
}

bool TableStore::Bind(sqlite3_stmt* st, const std::vector<SqlValue>& params) {
    for (size_t i = 0; i < params.size(); ++i) {
        const int at = static_cast<int>(i + 1);
        int rc = SQLITE_OK;
        if (auto* n = std::get_if<long long>(&params[i])) rc = sqlite3_bind_int64(st, at, *n);
        else if (auto* d = std::get_if<double>(&params[i])) rc = sqlite3_bind_double(st, at, *d);
        else if (auto* s = std::get_if<std::string>(&params[i]))
            rc = sqlite3_bind_text(st, at, s->c_str(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
        else rc = sqlite3_bind_null(st, at);
        if (rc != SQLITE_OK) return false;
    }
    return true;
}

std::vector<SqlRow> TableStore::Query(const std::string& sql, const std::vector<SqlValue>& params) {
    if (onFile) FlushPending();
    // A refused read is never taken as "no rows": it answers what the same query last gave.
    const std::string key = QueryKey(sql, params);
    if (onFile && Resting()) return lastRows[key];
    std::vector<SqlRow> rows;
    sqlite3_stmt* st = Prepared(sql);
    if (!st) {
        LogLine("Store query failed: " + std::string(db ? sqlite3_errmsg(db.get()) : "no database") + " in " + sql);
        return rows;
    }
    ResetOnExit reset{st};
    if (!Bind(st, params)) return rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        SqlRow row;
        const int n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: row.emplace_back(static_cast<long long>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, c)); break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, c))));
                break;
            }
            default: row.emplace_back(std::monostate{}); break;
            }
        }
        rows.push_back(std::move(row));
    }
    if (Refused(rc)) {
        NoteRefusal();
        return lastRows[key];
    }
    if (rc != SQLITE_DONE) LogLine("Store query failed: " + std::string(sqlite3_errmsg(db.get())) + " in " + sql);
    else lastRows[key] = rows;
    return rows;
}

std::string TableStore::QueryKey(const std::string& sql, const std::vector<SqlValue>& params) {
    std::string key = sql;
    for (const SqlValue& v : params) {
        key += '\x1f';
        if (auto* n = std::get_if<long long>(&v)) key += std::to_string(*n);
        else if (auto* d = std::get_if<double>(&v)) key += std::to_string(*d);
        else if (auto* t = std::get_if<std::string>(&v)) key += *t;
    }
    return key;
}

bool TableStore::Resting() const { return std::chrono::steady_clock::now() < restUntil; }

void TableStore::NoteRefusal() {
    restUntil = std::chrono::steady_clock::now() + kRest;
    if (!refusalLogged) LogLine("Tables of " + filePath + ": the file is held by another program; going on without waiting");
    refusalLogged = true;
}

bool TableStore::FlushPending() {
    // Writes the file refused, in their order, each whole; stops at the first it refuses again.
    while (!pending.empty() && !Resting()) {
        std::string error;
        int rc = SQLITE_OK;
        if (!TryWrite(pending.front(), error, rc)) {
            if (Kept(rc)) {
                NoteRefusal();
                return false;
            }
            LogLine("Store write dropped after the file refused it: " + error);
        }
        pending.erase(pending.begin());
        if (pending.empty()) {
            refusalLogged = false;
            LogLine("Tables of " + filePath + ": the file takes writes again; every kept write is on it");
        }
    }
    return pending.empty();
}

bool TableStore::Kept(int rc) {
    const int primary = rc & 0xFF;
    return Refused(rc) || primary == SQLITE_FULL || primary == SQLITE_IOERR || primary == SQLITE_READONLY ||
           primary == SQLITE_CANTOPEN;
}

bool TableStore::TryWrite(const std::vector<SqlStep>& steps, std::string& error, int& rc) {
    rc = SQLITE_OK;
    if (!db) {
        error = "no database";
        rc = SQLITE_CANTOPEN;
        return false;
    }
    auto fail = [&](const std::string& what) {
        error = what + ": " + sqlite3_errmsg(db.get());
        rc = sqlite3_extended_errcode(db.get());
        if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock first, so no other connection can slip in between the steps.
    if (sqlite3_exec(db.get(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("BEGIN");
    for (const SqlStep& step : steps) {
        bool done = false;
        if (sqlite3_stmt* st = Prepared(step.sql)) {
            ResetOnExit reset{st};
            int rc = Bind(st, step.params) ? sqlite3_step(st) : SQLITE_MISUSE;
            while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            done = rc == SQLITE_DONE;
        }
        // The statement is reset by now, so the rollback finds nothing still running.
        if (!done) return fail(step.sql);
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) return fail("COMMIT");
    if (onFile && written) written();
    return true;
}

bool TableStore::Write(const std::vector<SqlStep>& steps) {
    std::string error;
    int rc = SQLITE_OK;
    if (!onFile) {
        if (TryWrite(steps, error, rc)) return true;
        LogLine("Store write failed in memory: " + error);
        return false;
    }
    // Kept writes go first, so writes reach the file in the order they were made.
    if (FlushPending() && TryWrite(steps, error, rc)) return true;
    if (!pending.empty() || Resting() || Kept(rc)) {
        // Another program's lock, a full disk: the write waits for the file, whole, in order;
        // nothing here waits for the file.
        if (pending.empty()) NoteRefusal();
        pending.push_back(steps);
        return true;
    }
    LogLine("Store write failed: " + error);
    return false;
}

}  // namespace lexi
