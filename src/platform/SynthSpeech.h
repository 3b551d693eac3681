#pragma once
// Speech synthesised on the desktop: a worker thread turns texts into clips ahead of need and
// keeps them in a small cache, so a tap on a word already prepared goes to the mixer at once;
// a text not yet prepared is synthesised on the worker and played when it is ready, unless
// something newer was asked for meanwhile. The game's step never waits for the synthesiser.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/Speech.h"
#include "platform/SpeechCache.h"

namespace lexi {

class SynthSpeech : public Speech {
public:
    // About two sets of words with their examples.
    static constexpr size_t kDefaultCacheBytes = 2u << 20;

    explicit SynthSpeech(std::unique_ptr<SpeechSynth> synth, size_t cacheBytes = kDefaultCacheBytes);
    ~SynthSpeech() override;
    SynthSpeech(const SynthSpeech&) = delete;
    SynthSpeech& operator=(const SynthSpeech&) = delete;

    void Prepare(const std::vector<std::string>& texts, const std::string& voice) override;
    void Speak(const std::string& text, const std::string& voice, float volume) override;
    std::vector<Utterance> TakeSpoken() override;
    void SetOutput(AudioOut* out) override;

    // For the benchmark and tests: waits until nothing is queued or being synthesised.
    void WaitIdle();
    bool IsCached(const std::string& text, const std::string& voice);
    size_t CacheBytes();
    size_t CacheCount();

private:
    struct Job {
        std::string text, voice;
        float volume = 0;
        uint64_t serial = 0;  // of the utterance it answers; 0 when only preparing
    };
    struct Said {
        Utterance u;
        uint64_t serial = 0;
        bool pending = false;
    };

    void Work();
    Said* FindSaid(uint64_t serial);
    // Under the lock: the clip goes to the mixer and the utterance learns its length.
    void Play(Said& said, const AudioClip& clip, float volume);

    std::unique_ptr<SpeechSynth> synth;
    std::mutex lock;
    std::condition_variable wake, settled;
    SpeechCache cache;
    std::optional<Job> asked;   // the latest Speak still waiting for synthesis
    std::deque<Job> ahead;      // Prepare's texts, in order
    bool working = false;       // the worker holds a job
    bool stopping = false;
    uint64_t latest = 0;        // serial of the latest Speak
    std::vector<Said> said;
    AudioOut* output = nullptr;
    bool noDeviceLogged = false;
    std::set<std::string> failedLogged;  // each reason once
    std::thread worker;
};

}  // namespace lexi
