#include "platform/Prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "platform/Log.h"

namespace lexi {

namespace {

int ToInt(const PrefEntry& e) { return e.isFloat ? 0 : static_cast<int>(e.value); }
float ToFloat(const PrefEntry& e) { return e.isFloat ? static_cast<float>(e.value) : 0.0f; }

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int','float')), value NOT NULL)";

}  // namespace

// ---- MemoryPrefs

int MemoryPrefs::GetInt(const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? 0 : ToInt(it->second);
}

float MemoryPrefs::GetFloat(const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? 0.0f : ToFloat(it->second);
}

void MemoryPrefs::SetInt(const std::string& key, int value) { values[key] = {key, false, static_cast<double>(value)}; }
void MemoryPrefs::SetFloat(const std::string& key, float value) { values[key] = {key, true, value}; }

std::vector<PrefEntry> MemoryPrefs::All() {
    std::vector<PrefEntry> out;
    for (auto& [k, v] : values) out.push_back(v);
    return out;
}

// ---- SqlitePrefs

SqlitePrefs::SqlitePrefs(const std::string& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    dbPath = dataDir + "/prefs.sqlite3";
    OpenResult r = Open();
    if (r == OpenResult::Damaged) {
        MoveAside("is damaged or not a database");
        r = Open();
    }
    if (r == OpenResult::Busy) {
        // Never move a sound file aside because someone else holds it.
        LogLine("Settings database " + dbPath + " is locked by another program; settings and records are kept for "
                "this run only");
    } else if (r != OpenResult::Ok) {
        LogLine("Settings database " + dbPath + " cannot be opened or created; settings and records are kept for "
                "this run only");
    }
}

SqlitePrefs::~SqlitePrefs() { Close(); }

void SqlitePrefs::Close() {
    if (readStmt) sqlite3_finalize(readStmt);
    if (writeStmt) sqlite3_finalize(writeStmt);
    if (db) sqlite3_close(db);
    readStmt = writeStmt = nullptr;
    db = nullptr;
}

SqlitePrefs::OpenResult SqlitePrefs::Open() {
    Close();
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Close();
        return OpenResult::Unavailable;
    }
    // Another process holding a lock delays us briefly instead of failing at once.
    sqlite3_busy_timeout(db, 1500);
    auto verdict = [](int rc) {
        int base = rc & 0xff;
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED) return OpenResult::Busy;
        if (base == SQLITE_NOTADB || base == SQLITE_CORRUPT) return OpenResult::Damaged;
        return OpenResult::Unavailable;
    };
    int rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    sqlite3_stmt* check = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            std::string res = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            rc = res == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
        }
    }
    if (check) sqlite3_finalize(check);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // A read-only file still serves its stored values; the schema already exists there.
    if ((rc & 0xff) == SQLITE_READONLY) rc = SQLITE_OK;
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v2(db, "SELECT type, value FROM prefs WHERE key = ?1", -1, &readStmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)", -1,
                                    &writeStmt, nullptr);
    }
    if (rc == SQLITE_OK) return OpenResult::Ok;
    OpenResult r = verdict(rc);
    // A table of the wrong shape is as good as a damaged file.
    if (r == OpenResult::Unavailable && (rc & 0xff) == SQLITE_ERROR) r = OpenResult::Damaged;
    Close();
    return r;
}

void SqlitePrefs::MoveAside(const std::string& reason) {
    std::error_code ec;
    if (!std::filesystem::exists(dbPath, ec)) return;
    std::string aside = dbPath + ".damaged-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::filesystem::rename(dbPath, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::filesystem::remove(dbPath + suffix, ec);
    LogLine("Settings database " + dbPath + " " + reason + "; moved aside to " + aside + " and started fresh");
}

bool SqlitePrefs::Read(const std::string& key, PrefEntry& out) {
    if (!db) return false;
    sqlite3_reset(readStmt);
    sqlite3_bind_text(readStmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(readStmt);
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) LogLine("Settings read failed for key " + key + ": " + sqlite3_errmsg(db));
        return false;
    }
    const unsigned char* typeText = sqlite3_column_text(readStmt, 0);
    std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    out.key = key;
    out.isFloat = type == "float";
    out.value = sqlite3_column_double(readStmt, 1);
    if (!std::isfinite(out.value)) out.value = 0;
    sqlite3_reset(readStmt);
    return true;
}

void SqlitePrefs::Write(const std::string& key, bool isFloat, double value) {
    if (!db) {
        if (isFloat) fallback.SetFloat(key, static_cast<float>(value));
        else fallback.SetInt(key, static_cast<int>(value));
        return;
    }
    sqlite3_reset(writeStmt);
    sqlite3_bind_text(writeStmt, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(writeStmt, 2, isFloat ? "float" : "int", -1, SQLITE_STATIC);
    if (isFloat) sqlite3_bind_double(writeStmt, 3, value);
    else sqlite3_bind_int64(writeStmt, 3, static_cast<sqlite3_int64>(value));
    // Autocommit: the row is durable when step returns.
    int rc = sqlite3_step(writeStmt);
    sqlite3_reset(writeStmt);
    if (rc != SQLITE_DONE) {
        LogLine("Settings write failed for key " + key + ": " + sqlite3_errmsg(db) + "; kept for this run only");
        if (isFloat) fallback.SetFloat(key, static_cast<float>(value));
        else fallback.SetInt(key, static_cast<int>(value));
    }
}

int SqlitePrefs::GetInt(const std::string& key) {
    if (fallback.HasKey(key)) return fallback.GetInt(key);
    PrefEntry e;
    if (!Read(key, e)) return 0;
    if (e.isFloat) return 0;
    if (e.value > 2147483647.0 || e.value < -2147483648.0) return 0;
    return static_cast<int>(e.value);
}

float SqlitePrefs::GetFloat(const std::string& key) {
    if (fallback.HasKey(key)) return fallback.GetFloat(key);
    PrefEntry e;
    return Read(key, e) ? ToFloat(e) : 0.0f;
}

void SqlitePrefs::SetInt(const std::string& key, int value) { Write(key, false, value); }
void SqlitePrefs::SetFloat(const std::string& key, float value) { Write(key, true, value); }

bool SqlitePrefs::HasKey(const std::string& key) {
    PrefEntry e;
    return fallback.HasKey(key) || Read(key, e);
}

std::vector<PrefEntry> SqlitePrefs::All() {
    std::map<std::string, PrefEntry> out;
    if (db) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                PrefEntry e;
                const unsigned char* k = sqlite3_column_text(st, 0);
                const unsigned char* t = sqlite3_column_text(st, 1);
                if (!k) continue;
                e.key = reinterpret_cast<const char*>(k);
                e.isFloat = t && std::string(reinterpret_cast<const char*>(t)) == "float";
                e.value = sqlite3_column_double(st, 2);
                out[e.key] = e;
            }
        }
        if (st) sqlite3_finalize(st);
    }
    for (auto& e : fallback.All()) out[e.key] = e;
    std::vector<PrefEntry> list;
    for (auto& [k, v] : out) list.push_back(v);
    return list;
}

}  // namespace lexi
