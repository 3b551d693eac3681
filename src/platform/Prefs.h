#pragma once
// The persistent key-value store of integers and floats. A key never written reads 0, and so
// does a key stored with the other type. Every write is committed before the call returns.
#include <map>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lexi {

struct PrefEntry {
    std::string key;
    bool isFloat = false;
    double value = 0;
};

class Prefs {
public:
    virtual ~Prefs() = default;
    virtual int GetInt(const std::string& key) = 0;
    virtual float GetFloat(const std::string& key) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual bool HasKey(const std::string& key) = 0;
    virtual std::vector<PrefEntry> All() = 0;
};

// For tests and for a game whose data folder cannot be used.
class MemoryPrefs : public Prefs {
public:
    int GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    std::vector<PrefEntry> All() override;

private:
    std::map<std::string, PrefEntry> values;
};

// prefs.sqlite3 in the data folder. A file that is not a sound database is moved aside as
// prefs.sqlite3.damaged-<time> and a fresh one is made. If the folder cannot hold a database
// at all, the values live in memory for this run (one log line says so).
class SqlitePrefs : public Prefs {
public:
    explicit SqlitePrefs(const std::string& dataDir);
    ~SqlitePrefs() override;

    int GetInt(const std::string& key) override;
    float GetFloat(const std::string& key) override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    bool HasKey(const std::string& key) override;
    std::vector<PrefEntry> All() override;

    bool persistent() const { return db != nullptr; }
    const std::string& path() const { return dbPath; }

private:
    enum class OpenResult { Ok, Damaged, Busy, Unavailable };
    OpenResult Open();
    bool Read(const std::string& key, PrefEntry& out);
    void Write(const std::string& key, bool isFloat, double value);
    void MoveAside(const std::string& reason);
    void Close();

    std::string dbPath;
    sqlite3* db = nullptr;
    sqlite3_stmt* readStmt = nullptr;
    sqlite3_stmt* writeStmt = nullptr;
    MemoryPrefs fallback;
};

}  // namespace lexi
