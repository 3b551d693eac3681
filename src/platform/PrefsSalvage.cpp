#include "platform/PrefsSalvage.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <set>

#include "platform/RegularFile.h"

namespace lexi {

namespace {

constexpr size_t kFileHeader = 100;
constexpr uint8_t kTableLeafPage = 0x0D;
constexpr size_t kLeafPageHeader = 8;
constexpr size_t kMaxFileBytes = size_t{32} << 20;  // far past any settings file; a bound on garbage

uint64_t BigEndian(const uint8_t* p, size_t width) {
    uint64_t v = 0;
    for (size_t i = 0; i < width; ++i) v = (v << 8) | p[i];
    return v;
}

// SQLite's variable-length integer; the bytes it takes, 0 when it runs past the end.
size_t Varint(const uint8_t* p, size_t avail, uint64_t& out) {
    out = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (i >= avail) return 0;
        out = (out << 7) | (p[i] & 0x7f);
        if (!(p[i] & 0x80)) return i + 1;
    }
    if (avail < 9) return 0;
    out = (out << 8) | p[8];
    return 9;
}

// Bytes of a column of this serial type in the record body; false for the reserved types.
bool ColumnBytes(uint64_t type, uint64_t& size) {
    constexpr uint64_t kFixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10) {
        size = kFixed[type];
        return true;
    }
    if (type < 12) return false;
    size = (type - (type % 2 ? 13 : 12)) / 2;
    return true;
}

bool IsText(uint64_t type) { return type >= 13 && type % 2 == 1; }

// A (key, type, value) record of the prefs table; false for anything else.
bool DecodeRecord(const uint8_t* p, uint64_t len, PrefEntry& out) {
    uint64_t headerBytes = 0;
    size_t at = Varint(p, len, headerBytes);
    if (at == 0 || headerBytes > len || headerBytes < at) return false;
    uint64_t types[3];
    int columns = 0;
    while (at < headerBytes) {
        if (columns == 3) return false;
        size_t used = Varint(p + at, headerBytes - at, types[columns++]);
        if (used == 0) return false;
        at += used;
    }
    if (columns != 3 || !IsText(types[0]) || !IsText(types[1])) return false;
    uint64_t sizes[3];
    uint64_t total = headerBytes;
    for (int c = 0; c < 3; ++c) {
        if (!ColumnBytes(types[c], sizes[c]) || sizes[c] > len) return false;
        total += sizes[c];
    }
    if (total != len) return false;
    const uint8_t* body = p + headerBytes;
    std::string key(reinterpret_cast<const char*>(body), sizes[0]);
    std::string type(reinterpret_cast<const char*>(body + sizes[0]), sizes[1]);
    if (type != "int" && type != "float") return false;
    const uint8_t* v = body + sizes[0] + sizes[1];
    uint64_t t = types[2];
    double value;
    if (t >= 1 && t <= 6) {
        uint64_t raw = BigEndian(v, sizes[2]);
        unsigned shift = static_cast<unsigned>(64 - 8 * sizes[2]);
        // Sign-extends the big-endian two's complement integer of that width.
        int64_t i = shift ? static_cast<int64_t>(raw << shift) >> shift : static_cast<int64_t>(raw);
        value = static_cast<double>(i);
    } else if (t == 7) {
        uint64_t raw = BigEndian(v, 8);
        std::memcpy(&value, &raw, sizeof value);
    } else if (t == 8 || t == 9) {
        value = static_cast<double>(t - 8);
    } else {
        return false;
    }
    out = {std::move(key), type == "float", value};
    return true;
}

// The pages of the free list: they may still hold rows deleted long ago.
std::set<uint64_t> FreePages(const std::string& bytes, size_t pageSize) {
    std::set<uint64_t> pages;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint64_t pageCount = bytes.size() / pageSize;
    uint64_t trunk = BigEndian(data + 32, 4);
    while (trunk >= 1 && trunk <= pageCount && pages.insert(trunk).second) {
        const uint8_t* page = data + (trunk - 1) * pageSize;
        uint64_t leaves = std::min<uint64_t>(BigEndian(page + 4, 4), (pageSize - 8) / 4);
        for (uint64_t k = 0; k < leaves; ++k) pages.insert(BigEndian(page + 8 + 4 * k, 4));
        trunk = BigEndian(page, 4);
    }
    return pages;
}

bool IsBtreePage(uint8_t type) { return type == 0x02 || type == 0x05 || type == 0x0A || type == kTableLeafPage; }

// A table leaf cell at page[at]: payload size, row id, then a record that fits on the page.
bool DecodeCell(const uint8_t* page, size_t at, size_t usable, SalvagedRow& row) {
    const uint64_t maxLocal = usable - 35;  // a longer payload spills to overflow pages
    uint64_t payload = 0, rowid = 0;
    size_t used = Varint(page + at, usable - at, payload);
    if (used == 0) return false;
    at += used;
    if (at >= usable) return false;
    used = Varint(page + at, usable - at, rowid);
    if (used == 0) return false;
    at += used;
    if (payload > maxLocal || payload > usable - at) return false;
    row.rowid = static_cast<int64_t>(rowid);
    return DecodeRecord(page + at, payload, row.entry);
}

std::vector<SalvagedRow> ScanPages(const std::string& bytes, size_t pageSize, size_t reserved,
                                   const std::set<uint64_t>& freePages) {
    std::vector<SalvagedRow> rows;
    if (pageSize <= reserved + 480) return rows;
    const size_t usable = pageSize - reserved;
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const uint64_t pageCount = bytes.size() / pageSize;
    SalvagedRow row;
    for (uint64_t n = 1; n <= pageCount; ++n) {
        if (freePages.count(n)) continue;
        const uint8_t* page = data + (n - 1) * pageSize;
        const size_t header = n == 1 ? kFileHeader : 0;
        if (!IsBtreePage(page[header])) {
            // A torn page: its cell pointers are gone, but the cells at its end may be whole.
            // The record's shape is strict enough that noise does not pass for one.
            for (size_t at = header; at + 4 < usable; ++at)
                if (DecodeCell(page, at, usable, row)) rows.push_back(row);
            continue;
        }
        if (page[header] != kTableLeafPage) continue;
        const size_t pointers = header + kLeafPageHeader;
        const size_t cells = std::min<size_t>(BigEndian(page + header + 3, 2), (usable - pointers) / 2);
        for (size_t c = 0; c < cells; ++c) {
            size_t at = BigEndian(page + pointers + 2 * c, 2);
            if (at >= pointers && at < usable && DecodeCell(page, at, usable, row)) rows.push_back(row);
        }
    }
    return rows;
}

// Every row a query of the table still returns, up to the first page it cannot read.
std::vector<SalvagedRow> SalvageByQuery(const std::string& path) {
    std::vector<SalvagedRow> rows;
    SqliteDb db = OpenSqlite(path, SQLITE_OPEN_READONLY);
    if (!db) return rows;
    // A table without row ids answers only the second form.
    for (const char* sql : {"SELECT rowid, key, type, value FROM prefs", "SELECT 0, key, type, value FROM prefs"}) {
        SqliteStatement st = PrepareSqlite(db.get(), sql);
        if (!st) continue;
        while (sqlite3_step(st.get()) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(st.get(), 1);
            const unsigned char* type = sqlite3_column_text(st.get(), 2);
            if (!key || !type) continue;
            std::string t = reinterpret_cast<const char*>(type);
            if (t != "int" && t != "float") continue;
            SalvagedRow row;
            row.rowid = sqlite3_column_int64(st.get(), 0);
            row.entry = {reinterpret_cast<const char*>(key), t == "float", sqlite3_column_double(st.get(), 3)};
            rows.push_back(std::move(row));
        }
        break;
    }
    return rows;
}

}  // namespace

std::vector<SalvagedRow> SalvageFromPages(const std::string& bytes) {
    if (bytes.size() < kFileHeader) return {};
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    size_t pageSize = BigEndian(data + 16, 2);
    if (pageSize == 1) pageSize = 65536;
    const bool header = std::memcmp(data, "SQLite format 3", 16) == 0 && pageSize >= 512 && pageSize <= 65536 &&
                        (pageSize & (pageSize - 1)) == 0;
    if (header) return ScanPages(bytes, pageSize, data[20], FreePages(bytes, pageSize));
    // A torn first page: every page size is tried, the one that reads most rows wins.
    std::vector<SalvagedRow> best;
    for (size_t size = 512; size <= 65536; size *= 2) {
        auto rows = ScanPages(bytes, size, 0, {});
        if (rows.size() > best.size()) best = std::move(rows);
    }
    return best;
}

std::vector<PrefEntry> SalvagePrefs(const std::string& path) {
    std::map<std::string, SalvagedRow> latest;
    auto take = [&latest](SalvagedRow&& row) {
        auto it = latest.find(row.entry.key);
        if (it == latest.end()) latest.emplace(row.entry.key, std::move(row));
        else if (row.rowid >= it->second.rowid) it->second = std::move(row);
    };
    for (auto& row : SalvageByQuery(path)) take(std::move(row));
    std::string bytes, why;
    if (ReadRegularFile(path, bytes, why, kMaxFileBytes))
        for (auto& row : SalvageFromPages(bytes)) take(std::move(row));
    std::vector<PrefEntry> out;
    out.reserve(latest.size());
    for (auto& [key, row] : latest) out.push_back(std::move(row.entry));
    return out;
}

}  // namespace lexi
