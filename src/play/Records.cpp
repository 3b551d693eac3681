#include "play/Records.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/Engine.h"
#include "state/SharedState.h"

namespace lexi {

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

float ReadRecordTime(Prefs& prefs, int red, int rel) {
    float t = prefs.GetFloat(RecordTimeKey(red, rel));
    return (std::isfinite(t) && t < kRecordTimeCeiling) ? t : 0.0f;
}

int ReadRecordRunLevelMax(Prefs& prefs, int red, int maxLevel) {
    int v = prefs.GetInt(RecordRunLevelMaxKey(red));
    if (v < 0) return 0;
    return v > maxLevel ? maxLevel : v;
}

void ReadLevelRecord(Engine& engine, int red, std::vector<int>& RecordCount) {
    auto& s = Shared(engine);
    int diff = (red >= 0 && red <= 3) ? red : 0;
    s.LevelScript.RecordRunLevelMax = ReadRecordRunLevelMax(engine.prefs(), red, s.MenuScript.MaxLevel[diff]);
    RecordCount.assign(kRecordCountLessons, 0);
    for (int k = 0; k < kRecordCountLessons; ++k) {
        int c = engine.prefs().GetInt(RecordCountKey(red, k));
        RecordCount[k] = c < 0 ? 0 : c;
    }
}

}  // namespace lexi
