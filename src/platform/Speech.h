#pragma once
// Spoken words: the game asks for a text to be said in a voice, and the host says it. The
// desktop synthesises it into the game's own mixer (SynthSpeech); a browser host may hand it to
// the page's own speech synthesis instead. Either way the game hears back what was said, so
// the driver can report speech where nothing is heard.
#include <memory>
#include <string>
#include <vector>

namespace lexi {

struct AudioClip;
class AudioOut;

// One thing said: the text, the voice ("en-us", "en-gb") and how long it lasts (0 while not
// known, or when it was never synthesised). heard is false when no sound device took it.
struct Utterance {
    std::string text;
    std::string voice;
    int durationMs = 0;
    bool heard = false;
};

class Speech {
public:
    virtual ~Speech() = default;
    // Texts likely to be asked for soon; a host that synthesises does so now, off the step.
    virtual void Prepare(const std::vector<std::string>& texts, const std::string& voice) = 0;
    // Says text, cutting whatever is still being said. Never waits for synthesis.
    virtual void Speak(const std::string& text, const std::string& voice, float volume) = 0;
    // The utterances since the last call, oldest first. Waits (briefly) for the length of any
    // still being synthesised, so it belongs outside the game's step (the driver's state).
    virtual std::vector<Utterance> TakeSpoken() = 0;
    // Where the sound goes: null when there is no device.
    virtual void SetOutput(AudioOut* out) = 0;
};

// Text in, mono samples out. Synthesize may run on any thread, one call at a time.
class SpeechSynth {
public:
    virtual ~SpeechSynth() = default;
    // False with a reason when the text cannot be said in that voice.
    virtual bool Synthesize(const std::string& text, const std::string& voice, AudioClip& out,
                            std::string& why) = 0;
};

// The espeak-ng library where the build has it, otherwise a synthesiser that always says why
// it cannot speak.
std::unique_ptr<SpeechSynth> MakeEspeakSynth();

// The build's speech: espeak-ng synthesised on a worker (SynthSpeech) on the desktop, the
// page's own speech synthesis in the browser, whose build has neither espeak-ng nor threads.
std::shared_ptr<Speech> MakeHostSpeech();

}  // namespace lexi
