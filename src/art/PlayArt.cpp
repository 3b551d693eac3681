// Placeholder art of the play scene: the backgrounds per difficulty, the dialog and test button
// pictures (each with its pressed picture), the hint button, the right/wrong marks, the final
// confetti and the two sounds. Shapes are drawn from signed distances with a one-pixel soft
// edge; everything is made on first use, so start-up pays only for what a scene shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "art/Art.h"
#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

struct Rgba {
    float r, g, b, a = 1;
};

constexpr Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}
constexpr Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The play scene's palette (the scene's widgets use the same hues).
constexpr Rgba kWhite{1, 1, 1};
constexpr Rgba kGreen{0.24f, 0.75f, 0.48f};
constexpr Rgba kBlue{0.24f, 0.55f, 0.96f};
constexpr Rgba kOrange{0.95f, 0.60f, 0.22f};
constexpr Rgba kGold{0.98f, 0.80f, 0.30f};
constexpr Rgba kRed{0.90f, 0.30f, 0.28f};
constexpr Rgba kGrey{0.78f, 0.80f, 0.84f};

using Sdf = std::function<float(Vec2)>;

class Canvas2D {
public:
    Canvas2D(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

    // Covers where sdf < 0 with a one-pixel soft edge; colour by position.
    void Fill(const Sdf& sdf, const std::function<Rgba(Vec2)>& colour) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Vec2 p{x + 0.5f, y + 0.5f};
                float cover = std::clamp(0.5f - sdf(p), 0.0f, 1.0f);
                if (cover > 0) Blend(px[static_cast<size_t>(y) * w + x], colour(p), cover);
            }
    }
    void Fill(const Sdf& sdf, Rgba c) {
        Fill(sdf, [c](Vec2) { return c; });
    }

    std::shared_ptr<Sprite> ToSprite(const std::string& path) const {
        auto bmp = std::make_shared<Bitmap>();
        bmp->width = w;
        bmp->height = h;
        bmp->rgba.resize(px.size() * 4);
        auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        for (size_t i = 0; i < px.size(); ++i) {
            bmp->rgba[i * 4 + 0] = byte(px[i].r);
            bmp->rgba[i * 4 + 1] = byte(px[i].g);
            bmp->rgba[i * 4 + 2] = byte(px[i].b);
            bmp->rgba[i * 4 + 3] = byte(px[i].a);
        }
        auto s = std::make_shared<Sprite>();
        s->path = path;
        s->image = bmp;
        return s;
    }

    int w, h;

private:
    // Straight-alpha "over".
    static void Blend(Rgba& dst, Rgba src, float cover) {
        float a = src.a * cover;
        float outA = a + dst.a * (1 - a);
        if (outA <= 0) return;
        dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
        dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
        dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
        dst.a = outA;
    }

    std::vector<Rgba> px;
};

Sdf RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](Vec2 p) {
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        float hx = (x1 - x0) * 0.5f - r, hy = (y1 - y0) * 0.5f - r;
        float qx = std::fabs(p.x - cx) - hx, qy = std::fabs(p.y - cy) - hy;
        float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Sdf Circle(float cx, float cy, float r) {
    return [=](Vec2 p) { return std::hypot(p.x - cx, p.y - cy) - r; };
}

// Distance to a thick segment.
Sdf Stroke(Vec2 a, Vec2 b, float half) {
    return [=](Vec2 p) {
        float dx = b.x - a.x, dy = b.y - a.y;
        float t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
        return std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t)) - half;
    };
}

Sdf Union(Sdf a, Sdf b) {
    return [a, b](Vec2 p) { return std::min(a(p), b(p)); };
}

// A raised button: a darker rim under a lit face; pressed, the face sinks onto the rim.
std::shared_ptr<Sprite> RaisedButton(const std::string& path, Rgba base, bool pressed, int w, int h, float r) {
    Canvas2D c(w, h);
    float x1 = w - 4.0f, y1 = h - 4.0f;
    c.Fill(RoundRect(4, 8, x1, y1, r), Shade(base, 0.72f));
    float top = pressed ? 8.0f : 4.0f, bottom = pressed ? y1 - 2 : y1 - 10;
    Rgba lit = pressed ? Shade(base, 0.9f) : Mix(base, kWhite, 0.18f);
    Rgba low = pressed ? Shade(base, 0.82f) : base;
    c.Fill(RoundRect(4, top, x1, bottom, r), [=](Vec2 p) { return Mix(lit, low, (p.y - top) / (bottom - top)); });
    // A soft highlight along the upper edge.
    c.Fill(RoundRect(r * 0.5f, top + 8, w - r * 0.5f, top + 30, 11), Rgba{1, 1, 1, pressed ? 0.10f : 0.22f});
    return c.ToSprite(path);
}

// Dialog and test buttons are pills; the hint button is a rounded square.
std::shared_ptr<Sprite> PillButton(const std::string& path, Rgba base, bool pressed) {
    return RaisedButton(path, base, pressed, 256, 112, 48);
}
std::shared_ptr<Sprite> HintButton(const std::string& path, bool pressed) {
    return RaisedButton(path, kGold, pressed, 192, 152, 40);
}

std::shared_ptr<Sprite> Mark(const std::string& path, int kind) {
    Canvas2D c(128, 128);
    if (kind == 0) {  // not answered yet: a quiet ring
        c.Fill(Circle(64, 64, 52), kGrey);
        c.Fill(Circle(64, 64, 40), Rgba{1, 1, 1, 1});
        return c.ToSprite(path);
    }
    c.Fill(Circle(64, 64, 58), kind == 1 ? kGreen : kRed);
    Sdf glyph = kind == 1 ? Union(Stroke({34, 66}, {56, 88}, 9), Stroke({56, 88}, {96, 42}, 9))
                          : Union(Stroke({40, 40}, {88, 88}, 9), Stroke({88, 40}, {40, 88}, 9));
    c.Fill(glyph, kWhite);
    return c.ToSprite(path);
}

// Backgrounds: a soft vertical wash per difficulty with a few large pale circles.
struct Backdrop {
    Rgba top, bottom, dots;
};
constexpr Backdrop kBackdrops[] = {
    {{0.99f, 0.95f, 0.86f}, {0.96f, 0.86f, 0.72f}, {1.0f, 1.0f, 1.0f, 0.28f}},    // Easy: warm sand
    {{0.88f, 0.95f, 0.90f}, {0.70f, 0.86f, 0.78f}, {1.0f, 1.0f, 1.0f, 0.26f}},    // Medium: mint
    {{0.88f, 0.91f, 0.99f}, {0.70f, 0.76f, 0.94f}, {1.0f, 1.0f, 1.0f, 0.24f}},    // Hard: sky
    {{0.97f, 0.89f, 0.93f}, {0.90f, 0.72f, 0.82f}, {1.0f, 1.0f, 1.0f, 0.24f}},    // Common: rose
};

std::shared_ptr<Sprite> Background(const std::string& path, const Backdrop& b) {
    Canvas2D c(320, 180);
    c.Fill([](Vec2) { return -1.0f; }, [&](Vec2 p) { return Mix(b.top, b.bottom, p.y / 180.0f); });
    constexpr float kDots[][3] = {{40, 30, 46}, {270, 50, 60}, {150, 150, 70}, {300, 165, 36}, {20, 160, 30}};
    for (const auto& d : kDots) c.Fill(Circle(d[0], d[1], d[2]), b.dots);
    return c.ToSprite(path);
}

// Dialog and test buttons: picture name (after "Final/") and colour. The Chinese interface
// swaps in the "_zh" pictures; until the final art they share the English shapes.
struct ButtonArt {
    const char* name;
    Rgba colour;
};
constexpr ButtonArt kButtons[] = {
    {"done_next_en", kGreen},  {"done_again_en", kBlue}, {"done_home_en", kOrange}, {"done_submit_en", kGreen},
    {"done_next_zh", kGreen},  {"done_again_zh", kBlue}, {"done_home_zh", kOrange}, {"done_submit_zh", kGreen},
};

std::shared_ptr<Sprite> FinalSprite(const std::string& path) {
    std::string name = path.substr(6);  // after "Final/"
    if (name == "Answer/AnswerNo") return Mark(path, 0);
    if (name == "done_correct") return Mark(path, 1);
    if (name == "done_wrong") return Mark(path, 2);
    if (name == "pb_hint") return HintButton(path, false);
    if (name == "pb_hint1") return HintButton(path, true);
    for (const ButtonArt& b : kButtons) {
        std::string n = b.name;
        if (name == n) return PillButton(path, b.colour, false);
        if (name == n + "1") return PillButton(path, b.colour, true);
    }
    return nullptr;
}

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
    res.RegisterFactory<Sprite>("Main/mainmenu", [](const std::string& path) -> std::shared_ptr<Sprite> {
        std::string digit = path.substr(13);
        if (digit.size() != 1 || digit[0] < '1' || digit[0] > '4') return nullptr;
        return Background(path, kBackdrops[digit[0] - '1']);
    });
    res.RegisterFactory<Sprite>("Final/", FinalSprite);

    auto confetti = std::make_shared<Prefab>();
    confetti->path = "Particles/MyFinalLeapDown";
    confetti->make = [](Engine& e) {
        GameObject* o = e.CreateObject("MyFinalLeapDown");
        auto* fx = o->AddComponent<ParticleEffect>();
        fx->style = "confetti";
        fx->lifetime = 4.0f;
        fx->seed = 7;
        return o;
    };
    res.Register<Prefab>(confetti->path, confetti);

    res.RegisterFactory<AudioClip>("Sounds/IntroSweep", IntroSweep);
    res.RegisterFactory<AudioClip>("Sounds/HintChime", HintChime);
}

}  // namespace lexi
