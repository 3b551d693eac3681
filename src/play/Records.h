#pragma once
// The stored records of lessons: the keys, the play-time text and the reading the level list
// does. The play controller reads and writes its own lesson's record through these keys too,
// so both sides always agree on the format.
#include <string>
#include <vector>

namespace lexi {

class Engine;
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
float ReadRecordTime(Prefs& prefs, int red, int rel);
// The unlock value of a difficulty, held to 0 ... maxLevel.
int ReadRecordRunLevelMax(Prefs& prefs, int red, int maxLevel);

// What the level list reads at its start-up (LevelScript's ReadRecord): the unlock value goes
// to LevelScript's RecordRunLevelMax, the play counts of lessons 0..339 (negative read as 0)
// into RecordCount.
void ReadLevelRecord(Engine& engine, int red, std::vector<int>& RecordCount);

}  // namespace lexi
