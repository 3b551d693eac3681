#pragma once
// The stored records of lessons: the keys, the play-time text, the write after a passed lesson
// and the reading the level list does. The play controller and the level list both go through
// these functions, so both sides always agree on the format.
//
// A record never gets worse: a write merges with what the store holds when it is committed,
// so counts and unlock values never fall and best times never rise, whatever was read before.
#include <string>
#include <vector>

namespace lexi {

class Prefs;

constexpr int kRecordCountLessons = 340;  // lessons the level list reads counts for
constexpr float kRecordTimeFloor = 2.0f;  // a time below this is no record
constexpr float kRecordTimeCeiling = 6000.0f;  // the play clock never reaches this
constexpr int kRecordCountMax = 999999;

// "RecordRunLevelMax" + d, "RecordTime" + d + "_" + n, "RecordCount" + d + "_" + n.
std::string RecordRunLevelMaxKey(int red);
std::string RecordTimeKey(int red, int rel);
std::string RecordCountKey(int red, int rel);

// Whole minutes and the seconds within the minute, "MM:SS" (minutes widen past 99).
std::string FormatPlayTime(float seconds);
// Shortest text that reads back as the same float ("95.2", "1.7777778").
std::string FormatFloat(float value);

// A stored best time as the game trusts it: 0 (no record) unless finite and below 6000 s.
float ReadRecordTime(const Prefs& store, int red, int rel);

// What one passed lesson did to its record, as the store showed it before the write.
struct LessonRecordWrite {
    bool written = false;  // false: the time was too short (or no time), nothing was stored
    float oldBest = 0;     // the best time before, as read ("Write b" logs it)
    bool newBest = false;  // the pass beat it, or there was no record
};

// Stores the record of a passed lesson in one transaction: the unlock value rises to lesson + 1,
// the best time falls to time, the count rises by one (to 999999 at most); a time below 2 s
// stores nothing. Logs "Write b KEY OLD" and, for a new best, "Write b ok ".
LessonRecordWrite WriteLessonRecord(Prefs& store, int list, int lesson, float time);

// What the level list shows of a list: the unlock value and the play counts of lessons 0 to
// 339, negative values read as 0. The unlock value is not held to the list's lesson count; the
// level list does that with its own.
struct ListRecord {
    int RecordRunLevelMax = 0;
    std::vector<int> RecordCount;
};
ListRecord ReadListRecord(const Prefs& store, int list);

}  // namespace lexi
