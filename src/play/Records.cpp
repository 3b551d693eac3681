#include "play/Records.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/Log.h"
#include "platform/Prefs.h"

namespace lexi {

namespace {

// A stored best time that counts as a record.
bool IsRecordTime(std::optional<float> t) {
    return t && std::isfinite(*t) && *t >= kRecordTimeFloor && *t < kRecordTimeCeiling;
}

}  // namespace

std::string RecordRunLevelMaxKey(int red) { return "RecordRunLevelMax" + std::to_string(red); }

std::string RecordTimeKey(int red, int rel) {
    return "RecordTime" + std::to_string(red) + "_" + std::to_string(rel);
}

std::string RecordCountKey(int red, int rel) {
    return "RecordCount" + std::to_string(red) + "_" + std::to_string(rel);
}

std::string FormatPlayTime(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    long long whole = static_cast<long long>(std::floor(seconds));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", whole / 60, whole % 60);
    return buf;
}

std::string FormatFloat(float value) {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

float ReadRecordTime(const Prefs& store, int red, int rel) {
    float t = store.GetFloat(RecordTimeKey(red, rel));
    return (std::isfinite(t) && t < kRecordTimeCeiling) ? t : 0.0f;
}

LessonRecordWrite WriteLessonRecord(Prefs& store, int list, int lesson, float time) {
    LessonRecordWrite result;
    if (!(time >= kRecordTimeFloor)) return result;  // NaN too
    const std::string unlockKey = RecordRunLevelMaxKey(list);
    const std::string timeKey = RecordTimeKey(list, lesson);
    const std::string countKey = RecordCountKey(list, lesson);
    // The last lesson a script can set has no lesson after it to open.
    const int unlock = lesson == INT_MAX ? INT_MAX : lesson + 1;

    result.written = true;
    result.oldBest = ReadRecordTime(store, list, lesson);
    result.newBest = result.oldBest < kRecordTimeFloor || time < result.oldBest;

    // Merged with the stored values at commit time, not with what was read above: a value
    // written meanwhile (by a kept write, another game) is only ever improved on.
    store.Update([=](PrefsTxn& t) {
        // A damaged or missing unlock value reads as 0, as the level list reads it.
        if (unlock > std::max(0, t.FindInt(unlockKey).value_or(0))) t.PutInt(unlockKey, unlock);
        std::optional<float> best = t.FindFloat(timeKey);
        if (!IsRecordTime(best) || time < *best) t.PutFloat(timeKey, time);
        int count = t.FindInt(countKey).value_or(0);
        if (count < kRecordCountMax) t.PutInt(countKey, count + 1);
    });
    LogLine("Write b " + timeKey + " " + FormatFloat(result.oldBest));
    if (result.newBest) LogLine("Write b ok ");
    return result;
}

ListRecord ReadListRecord(const Prefs& store, int list) {
    ListRecord r;
    r.RecordRunLevelMax = std::max(0, store.GetInt(RecordRunLevelMaxKey(list)));
    r.RecordCount.assign(kRecordCountLessons, 0);
    for (int k = 0; k < kRecordCountLessons; ++k) r.RecordCount[k] = std::max(0, store.GetInt(RecordCountKey(list, k)));
    return r;
}

}  // namespace lexi
