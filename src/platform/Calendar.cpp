/*
 * Converts between day numbers and civil dates in whole-number arithmetic, and uses the round trip
 * between the two to reject impossible dates when reading text.
 */
#include "platform/Calendar.h"

#include <cstdio>
#include <ctime>

namespace lexi {

namespace {

// Days from civil and back, after Howard Hinnant's algorithms: eras of 400 years keep the
// arithmetic exact for every date the game can meet.
void DateFromDay(int day, int& year, int& month, int& dayOfMonth) {
    // Counts from 1 March of year 0, so the leap day falls at the end of a counted year. Day 0
    // gives z = 719468, era 4, yoe 369, doy 306 and mp 10, which is 1 January 1970.
    const long z = static_cast<long>(day) + 719468;
    // Division truncates towards zero, so a negative z is shifted first to round down.
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    dayOfMonth = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

}  // namespace

int DayFromDate(int year, int month, int dayOfMonth) {
    // January and February belong to the counted year that began the March before.
    const long y = static_cast<long>(year) - (month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153L * (month > 2 ? month - 3 : month + 9) + 2) / 5 + dayOfMonth - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return static_cast<int>(era * 146097 + doe - 719468);
}

std::string IsoDate(int day) {
    int y, m, d;
    DateFromDay(day, y, m, d);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

bool ParseIsoDate(const std::string& text, int& day) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    // With digits alone in these places, stoi below cannot throw.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return false;
    const int y = std::stoi(text.substr(0, 4)), m = std::stoi(text.substr(5, 2)), d = std::stoi(text.substr(8, 2));
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    const int candidate = DayFromDate(y, m, d);
    // 31 February comes back as a day of March: such a date does not exist.
    if (IsoDate(candidate) != text) return false;
    // Written only on success, so the caller's value survives a failed parse.
    day = candidate;
    return true;
}

int Calendar::Today() const {
    if (fixedDay) return *fixedDay;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0.
    return DayFromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

}  // namespace lexi
