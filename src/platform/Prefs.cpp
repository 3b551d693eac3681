/*
 * Stores int and float settings by key, in memory or in an SQLite file. Every write is a function
 * over a PrefsTxn, so it can be queued and run again. The file store appends each update to kept
 * and runs the whole queue in one transaction; if the file refuses, the queue stays and reads
 * replay it over the file's rows or the last known ones. An update may therefore run many times
 * and must act only through the transaction it is given. Connect chooses between the file, waiting
 * for it, and memory only.
 */
#include "platform/Prefs.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "platform/Log.h"
#include "platform/PrefsSalvage.h"

namespace lexi {

namespace {

// The value column has no declared type, so SQLite stores an integer or a real just as it was
// bound. The column names and their order must match what TableHasOurShape expects.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int','float')), value NOT NULL)";

// Long enough to get past another writer's commit, short enough that a step never stalls.
constexpr int kBusyWaitMs = 10;
// The game is closing: worth a longer wait to keep what would otherwise be lost.
constexpr int kClosingBusyWaitMs = 1000;

// Extended SQLite codes keep the primary code in their low byte: 517 is a kind of SQLITE_BUSY and
// gives 5.
int BaseCode(int rc) { return rc & 0xff; }

// Reads and writes of an update over a map: the memory store, the folder that holds no file,
// and the view a read has of the kept updates.
class MapTxn : public PrefsTxn {
public:
    using Base = std::function<std::optional<PrefEntry>(const std::string&)>;
    // Holds a reference to the map, which must outlive it. With an empty base the map is the whole
    // store.
    MapTxn(std::map<std::string, PrefEntry>& written, Base base) : written(written), base(std::move(base)) {}

    // Entries already put win over the base, so a later update sees what an earlier one wrote.
    std::optional<PrefEntry> Find(const std::string& key) const override {
        if (auto it = written.find(key); it != written.end()) return it->second;
        return base ? base(key) : std::nullopt;
    }
    void Put(const PrefEntry& entry) override { written[entry.key] = entry; }

private:
    std::map<std::string, PrefEntry>& written;
    Base base;
};

// The prefs table has exactly our three columns, with the key as its primary key: anything
// else would turn INSERT OR REPLACE into appends.
bool TableHasOurShape(sqlite3* db) {
    SqliteStatement info = PrepareSqlite(db, "PRAGMA table_info(prefs)");
    if (!info) return false;
    const char* names[] = {"key", "type", "value"};
    int columns = 0;
    bool ok = true;
    while (sqlite3_step(info.get()) == SQLITE_ROW) {
        const char* name = reinterpret_cast<const char*>(sqlite3_column_text(info.get(), 1));
        int pk = sqlite3_column_int(info.get(), 5);
        // The count is tested first, so names is never read past its end. Only the first column
        // may, and must, be part of the primary key.
        if (columns >= 3 || !name || std::string(name) != names[columns] || (pk != 0) != (columns == 0)) ok = false;
        ++columns;
    }
    // A table with too few columns leaves ok true, so the count has to be checked as well.
    return ok && columns == 3;
}

bool TableExists(sqlite3* db) {
    SqliteStatement st = PrepareSqlite(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'");
    return st && sqlite3_step(st.get()) == SQLITE_ROW;
}

std::string AsideName(const std::string& dbPath) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    // The process id keeps two games apart; the counter two damaged files of one second.
    std::string base = dbPath + ".damaged-" + stamp + "-" + std::to_string(::getpid());
    std::error_code ec;
    std::string name = base;
    // A rename would replace an existing target, so a name is taken only if neither it nor its
    // journal exists. The second try ends in "-2".
    for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name + "-journal", ec); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

}  // namespace

// ---- Handles

void SqliteClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SqliteFinalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

SqliteDb OpenSqlite(const std::string& path, int flags) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDb db(raw);  // closes a half-made handle too
    if (rc != SQLITE_OK) db.reset();
    return db;
}

// On an error raw stays null, so callers test the returned statement before using it.
SqliteStatement PrepareSqlite(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    return SqliteStatement(raw);
}

// ---- Values

std::optional<int> PrefInt(const std::optional<PrefEntry>& entry) {
    // A value of the other type reads as absent and is not converted.
    if (!entry || entry->isFloat) return std::nullopt;
    double v = entry->value;
    // Checked before the cast, which is undefined for a value out of range: 3000000000 reads as
    // absent.
    if (!(v >= INT_MIN && v <= INT_MAX)) return std::nullopt;  // NaN fails too
    return static_cast<int>(v);
}

std::optional<float> PrefFloat(const std::optional<PrefEntry>& entry) {
    if (!entry || !entry->isFloat) return std::nullopt;
    double v = entry->value;
    // The column holds a double, so 1e39 is possible there but has no float.
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return std::nullopt;
    return static_cast<float>(v);
}

void Prefs::SetInt(const std::string& key, int value) {
    // The key is captured by copy, because the update may be kept and run long after this call has
    // returned.
    Update([key, value](PrefsTxn& t) { t.PutInt(key, value); });
}

void Prefs::SetFloat(const std::string& key, float value) {
    Update([key, value](PrefsTxn& t) { t.PutFloat(key, value); });
}

// ---- MemoryPrefs

std::optional<PrefEntry> MemoryPrefs::Find(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

// The map is ordered, so the entries come out sorted by key.
std::vector<PrefEntry> MemoryPrefs::All() const {
    std::vector<PrefEntry> out;
    for (const auto& [k, v] : values) out.push_back(v);
    return out;
}

bool MemoryPrefs::Update(PrefsUpdate update) {
    // With no base and values as the target, each Put takes effect at once and there is nothing to
    // commit.
    MapTxn txn(values, nullptr);
    update(txn);
    return true;
}

// ---- SqlitePrefs

// An update inside the file's transaction. A read or write the file refuses spoils the whole
// transaction: nothing is written on the strength of a read that did not happen.
class SqlitePrefs::FileTxn : public PrefsTxn {
public:
    explicit FileTxn(const SqlitePrefs& store) : store(store) {}

    std::optional<PrefEntry> Find(const std::string& key) const override {
        // After one failure the rest of the transaction does nothing, and WriteKept rolls it back.
        if (failed) return std::nullopt;
        Row row = store.ReadRow(key);
        if (!row.ok) failed = true;
        return row.entry;
    }

    void Put(const PrefEntry& entry) override {
        if (failed) return;
        sqlite3_stmt* st = store.writeStmt.get();
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(st);
        // SQLITE_TRANSIENT has SQLite copy the key; the type words below are literals and need no
        // copy.
        sqlite3_bind_text(st, 1, entry.key.c_str(), static_cast<int>(entry.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, entry.isFloat ? "float" : "int", -1, SQLITE_STATIC);
        // An int row salvaged with a value no int64 holds keeps that value as it was.
        bool asInt = !entry.isFloat && entry.value >= -9.2e18 && entry.value <= 9.2e18;
        // The bounds lie just inside the int64 range of about 9.223e18, so this cast is always
        // defined.
        if (asInt) sqlite3_bind_int64(st, 3, static_cast<sqlite3_int64>(entry.value));
        else sqlite3_bind_double(st, 3, entry.value);
        int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) failed = true;
        else written[entry.key] = entry;
    }

    // Mutable because Find is const and a refused read must still spoil the transaction.
    mutable bool failed = false;
    // Collected apart from the store's known values, which take them over only after the commit.
    std::map<std::string, PrefEntry> written;

private:
    const SqlitePrefs& store;
};

SqlitePrefs::SqlitePrefs(const std::string& dataDir, double retry) : retrySeconds(retry), busyWaitMs(kBusyWaitMs) {
    std::error_code ec;
    // An error is not handled here: a folder that cannot be made shows up when Connect fails to
    // open the file.
    std::filesystem::create_directories(dataDir, ec);
    dbPath = dataDir + "/prefs.sqlite3";
    Connect();
}

SqlitePrefs::~SqlitePrefs() {
    // In memory-only mode there is no file to write to.
    if (kept.empty() || mode == Mode::MemoryOnly) return;
    // Ends any rest period, so the last try is not put off.
    restUntil = {};
    busyWaitMs = kClosingBusyWaitMs;
    if (mode == Mode::WaitingForFile) Connect();
    if (mode == Mode::File) {
        // Open sets the timeout only when it opens a file; one that is already open still has the
        // short wait.
        sqlite3_busy_timeout(db.get(), busyWaitMs);
        WriteKept();
    }
    if (!kept.empty())
        LogLine("Settings database " + dbPath + " could not be written before the game closed; " +
                std::to_string(kept.size()) + " kept changes are lost");
}

void SqlitePrefs::CloseFile() {
    // Statements go before the handle, since sqlite3_close_v2 keeps a connection alive until its
    // last statement is finalized, and MoveAside needs the file let go.
    readStmt.reset();
    writeStmt.reset();
    db.reset();
}

void SqlitePrefs::Connect() {
    OpenResult r = Open();
    if (r == OpenResult::Damaged || r == OpenResult::Foreign) {
        const std::string reason =
            r == OpenResult::Damaged ? "is damaged or not a database" : "holds a prefs table of another shape";
        // Must come before MoveAside, which takes the file away from this path.
        std::vector<PrefEntry> salvaged = SalvagePrefs(dbPath);
        // Ahead of anything kept meanwhile, which merges over them.
        if (!salvaged.empty())
            kept.insert(kept.begin(), [salvaged](PrefsTxn& t) {
                for (const PrefEntry& e : salvaged) t.Put(e);
            });
        // On failure the salvaged values are already in kept, so LiveInMemory carries them over
        // with the rest.
        if (!MoveAside(reason, salvaged.size())) return LiveInMemory();
        // Opens a new file at the same path. If that one is refused as well, the checks below
        // settle for waiting or for memory.
        r = Open();
    }
    if (r == OpenResult::Busy) {
        // Never move a sound file aside because someone else holds it.
        if (mode != Mode::WaitingForFile)
            LogLine("Settings database " + dbPath + " is locked by another program; settings and records are kept "
                    "and written once it is free");
        mode = Mode::WaitingForFile;
        troubled = true;
        Rest();
        return;
    }
    if (r != OpenResult::Ok) {
        LogLine("Settings database " + dbPath + " cannot be opened or created; settings and records are kept for "
                "this run only");
        return LiveInMemory();
    }
    // Read before mode is overwritten on the next line.
    const bool waited = mode == Mode::WaitingForFile;
    mode = Mode::File;
    All();  // what refused reads fall back on
    if (!kept.empty()) WriteKept();
    else if (waited) Recovered(0);
}

void SqlitePrefs::LiveInMemory() {
    // Set first, so that the Update calls below write into known and do not queue again.
    mode = Mode::MemoryOnly;
    std::vector<PrefsUpdate> pending;
    // Emptied before the replay: reads then come straight from known, and the updates run in their
    // old order for the last time.
    pending.swap(kept);
    for (PrefsUpdate& u : pending) Update(std::move(u));
}

// Leaves the database open with both statements ready only when it answers Ok; every other answer
// leaves it closed.
SqlitePrefs::OpenResult SqlitePrefs::Open() {
    CloseFile();
    db = OpenSqlite(dbPath, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!db) return OpenResult::Unavailable;
    // Another process holding a lock delays us a moment instead of failing at once.
    sqlite3_busy_timeout(db.get(), busyWaitMs);
    // Takes the code as an argument because it closes the database first; callers read
    // sqlite3_errcode before the handle is gone.
    auto verdict = [this](int rc) {
        CloseFile();
        int base = BaseCode(rc);
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED) return OpenResult::Busy;
        if (base == SQLITE_NOTADB || base == SQLITE_CORRUPT) return OpenResult::Damaged;
        return OpenResult::Unavailable;
    };
    // Opening alone hardly reads the file, so a lock or bad content may first show in the
    // statements from here on. FULL makes a commit wait until the data has been synced to disk.
    int rc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return verdict(rc);
    {
        // If verdict closes the database while this statement is alive, the connection lasts until
        // the end of the block, which is still before Connect goes on.
        SqliteStatement check = PrepareSqlite(db.get(), "PRAGMA quick_check");
        if (!check) return verdict(sqlite3_errcode(db.get()));
        rc = sqlite3_step(check.get());
        // A sound file gives the single row "ok"; any other text describes a problem, so the first
        // row is enough.
        if (rc == SQLITE_ROW) {
            const unsigned char* res = sqlite3_column_text(check.get(), 0);
            if (!res || std::string(reinterpret_cast<const char*>(res)) != "ok") return verdict(SQLITE_CORRUPT);
        } else {
            return verdict(rc);
        }
    }
    if (TableExists(db.get())) {
        // CREATE TABLE IF NOT EXISTS would accept a table of any shape under this name, so an
        // existing one is checked.
        if (!TableHasOurShape(db.get())) {
            CloseFile();
            return OpenResult::Foreign;
        }
    } else {
        rc = sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr);
        // A read-only file without our table has nothing to serve.
        if (rc != SQLITE_OK) return verdict(BaseCode(rc) == SQLITE_READONLY ? SQLITE_CANTOPEN : rc);
    }
    readStmt = PrepareSqlite(db.get(), "SELECT type, value FROM prefs WHERE key = ?1");
    // REPLACE finds the old row through the primary key, so each key keeps a single row.
    writeStmt = PrepareSqlite(db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES (?1, ?2, ?3)");
    if (!readStmt || !writeStmt) return verdict(sqlite3_errcode(db.get()));
    return OpenResult::Ok;
}

// True means the path is free for a new file; false means the old file is still there and must not
// be opened again.
bool SqlitePrefs::MoveAside(const std::string& reason, size_t salvaged) {
    CloseFile();
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string what =
        "Settings database " + dbPath + " " + reason + "; " + std::to_string(salvaged) + " stored values salvaged; ";
    if (!fs::exists(dbPath, ec)) return true;
    const std::string aside = AsideName(dbPath);
    fs::rename(dbPath, aside, ec);
    if (ec) {
        LogLine(what + "it cannot be moved aside (" + ec.message() +
                "), so settings and records are kept for this run only");
        return false;
    }
    // A journal left beside a fresh file would be played back into it: it goes with its file.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        // A separate code, so trouble with a side file does not undo the move that has succeeded.
        std::error_code jec;
        if (!fs::exists(dbPath + suffix, jec)) continue;
        fs::rename(dbPath + suffix, aside + suffix, jec);
        // A side file that cannot follow is deleted, because leaving it would harm the new
        // database.
        if (jec) fs::remove(dbPath + suffix, jec);
    }
    LogLine(what + "moved aside to " + aside + " and started fresh");
    return true;
}

// Keeps "no such key" apart from "could not read": the first is ok with an empty entry, the second
// is not ok.
SqlitePrefs::Row SqlitePrefs::ReadRow(const std::string& key) const {
    Row row;
    sqlite3_stmt* st = readStmt.get();
    sqlite3_reset(st);
    sqlite3_bind_text(st, 1, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const unsigned char* type = sqlite3_column_text(st, 0);
        PrefEntry e;
        e.key = key;
        e.isFloat = type && std::string(reinterpret_cast<const char*>(type)) == "float";
        e.value = sqlite3_column_double(st, 1);
        row.entry = e;
        row.ok = true;
    } else {
        row.ok = rc == SQLITE_DONE;
    }
    // Ends the read. Left open, the statement would hold its shared lock and keep other programs
    // from committing.
    sqlite3_reset(st);
    return row;
}

// One key as the file holds it, or as the store last knew it when the file refuses.
std::optional<PrefEntry> SqlitePrefs::ReadThrough(const std::string& key) const {
    auto remembered = [this, &key]() -> std::optional<PrefEntry> {
        auto it = known.find(key);
        if (it == known.end()) return std::nullopt;
        return it->second;
    };
    // While resting the file is not asked at all, so repeated reads do not each wait for the busy
    // timeout.
    if (mode != Mode::File || Resting()) return remembered();
    Row row = ReadRow(key);
    if (!row.ok) {
        Refused(std::string("a read says ") + sqlite3_errmsg(db.get()));
        return remembered();
    }
    // Keeps known in step with the file, including keys that another program has removed.
    if (row.entry) known[key] = *row.entry;
    else known.erase(key);
    // With updates still kept, the trouble is over only once WriteKept has written them.
    if (troubled && kept.empty()) Recovered(0);
    return row.entry;
}

std::optional<PrefEntry> SqlitePrefs::Find(const std::string& key) const {
    if (kept.empty()) return ReadThrough(key);
    // A scratch map for the replay; neither the file nor known changes. If the file holds 5 and a
    // kept update adds 1, the view reads 5, puts 6 and answers 6, and the next Find starts from 5
    // again.
    std::map<std::string, PrefEntry> written;
    MapTxn view(written, [this](const std::string& k) { return ReadThrough(k); });
    for (const PrefsUpdate& u : kept) u(view);
    return view.Find(key);
}

std::vector<PrefEntry> SqlitePrefs::All() const {
    std::map<std::string, PrefEntry> rows;
    bool read = false;
    if (mode == Mode::File && !Resting()) {
        SqliteStatement st = PrepareSqlite(db.get(), "SELECT key, type, value FROM prefs ORDER BY key");
        int rc = st ? SQLITE_ROW : SQLITE_ERROR;
        while (st && (rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            const unsigned char* k = sqlite3_column_text(st.get(), 0);
            const unsigned char* t = sqlite3_column_text(st.get(), 1);
            if (!k) continue;
            PrefEntry e;
            e.key = reinterpret_cast<const char*>(k);
            e.isFloat = t && std::string(reinterpret_cast<const char*>(t)) == "float";
            e.value = sqlite3_column_double(st.get(), 2);
            rows[e.key] = e;
        }
        // Only SQLITE_DONE proves the whole table was read. After an error partway, the rows
        // gathered so far are dropped for the known ones.
        read = rc == SQLITE_DONE;
        if (read) {
            known = rows;
            if (troubled && kept.empty()) Recovered(0);
        } else {
            Refused(std::string("a read says ") + sqlite3_errmsg(db.get()));
        }
    }
    if (!read) rows = known;
    if (!kept.empty()) {
        std::map<std::string, PrefEntry> written;
        // The replay reads from the rows just gathered, so the whole answer rests on one reading
        // of the file.
        MapTxn view(written, [&rows](const std::string& k) -> std::optional<PrefEntry> {
            auto it = rows.find(k);
            if (it == rows.end()) return std::nullopt;
            return it->second;
        });
        for (const PrefsUpdate& u : kept) u(view);
        // Laid over the rows only after the replay, so new keys appear and changed ones replace
        // their old entry.
        for (auto& [k, e] : written) rows[k] = e;
    }
    std::vector<PrefEntry> out;
    out.reserve(rows.size());
    for (auto& [k, e] : rows) out.push_back(std::move(e));
    return out;
}

// Returns true only when the update has reached the file. False still means it took effect for
// reads, from known or from the queue.
bool SqlitePrefs::Update(PrefsUpdate update) {
    if (mode == Mode::MemoryOnly) {
        MapTxn txn(known, nullptr);
        update(txn);
        return false;
    }
    // Queued even when the file is usable, so it runs after any older updates and stays there if
    // the write fails.
    kept.push_back(std::move(update));
    if (mode != Mode::File || Resting()) return false;
    return WriteKept();
}

void SqlitePrefs::Retry() {
    // Without a retry interval Rest lasts for ever, and this call is what ends it.
    if (retrySeconds <= 0) restUntil = {};
    if (mode == Mode::MemoryOnly || Resting()) return;
    if (mode == Mode::WaitingForFile) {
        // Connect also writes the kept updates once the file opens.
        Connect();
        return;
    }
    if (!kept.empty()) WriteKept();
}

// Every kept update in one transaction: all of them are written, or none.
bool SqlitePrefs::WriteKept() {
    if (kept.empty()) return true;
    sqlite3* h = db.get();
    // Autocommit is off while a transaction is open, and BEGIN would fail inside one.
    if (!sqlite3_get_autocommit(h)) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
    // IMMEDIATE takes the write lock before any update reads, so no other program can change a
    // value between an update's Find and its Put.
    bool ok = sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    FileTxn txn(*this);
    for (size_t i = 0; ok && i < kept.size() && !txn.failed; ++i) kept[i](txn);
    ok = ok && !txn.failed && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        // The message and code are read before the ROLLBACK, which replaces them. kept is not
        // touched, so the next try runs the same updates again.
        const std::string why = sqlite3_errmsg(h);
        const bool readOnly = BaseCode(sqlite3_errcode(h)) == SQLITE_READONLY;
        // A failed COMMIT may leave the transaction open; a rollback of none is harmless.
        sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
        Refused("a write says " + why);
        // SQLite opened a file it could not write read-only, and keeps it so: the next try
        // opens it again.
        if (readOnly) {
            CloseFile();
            mode = Mode::WaitingForFile;
        }
        return false;
    }
    // Only after the commit, so known never takes a value from a transaction that was rolled back.
    for (auto& [k, e] : txn.written) known[k] = e;
    size_t written = kept.size();
    kept.clear();
    if (troubled) Recovered(written);
    return true;
}

void SqlitePrefs::Rest() const {
    // With no interval set, the rest has no end of its own and lasts until something resets
    // restUntil.
    restUntil = retrySeconds > 0 ? Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                      std::chrono::duration<double>(retrySeconds))
                                 : Clock::time_point::max();
}

void SqlitePrefs::Refused(const std::string& what) const {
    // Each refusal starts the rest anew, but only the first is logged until Recovered clears the
    // flag.
    Rest();
    if (troubled) return;
    troubled = true;
    LogLine("Settings database " + dbPath + " refused: " + what +
            "; the game goes on with the values it knows and writes what it keeps when the file can be used again");
}

void SqlitePrefs::Recovered(size_t written) const {
    troubled = false;
    LogLine("Settings database " + dbPath + " can be used again; " + std::to_string(written) +
            " kept changes written");
}

}  // namespace lexi
