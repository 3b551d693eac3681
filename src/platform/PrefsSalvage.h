#pragma once
// Rows of the settings table read back from a file SQLite no longer accepts whole: every row a
// query still returns, and every row on an intact page of the file itself, so one torn page
// loses only the rows it held.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Prefs.h"

namespace lexi {

// The salvaged entries, one per key: where a key was found more than once, the row written last
// (the highest row id) wins.
std::vector<PrefEntry> SalvagePrefs(const std::string& path);

// The rows of the file's bytes alone: every table leaf page, wherever it sits, whose cells are
// (key text, 'int' or 'float', number) records. Pages on the free list are left out.
struct SalvagedRow {
    int64_t rowid = 0;
    PrefEntry entry;
};
std::vector<SalvagedRow> SalvageFromPages(const std::string& bytes);

}  // namespace lexi
