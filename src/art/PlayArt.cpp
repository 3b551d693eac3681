// Play-scene resources besides the pictures (those are in art/Pictures.cpp): the final
// confetti and the two sounds, synthesised on first use.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/Art.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// ---- Sounds, synthesised at 22050 Hz.
constexpr int kRate = 22050;
constexpr float kTwoPi = 6.28318530718f;

// A bright rising sweep for the letters' flight: 0.9 s, 330 Hz to 1320 Hz, with an octave above.
std::shared_ptr<AudioClip> IntroSweep(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = kRate;
    int n = static_cast<int>(0.9f * kRate);
    clip->samples.resize(n);
    float phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / n;
        float f = 330.0f * std::pow(4.0f, t);
        phase += kTwoPi * f / kRate;
        float env = std::min(1.0f, t * 25.0f) * std::pow(1.0f - t, 1.5f);
        clip->samples[i] = 0.45f * env * (std::sin(phase) + 0.3f * std::sin(2 * phase));
    }
    return clip;
}

// A soft two-note chime for a hint: bell partials that fade over 0.8 s.
std::shared_ptr<AudioClip> HintChime(const std::string& path) {
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->sampleRate = kRate;
    int n = static_cast<int>(0.8f * kRate);
    clip->samples.assign(n, 0.0f);
    struct Note {
        float start, freq;
    };
    constexpr Note kNotes[] = {{0.0f, 880.0f}, {0.12f, 1318.5f}};
    for (const Note& note : kNotes) {
        for (int i = static_cast<int>(note.start * kRate); i < n; ++i) {
            float t = static_cast<float>(i) / kRate - note.start;
            float env = std::min(1.0f, t * 200.0f) * std::exp(-t * 5.0f);
            float s = std::sin(kTwoPi * note.freq * t) + 0.25f * std::sin(kTwoPi * note.freq * 2.76f * t);
            clip->samples[i] += 0.28f * env * s;
        }
    }
    return clip;
}

}  // namespace

void RegisterPlayArt(Resources& res) {
    auto confetti = std::make_shared<Prefab>();
    confetti->path = "Particles/MyFinalLeapDown";
    confetti->make = [](Engine& e) {
        GameObject* o = e.CreateObject("MyFinalLeapDown");
        auto* fx = o->AddComponent<ParticleEffect>();
        fx->SetLook("confetti", 4.0f, 7);
        return o;
    };
    res.Register<Prefab>(confetti->path, confetti);

    res.RegisterFactory<AudioClip>("Sounds/IntroSweep", IntroSweep);
    res.RegisterFactory<AudioClip>("Sounds/HintChime", HintChime);
}

}  // namespace lexi
