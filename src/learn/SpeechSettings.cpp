/*
 * Maps the speech settings to two integer prefs and back, reading any unexpected number as the
 * default.
 */
#include "learn/SpeechSettings.h"

#include "platform/Prefs.h"

namespace lexi {

SpeechSettings SpeechSettings::Read(Prefs& prefs) {
    SpeechSettings s;
    s.on = prefs.GetInt(kSpeechOffKey) != 1;
    s.accent = prefs.GetInt(kSpeechAccentKey) == 1 ? Accent::British : Accent::American;
    return s;
}

void SpeechSettings::Write(Prefs& prefs) const {
    // Comparing with what Read makes of the store leaves a missing key unwritten while the default
    // is wanted.
    SpeechSettings stored = Read(prefs);
    if (stored.on != on) prefs.SetInt(kSpeechOffKey, on ? 0 : 1);
    if (stored.accent != accent) prefs.SetInt(kSpeechAccentKey, static_cast<int>(accent));
}

std::string SpeechSettings::Voice() const { return accent == Accent::British ? "en-gb" : "en-us"; }

}  // namespace lexi
