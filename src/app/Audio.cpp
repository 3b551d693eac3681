/*
 * Mixes short clips into one mono float stream on an SDL audio device. Clips are resampled to the
 * device rate and scaled on the calling thread, then handed to the voice list under the device
 * lock; the SDL callback adds them up and drops the finished ones. The device runs only while
 * there is something to play: Add starts it and PauseWhenSilent stops it.
 */
#include "app/Audio.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Log.h"

namespace lexi {

namespace {
// More voices than this at once would only be noise; the oldest makes room.
constexpr size_t kMaxVoices = 8;
}  // namespace

// Closing ends the callbacks before the voice list they read is destroyed.
AudioOutput::~AudioOutput() {
    if (device) SDL_CloseAudioDevice(device);
}

// On failure device stays 0, and the play and stop calls then do nothing.
bool AudioOutput::Open() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogLine(std::string("No sound: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioOutput::Callback;
    want.userdata = this;
    // Only the rate may differ from what was asked, so the callback can count on mono floats.
    // Resample uses the rate actually obtained.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (!device) {
        LogLine(std::string("No sound device, playing silently: ") + SDL_GetError());
        // Also stops SDL's device-watching thread, which would otherwise wake for nothing.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    rate = have.freq;
    return true;  // paused until the first clip
}

// Needs a non-empty clip with a positive rate, which both callers check; size() - 1 would wrap on
// an empty one.
AudioOutput::Voice AudioOutput::Resample(const AudioClip& clip, float volume) const {
    volume = std::clamp(volume, 0.0f, 1.0f);
    Voice v;
    // Linear resampling is plenty for short synthesised cues.
    double step = static_cast<double>(clip.sampleRate) / rate;
    // The last position must not pass the last sample. For 100 samples at 24000 Hz on a 48000 Hz
    // device, step is 0.5 and n is 99 / 0.5 + 1 = 199, ending exactly on sample 99.
    size_t n = static_cast<size_t>(std::floor((clip.samples.size() - 1) / step)) + 1;
    v.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        double pos = i * step;
        size_t a = static_cast<size_t>(pos);
        size_t b = std::min(a + 1, clip.samples.size() - 1);
        float t = static_cast<float>(pos - a);
        v.samples[i] = (clip.samples[a] * (1 - t) + clip.samples[b] * t) * volume;
    }
    return v;
}

// Under the device lock throughout, so a voice added from the speech worker cannot slip in
// between PauseWhenSilent's look and its pause.
void AudioOutput::Add(Voice v) {
    SDL_LockAudioDevice(device);
    if (v.speech)
        voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& o) { return o.speech; }),
                     voices.end());
    // New voices go to the back, so the front is the oldest. Speech is removed before this test:
    // new speech replacing old among eight voices costs no other voice its place.
    if (voices.size() >= kMaxVoices) voices.erase(voices.begin());
    voices.push_back(std::move(v));
    if (!running) {
        running = true;
        SDL_PauseAudioDevice(device, 0);
    }
    SDL_UnlockAudioDevice(device);
}

void AudioOutput::PlayOneShot(const AudioClip& clip, float volume) {
    if (!device || clip.samples.empty() || clip.sampleRate <= 0) return;
    Add(Resample(clip, volume));
}

void AudioOutput::PlaySpeech(const AudioClip& clip, float volume) {
    if (!device || clip.samples.empty() || clip.sampleRate <= 0) return;
    Voice v = Resample(clip, volume);
    v.speech = true;
    Add(std::move(v));
}

void AudioOutput::StopSpeech() {
    if (!device) return;
    SDL_LockAudioDevice(device);
    voices.erase(std::remove_if(voices.begin(), voices.end(), [](const Voice& o) { return o.speech; }),
                 voices.end());
    SDL_UnlockAudioDevice(device);
}

// The callback only removes finished voices, so the device keeps running on silence until this is
// called.
void AudioOutput::PauseWhenSilent() {
    if (!running) return;
    SDL_LockAudioDevice(device);
    if (voices.empty()) {
        running = false;
        SDL_PauseAudioDevice(device, 1);
    }
    SDL_UnlockAudioDevice(device);
}

int AudioOutput::Playing() const { return static_cast<int>(voices.size()); }

// SDL calls this on its audio thread with the device lock held, so the list cannot change during
// the mix.
void AudioOutput::Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<AudioOutput*>(self);
    float* dst = reinterpret_cast<float*>(stream);
    size_t n = static_cast<size_t>(len) / sizeof(float);
    // Voices are added onto the buffer, so it must start at zero; this also leaves silence after a
    // voice that ends partway.
    std::memset(stream, 0, static_cast<size_t>(len));
    for (Voice& v : out->voices) {
        size_t count = std::min(n, v.samples.size() - v.at);
        for (size_t i = 0; i < count; ++i) dst[i] += v.samples[v.at + i];
        v.at += count;
    }
    // Sums can leave the range: two voices at 0.7 make 1.4, which is cut to 1.
    for (size_t i = 0; i < n; ++i) dst[i] = std::clamp(dst[i], -1.0f, 1.0f);
    out->voices.erase(std::remove_if(out->voices.begin(), out->voices.end(),
                                     [](const Voice& v) { return v.at >= v.samples.size(); }),
                      out->voices.end());
}

}  // namespace lexi
