// The record of the controller's lesson: read at start-up for the display, written when the
// lesson's set is passed.
#include "platform/Engine.h"
#include "platform/Log.h"
#include "play/PlayScript.h"
#include "play/Records.h"
#include "state/SharedState.h"

namespace lexi {

void PlayScript::ReadRecord(int ret, int rel) {
    Prefs& prefs = engine().prefs();
    RecordTime = ReadRecordTime(prefs, ret, rel);
    RecordTimeFormatted = FormatPlayTime(RecordTime) + "#" + std::to_string(prefs.GetInt(RecordCountKey(ret, rel)));
}

void PlayScript::WriteRecord(int red, int rel, float val) {
    if (val < kRecordTimeFloor) return;
    Prefs& prefs = engine().prefs();
    const auto& maxLevel = shared().MenuScript.MaxLevel;
    int diff = (red >= 0 && red <= 3) ? red : 0;

    if (rel >= ReadRecordRunLevelMax(prefs, red, maxLevel[diff])) prefs.SetInt(RecordRunLevelMaxKey(red), rel + 1);

    std::string timeKey = RecordTimeKey(red, rel);
    float best = ReadRecordTime(prefs, red, rel);
    LogLine("Write b " + timeKey + " " + FormatFloat(best));
    if (best < kRecordTimeFloor || val < best) {
        prefs.SetFloat(timeKey, val);
        RecordTimeFormatted = FormatPlayTime(val);
        LogLine("Write b ok ");
    }

    std::string countKey = RecordCountKey(red, rel);
    int count = prefs.GetInt(countKey);
    if (count < kRecordCountMax) prefs.SetInt(countKey, count + 1);
}

}  // namespace lexi
