#pragma once
// The player's speech settings, kept in the store under keys of their own: "SpeechOff" (1 when
// the player turned speech off; a key never written reads 0, so speech starts on) and
// "SpeechAccent" (0 American, 1 British; anything else reads as American).
#include <string>

namespace lexi {

class Prefs;

enum class Accent { American = 0, British = 1 };

struct SpeechSettings {
    bool on = true;
    Accent accent = Accent::American;

    static SpeechSettings Read(Prefs& prefs);
    // Writes only the key that differs from what is stored.
    void Write(Prefs& prefs) const;
    // The synthesiser's voice for the accent: "en-us" or "en-gb".
    std::string Voice() const;
};

constexpr const char* kSpeechOffKey = "SpeechOff";
constexpr const char* kSpeechAccentKey = "SpeechAccent";
// Spoken at the level of the game's other sounds.
constexpr float kSpeechVolume = 0.7f;

}  // namespace lexi
