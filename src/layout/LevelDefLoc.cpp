/*
 * Builds the layout records as text from two compact tables and turns such a record back into
 * numbers. TabDef joins each entry with the table of the same letter count, BuildRecord writes the
 * fields, and the result is kept for the rest of the run. DecodeLayoutRecord splits a record at
 * its commas and reads the fields by position, so the field order in BuildRecord and the indexes
 * in the decoder have to change together. Numbers travel as zero-padded text, with offsets and
 * scales that are removed only on decoding.
 */
#include "layout/LevelDefLoc.h"

#include <array>
#include <cstdio>

#include "platform/Log.h"

namespace lexi {

namespace {

// What all records of one table share. Lists are space-separated, one value per letter;
// null unread lists mean "000" for every letter.
struct TableData {
    int letters;
    int targetIdx, startZoom, endZoom, rot, header9;  // header fields 1, 3, 4, 5, 9
    const char* x;
    const char* z;
    const char* delays;   // tenths of a second
    const char* colours;  // colour group per letter
    const char* unread7;  // group field 7 per letter
    const char* unread9;  // group field 9 per letter but the last
};

// One record: its path identifiers ("04020*2" is a run of two) and, where the record
// differs from its table, its own depths or delays.
struct EntryData {
    int letters;
    const char* paths;
    // Null takes the table's list; a list given here replaces it whole, not letter by letter.
    const char* z = nullptr;
    const char* delays = nullptr;
};

// One row per word length: TabDef pairs an entry with every row of its length, so a second row for
// a length would double its records.
constexpr TableData kTables[] = {
    {3, 1, 60, 48, 515, 2, "100 107 114", "100 102 104", "005 010 015", "1 2 3", "002 000 180", "001 002"},
    {4, 1, 60, 48, 515, 2, "100 107 114 121", "100 102 104 106", "005 008 011 014", "1 2 2 3", nullptr, nullptr},
    {5, 2, 60, 48, 515, 2, "100 106 112 118 124", "100 102 104 106 108", "005 008 011 014 017", "1 2 2 2 3",
     nullptr, nullptr},
    {6, 2, 60, 48, 515, 2, "100 106 112 118 124 130", "100 102 104 106 108 110", "005 008 011 014 017 020",
     "1 2 2 2 2 3", nullptr, nullptr},
    {7, 3, 64, 58, 515, 2, "100 105 110 115 120 125 130", "100 103 106 109 112 115 118",
     "005 008 011 014 017 020 023", "1 2 2 2 2 2 3", nullptr, nullptr},
    {8, 2, 60, 58, 515, 2, "100 104 108 112 116 120 124 128", "100 108 116 124 132 140 148 156",
     "005 008 011 014 017 020 023 026", "1 2 2 2 2 2 2 3", nullptr, nullptr},
    {9, 2, 60, 58, 520, 0, "100 106 112 118 124 103 109 115 121", "100 100 100 100 100 120 120 120 120",
     "005 008 011 014 017 020 023 026 029", "1 2 2 3 1 2 2 2 3", nullptr, "001 001 002 000 001 001 001 002"},
    {10, 2, 60, 58, 520, 0, "100 106 112 118 124 100 106 112 118 124", "100 100 100 100 100 120 120 120 120 120",
     "005 008 011 014 017 020 023 026 029 032", "1 2 2 2 3 1 2 2 2 3", nullptr, nullptr},
    {11, 2, 72, 68, 520, 0, "100 106 112 118 124 130 103 109 115 121 127",
     "100 100 100 100 100 100 120 120 120 120 120", "005 008 011 014 017 020 023 026 029 032 035",
     "1 2 2 2 2 3 1 2 2 2 3", nullptr, nullptr},
    {12, 2, 72, 68, 520, 0, "100 106 112 118 124 130 100 106 112 118 124 130",
     "100 100 100 100 100 100 120 120 120 120 120 120", "005 008 011 014 017 020 023 026 029 032 035 038",
     "1 2 2 2 2 3 1 2 2 2 2 3", nullptr, nullptr},
    {13, 2, 80, 68, 520, 0, "100 106 112 118 124 106 112 118 100 106 112 118 124",
     "100 100 100 100 100 112 112 112 124 124 124 124 124", "005 007 009 011 013 015 017 019 021 023 025 027 030",
     "1 2 2 2 3 1 2 3 1 2 2 2 3", nullptr, nullptr},
    {14, 2, 72, 68, 520, 0, "100 106 112 118 124 103 109 115 121 100 106 112 118 124",
     "100 100 100 100 100 112 112 112 112 124 124 124 124 124",
     "005 007 009 011 013 015 017 019 021 023 025 027 030 033", "1 2 2 2 3 1 2 2 3 1 2 2 2 3", nullptr, nullptr},
};

// The order within one length is the order of the records TabDef returns, so moving an entry
// changes which record an index selects.
constexpr EntryData kEntries[] = {
    {3, "03010 03011 03012", "100 100 100"},
    {3, "03010*3", nullptr, "005 010 011"},
    {3, "03012*3", nullptr, "005 010 011"},
    {3, "03012 03011 03010"},
    {3, "03030 03031 03032"},
    {3, "03030*3", nullptr, "002 012 022"},
    {3, "03032*3", nullptr, "005 010 011"},
    {3, "03032 03031 03030"},

    {4, "04010*4"},
    {4, "04011*4"},
    {4, "04020 04021 04022 04023"},
    {4, "04030 04031 04032 04033"},
    {4, "04023 04021 04022 04020"},
    {4, "04033 04032 04031 04030"},

    {5, "05010*5"},
    {5, "05011*5"},
    {5, "05020 05021 05022 05023 05024"},
    {5, "05030 05031 05032 05033 05034"},
    {5, "05024 05023 05022 05021 05020"},
    {5, "05034 05033 05032 05031 05030"},

    {6, "04010*6"},
    {6, "04011*6"},
    {6, "04020*2 04021 04022 04023*2"},
    {6, "04030*2 04031 04032 04033*2"},
    {6, "04023 04021 04022 04020 04023 04021"},
    {6, "04033*2 04032 04031 04030*2"},

    {7, "05010*7"},
    {7, "05011*7"},
    {7, "05020 05021*2 05022 05023*2 05024"},
    {7, "05030 05031*2 05032 05033*2 05034"},
    {7, "05024 05023*2 05022 05021*2 05020"},
    {7, "05034 05033*2 05032 05031*2 05030"},

    {8, "04010*8"},
    {8, "04011*8"},
    {8, "04020*2 04021*2 04022*2 04023*2"},
    {8, "04030*2 04031*2 04032*2 04033*2"},
    {8, "04023 04021 04022 04020 04022 04020 04023 04021"},
    {8, "04033*2 04032*2 04031*2 04030*2"},

    {9, "05010*9"},
    {9, "05011*9"},
    {9, "05020*2 05021*3 05023*2 05024*2"},
    {9, "05030*2 05031*2 05032 05033*2 05034*2"},
    {9, "05024*2 05023*3 05021*2 05020*2"},
    {9, "05034*2 05033*3 05031*2 05030*2"},

    {10, "04010*10"},
    {10, "04011*10"},
    {10, "04020*3 04021*2 04022*2 04023*3"},
    {10, "04030*3 04031*2 04032*2 04033*3"},
    {10, "04023 04021*2 04022 04020 04023 04021*2 04022 04020"},
    {10, "04033 04031*2 04032 04030 04033 04031*2 04032 04030"},

    {11, "05010*11"},
    {11, "05011*11"},
    {11, "05020*3 05021*3 05023*3 05024*2"},
    {11, "05030*3 05031*3 05033*3 05034*2"},

    {12, "04010*12"},
    {12, "04011*12"},

    {13, "05010*13"},
    {13, "05011*13"},
    {13, "05020*4 05021*3 05023*3 05024*3"},
    {13, "05030*4 05031*3 05033*3 05034*3"},

    {14, "04010*14"},
    {14, "04011*14"},
};

// Splits a space-separated list; "a*3" stands for three a's.
std::vector<std::string> Expand(const char* list, int letters, const char* fill) {
    std::vector<std::string> out;
    // A null list means the same value for each letter; a given list keeps its own length,
    // whatever letters says.
    if (!list) return std::vector<std::string>(static_cast<size_t>(letters), fill);
    std::string_view rest(list);
    while (!rest.empty()) {
        size_t sp = rest.find(' ');
        std::string_view word = rest.substr(0, sp);
        rest = sp == std::string_view::npos ? std::string_view{} : rest.substr(sp + 1);
        if (word.empty()) continue;
        int times = 1;
        if (size_t star = word.find('*'); star != std::string_view::npos) {
            // std::stoi throws if no number follows the star. "04020*2 04021" expands to 04020,
            // 04020, 04021.
            times = std::stoi(std::string(word.substr(star + 1)));
            word = word.substr(0, star);
        }
        for (int i = 0; i < times; ++i) out.emplace_back(word);
    }
    return out;
}

// Pads to three digits and adds the comma: 2 becomes "002,". The buffer holds six digits, the
// comma and the closing null; snprintf cuts anything longer.
std::string Field3(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d,", v);
    return buf;
}

// Writes 12 header fields, then ten per letter: x, y, z, colour, path, speed, delay and three
// more, the last two of which the last letter goes without. Lists set in the entry win over the
// table's.
std::string BuildRecord(const TableData& t, const EntryData& e) {
    const int n = t.letters;
    auto x = Expand(t.x, n, "000");
    auto z = Expand(e.z ? e.z : t.z, n, "000");
    auto delays = Expand(e.delays ? e.delays : t.delays, n, "000");
    auto colours = Expand(t.colours, n, "000");
    auto unread7 = Expand(t.unread7, n, "000");
    auto unread9 = Expand(t.unread9, n - 1, "000");
    auto paths = Expand(e.paths, n, "00000");

    // Zoom sits in fields 3 and 4 and rotation in 5, where the decoder looks for them; adding a
    // field here would also move the letter groups away from index 12.
    std::string r = "000," + Field3(t.targetIdx) + "000," + Field3(t.startZoom) + Field3(t.endZoom) + Field3(t.rot) +
                    "00001,002,001," + Field3(t.header9) + "000,000,";
    for (int k = 0; k < n; ++k) {
        auto at = [k](const std::vector<std::string>& v) -> std::string {
            return k < static_cast<int>(v.size()) ? v[static_cast<size_t>(k)] : std::string("000");
        };
        // The colour is padded because str3int reads from the left: a bare "1" would decode as
        // 100. The constant 100 is the speed, 10 units per second once decoded.
        r += at(x) + ",000," + at(z) + "," + Field3(std::stoi(at(colours))) + at(paths) + ",100," + at(delays) + "," +
             at(unread7) + ",";
        if (k + 1 < n) r += "000," + at(unread9) + ",";
    }
    return r;
}

}  // namespace

// The records are built on the first call and kept in a static, so the returned reference stays
// valid for the rest of the run. Slots 0 to 2 stay empty, which lets n index the array directly.
const std::vector<std::string>& LevelDefLoc::TabDef(int n) {
    static const std::array<std::vector<std::string>, kMaxLetters + 1> tables = [] {
        std::array<std::vector<std::string>, kMaxLetters + 1> out;
        for (const EntryData& e : kEntries)
            for (const TableData& t : kTables)
                if (t.letters == e.letters) out[static_cast<size_t>(e.letters)].push_back(BuildRecord(t, e));
        return out;
    }();
    static const std::vector<std::string> none;
    if (n < kMinLetters || n > kMaxLetters) return none;
    return tables[static_cast<size_t>(n)];
}

// Missing characters count as zeros on the right: "05" gives 50 and an empty string 0. Characters
// after the third are ignored, and non-digits are not rejected.
int str3int(std::string_view str) {
    auto digit = [&](size_t i) { return (i < str.size() ? static_cast<unsigned char>(str[i]) : '0') - 48; };
    return digit(0) * 100 + digit(1) * 10 + digit(2);
}

// Splits the record into views, then reads header and letters by index. A missing field reads as
// 0, so a count beyond the record's letters still yields entries, with x at -100 or lower.
DecodedLayout DecodeLayoutRecord(const std::string& record, std::string_view word, int count) {
    std::vector<std::string_view> f;
    std::string_view rest(record);
    while (true) {
        size_t comma = rest.find(',');
        if (comma == std::string_view::npos) {
            if (!rest.empty()) f.push_back(rest);
            break;
        }
        f.push_back(rest.substr(0, comma));
        rest = rest.substr(comma + 1);
    }
    auto field = [&f](size_t i) { return i < f.size() ? f[i] : std::string_view{}; };

    DecodedLayout out;
    out.MjMastInitTargetIdx = str3int(field(1));
    out.MastStartZoomVal = str3int(field(3));
    out.MastEndZoomVal = str3int(field(4));
    const int rot = str3int(field(5));
    // Values above 500 stand for negative results: 515 gives -0.15 and 520 gives -0.2, while 15
    // would give 0.15.
    out.MastRotVal = rot < 500 ? static_cast<float>(rot) * 0.01f : static_cast<float>(500 - rot) * 0.01f;

    auto letterIs = [&word](int k, char c) { return k >= 0 && k < static_cast<int>(word.size()) && word[k] == c; };
    int narrowing = 0;
    for (int k = 0; k < count; ++k) {
        const size_t i = 12 + 10 * static_cast<size_t>(k);
        // An "i" or "l" pulls in itself and the letter after it, and narrowing is never reset. For
        // "fill" it runs 0, 2, 5, 7, so the x fields 100 107 114 121 become 0, 5, 9, 14.
        if (letterIs(k, 'i')) narrowing += 2;
        if (letterIs(k - 1, 'i')) narrowing += 2;
        if (letterIs(k, 'l')) narrowing += 1;
        if (letterIs(k - 1, 'l')) narrowing += 1;
        LetterLayout l;
        l.colorIdx = str3int(field(i + 3));
        l.pathStr = std::string(field(i + 4));
        l.speed = static_cast<float>(str3int(field(i + 5))) * 0.1f;
        l.delay = static_cast<float>(str3int(field(i + 6))) * 0.1f;
        // x is stored with 100 added and z with 120, which lets the fields hold negative positions
        // without a minus sign: a z of 100 becomes -20.
        l.pos = {static_cast<float>(str3int(field(i)) - 100 - narrowing), static_cast<float>(str3int(field(i + 1))),
                 static_cast<float>(str3int(field(i + 2)) - 120)};
        out.letters.push_back(std::move(l));
    }
    return out;
}

}  // namespace lexi
