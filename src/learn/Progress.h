#pragma once
// The figures of the progress page for one list, read from the game's records (which it only
// reads) and from the learning tables.
#include <array>
#include <vector>

#include "learn/LearnStore.h"

namespace lexi {

class Engine;

constexpr int kChartDays = 30;
constexpr int kBestTimes = 5;

struct LessonTime {
    int lesson = 0;  // index from 0
    float seconds = 0;
};

struct ListProgress {
    int lessons = 0;        // lessons of the list
    int lessonsPassed = 0;  // with at least one recorded pass
    // Words of passed lessons and words learned through review, less those in review now.
    int wordsLearned = 0;
    int inReview = 0;
    int dueToday = 0;
    std::vector<LessonTime> best;  // the fastest lessons, fastest first, at most five
    std::array<int, kChartDays> setsPerDay{};  // oldest first; the last is today
    int streak = 0;
};

ListProgress ReadListProgress(Engine& engine, LearnStore& store, int list, int today);

// Days in a row, up to today, with a set played; a day not yet played today does not break it.
int CurrentStreak(const std::vector<DayCount>& days, int today);

}  // namespace lexi
