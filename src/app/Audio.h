#pragma once
// One-shot sound through SDL audio: each clip is resampled to the device rate once, scaled by
// its volume and mixed with whatever still plays. Without a device the game is silent and
// says so in one log line.
#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/Engine.h"

namespace lexi {

class AudioOutput : public AudioOut {
public:
    AudioOutput() = default;
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; false (with the log line) when there is none.
    bool Open();
    void PlayOneShot(const AudioClip& clip, float volume) override;
    void PlaySpeech(const AudioClip& clip, float volume) override;
    void StopSpeech() override;
    int Playing() const;
    // Stops the device while nothing plays, so a quiet game does not mix silence a hundred
    // times a second; the next clip starts it again. The host calls it once a loop.
    void PauseWhenSilent();

private:
    static void Callback(void* self, Uint8* stream, int len);
    struct Voice {
        std::vector<float> samples;
        size_t at = 0;
        bool speech = false;
    };
    Voice Resample(const AudioClip& clip, float volume) const;
    void Add(Voice v);
    SDL_AudioDeviceID device = 0;
    std::atomic<bool> running{false};  // the speech worker adds voices too
    int rate = 48000;
    std::vector<Voice> voices;  // touched by the audio thread under the device lock
};

}  // namespace lexi
