// The espeak-ng library as a synthesiser. The library keeps one voice and one output buffer for
// the whole process, so every call goes through one lock, and it is started once, on the first
// word, in synchronous mode: espeak_Synth returns with the whole text in our buffer.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/Resources.h"
#include "platform/Speech.h"

#ifdef LEXI_HAVE_ESPEAK
#include <espeak-ng/speak_lib.h>
#endif

namespace lexi {

namespace {

#ifdef LEXI_HAVE_ESPEAK

// Slower than the library's 175 words a minute: the listeners are learning the words.
constexpr int kWordsPerMinute = 150;
// Samples quieter than this at either end are the library's padding, not speech.
constexpr float kQuiet = 0.004f;
// What is kept before the first loud sample, so the onset is not clipped.
constexpr double kLeadSeconds = 0.010;

std::mutex& EspeakLock() {
    static std::mutex m;
    return m;
}

int Collect(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0 || !events) return 0;
    auto* out = static_cast<std::vector<float>*>(events->user_data);
    if (!out) return 0;
    out->reserve(out->size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return 0;
}

class EspeakSynth : public SpeechSynth {
public:
    bool Synthesize(const std::string& text, const std::string& voice, AudioClip& out, std::string& why) override {
        std::lock_guard<std::mutex> hold(EspeakLock());
        if (!Start(why)) return false;
        if (voice != currentVoice) {
            // By language, not by file name: the British voice's file is plain "en".
            espeak_VOICE wanted{};
            wanted.languages = voice.c_str();
            if (espeak_SetVoiceByProperties(&wanted) != EE_OK) {
                why = "espeak-ng has no voice " + voice;
                currentVoice.clear();
                return false;
            }
            espeak_SetParameter(espeakRATE, kWordsPerMinute, 0);
            currentVoice = voice;
        }
        std::vector<float> samples;
        espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                                        nullptr, &samples);
        if (err != EE_OK) {
            why = "espeak-ng could not say \"" + text + "\"";
            return false;
        }
        auto loud = [](float s) { return std::fabs(s) >= kQuiet; };
        auto first = std::find_if(samples.begin(), samples.end(), loud);
        if (first == samples.end()) {
            why = "espeak-ng gave no sound for \"" + text + "\"";
            return false;
        }
        auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
        auto lead = static_cast<long>(kLeadSeconds * rate);
        first -= std::min<long>(lead, first - samples.begin());
        out.path = "Speech/" + voice + "/" + text;
        out.sampleRate = rate;
        out.samples.assign(first, last);
        return true;
    }

private:
    // Under the lock. A library that failed to start is not tried again.
    bool Start(std::string& why) {
        if (rate > 0) return true;
        if (failed) {
            why = "espeak-ng did not start";
            return false;
        }
        int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        if (r <= 0) {
            failed = true;
            why = "espeak-ng did not start (no voice data?)";
            return false;
        }
        espeak_SetSynthCallback(&Collect);
        rate = r;
        return true;
    }

    // The library's state is the process's, so ours is too.
    static inline int rate = 0;
    static inline bool failed = false;
    static inline std::string currentVoice;
};

#else

class EspeakSynth : public SpeechSynth {
public:
    bool Synthesize(const std::string&, const std::string&, AudioClip&, std::string& why) override {
        why = "this build has no speech synthesiser";
        return false;
    }
};

#endif

}  // namespace

std::unique_ptr<SpeechSynth> MakeEspeakSynth() { return std::make_unique<EspeakSynth>(); }

}  // namespace lexi
