#pragma once
// The persistent key-value store of integers and floats. A key never written reads 0, and so
// does a key stored with the other type or with a value out of its type's range.
//
// Writes go through Update: one transaction over the keys it reads and writes, committed before
// the call returns whenever the file can be written. When it cannot (another program holds it,
// the disk is full), the update is kept, reads see it applied, and it is written later, in
// order, over whatever the file holds by then. A read the file refuses answers the last value
// the store knew for the key, never "no value".
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/SqliteHandle.h"

namespace lexi {

struct PrefEntry {
    std::string key;
    bool isFloat = false;
    double value = 0;
};

// The value an entry holds for the game: none for a missing entry, one of the other type, an
// int outside 32 bits or a float that is not finite.
std::optional<int> PrefInt(const std::optional<PrefEntry>& entry);
std::optional<float> PrefFloat(const std::optional<PrefEntry>& entry);

// The store as one update sees it: its reads see its own writes and those before it.
class PrefsTxn {
public:
    virtual ~PrefsTxn() = default;
    virtual std::optional<PrefEntry> Find(const std::string& key) const = 0;
    virtual void Put(const PrefEntry& entry) = 0;

    std::optional<int> FindInt(const std::string& key) const { return PrefInt(Find(key)); }
    std::optional<float> FindFloat(const std::string& key) const { return PrefFloat(Find(key)); }
    void PutInt(const std::string& key, int value) { Put({key, false, static_cast<double>(value)}); }
    void PutFloat(const std::string& key, float value) { Put({key, true, value}); }
};

// Reads what it merges with and writes the result. It may run more than once (over each read
// while it is kept, and once more when it is written), so it touches nothing but its txn.
using PrefsUpdate = std::function<void(PrefsTxn&)>;

class Prefs {
public:
    virtual ~Prefs() = default;

    virtual std::optional<PrefEntry> Find(const std::string& key) const = 0;
    // Every entry, by key.
    virtual std::vector<PrefEntry> All() const = 0;
    // True when the update is committed now; false when it is kept for later.
    virtual bool Update(PrefsUpdate update) = 0;
    // Writes what is kept, when the file can be used again; called every step.
    virtual void Retry() {}
    virtual size_t KeptUpdates() const { return 0; }

    int GetInt(const std::string& key) const { return PrefInt(Find(key)).value_or(0); }
    float GetFloat(const std::string& key) const { return PrefFloat(Find(key)).value_or(0.0f); }
    bool HasKey(const std::string& key) const { return Find(key).has_value(); }
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
};

// For tests and for a game whose data folder cannot be used.
class MemoryPrefs : public Prefs {
public:
    std::optional<PrefEntry> Find(const std::string& key) const override;
    std::vector<PrefEntry> All() const override;
    bool Update(PrefsUpdate update) override;

private:
    std::map<std::string, PrefEntry> values;
};

// prefs.sqlite3 in the data folder. A file that is not a sound database, or whose prefs table
// has another shape, has its readable rows salvaged, is moved aside under a name no other copy
// has, and a fresh file starts with the salvaged rows. A file another program holds is left
// alone and opened once it is free. If the folder cannot hold a database at all, the values
// live in memory for this run (one log line says so).
class SqlitePrefs : public Prefs {
public:
    // retrySeconds: how long the store leaves a file alone after it refused a read or a write;
    // with 0, until the next Retry.
    explicit SqlitePrefs(const std::string& dataDir, double retrySeconds = 1.0);
    // Makes one last, longer try to write what is kept.
    ~SqlitePrefs() override;

    std::optional<PrefEntry> Find(const std::string& key) const override;
    std::vector<PrefEntry> All() const override;
    bool Update(PrefsUpdate update) override;
    void Retry() override;
    size_t KeptUpdates() const override { return kept.size(); }

    // The file is open (it may still refuse reads and writes for a while).
    bool Persistent() const { return db != nullptr; }
    const std::string& Path() const { return dbPath; }

private:
    using Clock = std::chrono::steady_clock;
    enum class OpenResult { Ok, Damaged, Foreign, Busy, Unavailable };
    enum class Mode { File, WaitingForFile, MemoryOnly };
    struct Row {
        bool ok = false;  // false: the file refused the read
        std::optional<PrefEntry> entry;
    };
    class FileTxn;

    void Connect();
    OpenResult Open();
    void CloseFile();
    // The folder holds no file: everything, kept updates first, lives in memory for this run.
    void LiveInMemory();
    // Renames the file (and its journal) aside; false, logged, when the rename fails.
    bool MoveAside(const std::string& reason, size_t salvaged);
    Row ReadRow(const std::string& key) const;
    std::optional<PrefEntry> ReadThrough(const std::string& key) const;
    bool WriteKept();
    void Rest() const;
    void Refused(const std::string& what) const;
    void Recovered(size_t written) const;
    bool Resting() const { return Clock::now() < restUntil; }

    std::string dbPath;
    double retrySeconds;
    int busyWaitMs;
    Mode mode = Mode::File;
    SqliteDb db;  // declared before the statements, so they are finalised first
    SqliteStatement readStmt, writeStmt;
    std::vector<PrefsUpdate> kept;
    // Last value read or written per key: what a refused read answers, and the whole store when
    // the folder cannot hold a file.
    mutable std::map<std::string, PrefEntry> known;
    mutable bool troubled = false;  // a refusal was logged and nothing has worked since
    mutable Clock::time_point restUntil{};
};

}  // namespace lexi
