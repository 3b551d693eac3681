// The record of the controller's lesson: read at start-up for the display, written when the
// lesson's set is passed.
#include "platform/Engine.h"
#include "play/PlayScript.h"
#include "play/Records.h"

namespace lexi {

void PlayScript::ReadRecord(int ret, int rel) {
    const Prefs& store = engine().prefs();
    RecordTime = ReadRecordTime(store, ret, rel);
    RecordTimeFormatted = FormatPlayTime(RecordTime) + "#" + std::to_string(store.GetInt(RecordCountKey(ret, rel)));
}

void PlayScript::WriteRecord(int red, int rel, float val) {
    if (WriteLessonRecord(engine().prefs(), red, rel, val).newBest) RecordTimeFormatted = FormatPlayTime(val);
}

}  // namespace lexi
