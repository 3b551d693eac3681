#pragma once
// Pieces of the store tests: a temporary data folder, the file's rows as another program reads
// them, and another program's lock on the file.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace lexi::test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        static int serial = 0;
        path = std::filesystem::temp_directory_path() /
               ("lexi-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path db() const { return path / "prefs.sqlite3"; }
};

// Every row of the file's prefs table, read by a connection of its own; "integrity" holds what
// SQLite's integrity check says of the file. The connection may write, so a journal a killed
// writer left behind is rolled back first, as the next game start would.
struct FileView {
    std::map<std::string, double> rows;
    std::string integrity;
};
inline FileView ReadFile(const std::filesystem::path& db) {
    FileView view;
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(db.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            view.integrity = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        if (sqlite3_prepare_v2(raw, "SELECT key, value FROM prefs", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                view.rows[reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_double(st, 1);
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return view;
}

// Another program holding an exclusive lock on the file until Release.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& db) {
        EXPECT_EQ(sqlite3_open(db.c_str(), &other), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~FileLock() { Release(); }
    void Release() {
        if (!other) return;
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        other = nullptr;
    }
    // Writes a row through the lock holder, as another game would.
    void Exec(const std::string& sql) { sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* other = nullptr;
};

inline void ExecOn(const std::filesystem::path& db, const std::string& sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &raw), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(raw, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(raw);
}

}  // namespace lexi::test
