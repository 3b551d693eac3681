/*
 * Gathers one list's figures by joining the game's lesson records with the learning tables.
 * Lessons passed and words learned through review go into one set, so a word counts once, and the
 * deck is then taken out of it.
 */
#include "learn/Progress.h"

#include <algorithm>
#include <set>

#include "learn/Learning.h"
#include "platform/Engine.h"
#include "play/Records.h"
#include "state/Difficulty.h"
#include "state/SharedState.h"

namespace lexi {

int CurrentStreak(const std::vector<DayCount>& days, int today) {
    std::set<int> played;
    for (const DayCount& d : days)
        if (d.sets > 0) played.insert(d.day);
    // Counting starts yesterday when today has no set: days 7, 8 and 9 played give 3 on day 10,
    // and 0 on day 11.
    int day = played.count(today) ? today : today - 1;
    int streak = 0;
    while (played.count(day)) {
        ++streak;
        --day;
    }
    return streak;
}

ListProgress ReadListProgress(Engine& engine, LearnStore& store, int list, int today) {
    ListProgress p;
    list = PlayedList(list);
    Prefs& prefs = engine.prefs();
    p.lessons = std::min(Shared(engine).MenuScript.MaxLevel[list], kRecordCountLessons);

    Learning* learning = LearningOf(engine);
    const int words = learning ? learning->ListSize(engine, list) : 0;
    std::set<int> learned;
    for (int n = 0; n < p.lessons; ++n) {
        if (prefs.GetInt(RecordCountKey(list, n)) <= 0) continue;
        ++p.lessonsPassed;
        // A lesson past the end of a short list plays its records from the start again.
        for (int i = 0; i < 3 && words > 0; ++i) learned.insert((3 * n + i) % words);
        if (float t = ReadRecordTime(prefs, list, n); t >= kRecordTimeFloor) p.best.push_back({n, t});
    }
    for (int r : store.LearnedRecords(list)) learned.insert(r);
    const std::vector<DeckWord> deck = store.Deck(list);
    for (const DeckWord& w : deck) {
        // A word back in review does not count as learned, even if its lesson was passed.
        learned.erase(w.record);
        if (w.due <= today) ++p.dueToday;
    }
    p.wordsLearned = static_cast<int>(learned.size());
    p.inReview = static_cast<int>(deck.size());

    // Stable, so equal times stay in lesson order.
    std::stable_sort(p.best.begin(), p.best.end(),
                     [](const LessonTime& a, const LessonTime& b) { return a.seconds < b.seconds; });
    if (p.best.size() > kBestTimes) p.best.resize(kBestTimes);

    // Read from day 0 rather than the chart's first day, since a streak may be longer than the
    // chart.
    const std::vector<DayCount> days = store.SetsPerDay(list, 0, today);
    for (const DayCount& d : days) {
        // With today at 100 the chart covers days 71 to 100, at indexes 0 to 29.
        const int at = d.day - (today - (kChartDays - 1));
        if (at >= 0 && at < kChartDays) p.setsPerDay[at] = d.sets;
    }
    p.streak = CurrentStreak(days, today);
    return p;
}

}  // namespace lexi
