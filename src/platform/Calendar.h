#pragma once
// Calendar days for the features that count days (due dates, play history): a day is a whole
// number counted from 1970-01-01, written "YYYY-MM-DD" in the store. Today is the local date of
// the system clock unless a test has fixed it.
#include <optional>
#include <string>

namespace lexi {

// The day number of a date of the proleptic Gregorian calendar.
int DayFromDate(int year, int month, int dayOfMonth);
// "2024-03-09".
std::string IsoDate(int day);
// Reads exactly "YYYY-MM-DD" naming a real date; false for anything else.
bool ParseIsoDate(const std::string& text, int& day);

class Calendar {
public:
    // The fixed day if one was set, else the local date now.
    int Today() const;
    void SetToday(int day) { fixedDay = day; }
    bool Fixed() const { return fixedDay.has_value(); }

private:
    std::optional<int> fixedDay;
};

}  // namespace lexi
