#include "art/Pictures.h"

#include <array>
#include <cmath>

#include "art/FaceKit.h"
#include "art/Faces.h"

namespace lexi {

namespace {

using namespace art;

// The palette shared by the front end, the dialogs and the tiles.
const Rgba kInk = Hex(0x2B2A33);
const Rgba kIvory = Hex(0xFBF6E9);
const Rgba kCream = Hex(0xF3E8D2);
const Rgba kJade = Hex(0x1F7A6A);
const Rgba kOrange = Hex(0xEE8A3C);
const Rgba kGold = Hex(0xF5BE3C);
const Rgba kGreen = Hex(0x3DAE6E);
const Rgba kBlue = Hex(0x3C82E0);
const Rgba kRed = Hex(0xD9483B);
const Rgba kPlum = Hex(0x9C5A8E);

// ---- pieces

// A raised button face: a darker base under a lit top; pressed, the top sinks onto the base.
void RaisedPlate(Canvas& c, Box b, float radius, Rgba base, bool pressed) {
    const float depth = std::max(3.0f, b.H() * 0.07f);
    Box lower{b.x0, b.y0 + depth, b.x1, b.y1};
    Box top{b.x0, b.y0 + (pressed ? depth * 0.75f : 0), b.x1, b.y1 - (pressed ? depth * 0.25f : depth)};
    c.Shadow(RoundRect(lower, radius), depth * 0.9f, {0, depth * 0.5f}, WithAlpha(Hex(0x3A2410), 0.28f));
    c.Fill(RoundRect(lower, radius), Shade(base, -0.3f));
    Rgba hi = pressed ? Shade(base, -0.05f) : Shade(base, 0.22f), lo = pressed ? Shade(base, -0.14f) : base;
    c.Fill(RoundRect(top, radius), Linear({0, top.y0}, hi, {0, top.y1}, lo));
    if (!pressed) {
        // Gloss on the upper half and a bright line along the top edge.
        Box g{top.x0 + radius * 0.35f, top.y0 + top.H() * 0.07f, top.x1 - radius * 0.35f, top.y0 + top.H() * 0.45f};
        c.Fill(RoundRect(g, std::min(radius, g.H() * 0.5f)), Linear({0, g.y0}, Rgba{1, 1, 1, 0.32f}, {0, g.y1}, Rgba{1, 1, 1, 0}));
    }
    c.Fill(Outline(RoundRect(top, radius), 0.8f), Shade(base, -0.35f), 0.5f);
}

// An ivory tile seen from the front and a little above, with a face picture.
void TileWithFace(Canvas& c, Pt centre, float w, float h, float angle, const Bitmap& face) {
    const float depth = h * 0.08f;
    auto rect = [&](Pt at, float ww, float hh) {
        std::vector<Pt> pts;
        const float r = ww * 0.14f;
        for (int k = 0; k < 4; ++k) {
            Pt corner{(k == 1 || k == 2) ? ww * 0.5f - r : -ww * 0.5f + r, k >= 2 ? hh * 0.5f - r : -hh * 0.5f + r};
            for (int i = 0; i <= 6; ++i) {
                float a = 3.14159f + k * 1.5708f + i * 1.5708f / 6;
                if (k == 1) a = -1.5708f + i * 1.5708f / 6;
                if (k == 2) a = i * 1.5708f / 6;
                if (k == 3) a = 1.5708f + i * 1.5708f / 6;
                pts.push_back(Rotate(at + corner + Pt{r * std::cos(a), r * std::sin(a)}, centre, angle));
            }
        }
        return pts;
    };
    Shape base = Polygon(rect(centre + Pt{0, depth}, w, h));
    c.Shadow(base, depth * 1.4f, {depth * 0.4f, depth * 1.0f}, WithAlpha(Hex(0x2A1A08), 0.35f));
    c.Fill(base, Hex(0x2E8C78));
    Shape front = Polygon(rect(centre, w, h));
    c.Fill(front, Linear(centre + Pt{0, -h * 0.5f}, Hex(0xFFFBF0), centre + Pt{0, h * 0.5f}, Hex(0xEFE5CC)));
    c.DrawImageTurned(face, centre, w * 0.9f, w * 0.9f * face.height / face.width, angle);
    c.Fill(Outline(front, 0.8f), Hex(0xA89770), 0.6f);
}

// ---- backgrounds: calm landscapes, 16:9, detail kept near the middle for tall screens

// Fills everything below a ridge line y = base + amp * noise(x).
void Ridge(Canvas& c, float base, float amp, float scale, uint32_t seed, Rgba top, Rgba bottom, float sharp = 0) {
    const int w = c.Width(), h = c.Height();
    for (int x = 0; x < w; ++x) {
        float n = Fbm(x / scale, 0.5f, seed, 5);
        if (sharp > 0) n = 1 - std::abs(n * 2 - 1) * sharp;  // folded noise reads as peaks
        float edge = base + amp * (n - 0.5f) * 2;
        for (int y = std::max(c.FirstRow(), static_cast<int>(edge) - 1); y < std::min(h, c.EndRow()); ++y) {
            float cover = std::clamp(static_cast<float>(y) + 1.0f - edge, 0.0f, 1.0f);
            float t = std::clamp((y - edge) / std::max(1.0f, static_cast<float>(h) - edge), 0.0f, 1.0f);
            c.Plot(x, y, Mix(top, bottom, t), cover);
        }
    }
}

void Sky(Canvas& c, Rgba top, Rgba horizon) {
    c.FillRect(c.Frame(), Linear({0, 0}, top, {0, c.Height() * 0.75f}, horizon));
}

void Clouds(Canvas& c, uint32_t seed, Rgba colour, float y0, float y1, int count) {
    Rng r(seed);
    for (int i = 0; i < count; ++i) {
        Pt at{r.Range(0, static_cast<float>(c.Width())), r.Range(y0, y1)};
        float s = r.Range(0.7f, 1.3f);
        Shape cloud = Union(Union(Ellipse(at, 70 * s, 18 * s), Ellipse(at + Pt{-30 * s, -10 * s}, 34 * s, 20 * s)),
                            Ellipse(at + Pt{24 * s, -14 * s}, 40 * s, 24 * s));
        c.SoftFill(cloud, 10 * s, Solid(colour), 0.55f);
    }
}

void Glow(Canvas& c, Pt at, float r, Rgba colour, float opacity) {
    c.Fill(Circle(at, r * 3), Radial(at, r * 3, WithAlpha(colour, opacity * 0.5f), WithAlpha(colour, 0)));
    c.SoftFill(Circle(at, r), 2, Solid(colour), 1);
}

// A light haze over the lower part, where the word and its example are written in dark ink.
void Mist(Canvas& c, float y0, Rgba colour, float opacity) {
    const float h = static_cast<float>(c.Height());
    c.FillRect({0, y0, static_cast<float>(c.Width()), h}, Linear({0, y0}, WithAlpha(colour, 0), {0, h}, WithAlpha(colour, opacity)));
}

void BackgroundEasy(Canvas& c) {
    // Morning meadow: pale sky, a low sun, green hills.
    Sky(c, Hex(0xBFE0F0), Hex(0xFBF1DA));
    Glow(c, {560, 250}, 46, Hex(0xFFF4D0), 0.9f);
    Clouds(c, 11, Hex(0xFFFFFF), 90, 200, 7);
    Ridge(c, 330, 40, 260, 21, Hex(0xB9D6B4), Hex(0xCFE2C0));
    Ridge(c, 390, 36, 200, 22, Hex(0x9CC58E), Hex(0xB6D49E));
    Ridge(c, 450, 30, 170, 23, Hex(0x7DB36E), Hex(0x9CC47E));
    Ridge(c, 515, 22, 140, 24, Hex(0x66A25A), Hex(0x7FB36A));
    Mist(c, 400, Hex(0xF6F8EA), 0.45f);
}

void BackgroundMedium(Canvas& c) {
    // A still lake under blue hills.
    Sky(c, Hex(0xA9D4E2), Hex(0xF2F0E2));
    Clouds(c, 31, Hex(0xFFFFFF), 70, 170, 6);
    Ridge(c, 300, 60, 180, 41, Hex(0x8FB3C6), Hex(0xA9C6D2), 1.0f);
    Ridge(c, 345, 36, 150, 42, Hex(0x6F9AB0), Hex(0x8DB0C0), 0.8f);
    // The lake and a soft reflection band.
    c.FillRect({0, 400, static_cast<float>(c.Width()), static_cast<float>(c.Height())},
               Linear({0, 400}, Hex(0xBFDCE4), {0, 576}, Hex(0x8DBACB)));
    // Soft glints on the water, shorter towards the far shore.
    for (int i = 0; i < 12; ++i) {
        float y = 414.0f + i * 12, len = 40.0f + i * 9, x = 200.0f + static_cast<float>((i * 137) % 560);
        c.SoftFill(RoundRect({x, y, x + len, y + 2.5f}, 1.2f), 2.0f, Solid({1, 1, 1, 1}), 0.3f);
    }
    Ridge(c, 540, 14, 120, 43, Hex(0x5E8E6E), Hex(0x6E9E7C));
    Mist(c, 420, Hex(0xEEF6F6), 0.4f);
}

void BackgroundHard(Canvas& c) {
    // Dusk over layered mountains, a thin moon.
    Sky(c, Hex(0x8C8FC4), Hex(0xF7C9A8));
    c.Fill(Circle({600, 175}, 60), Radial({600, 175}, 60, Hex(0xFFF6E0, 0.4f), Hex(0xFFF6E0, 0)));
    c.SoftFill(Subtract(Circle({600, 175}, 20), Circle({611, 168}, 19)), 1.2f, Solid(Hex(0xFFF6E0)), 1);
    Ridge(c, 300, 70, 150, 61, Hex(0xB09CC0), Hex(0xC8B0C4), 1.0f);
    Ridge(c, 360, 60, 130, 62, Hex(0x8E7FAE), Hex(0xA892B6), 1.0f);
    Ridge(c, 430, 44, 110, 63, Hex(0x6E6496), Hex(0x84779E), 0.9f);
    Ridge(c, 505, 28, 100, 64, Hex(0x524A78), Hex(0x625884), 0.7f);
    Mist(c, 360, Hex(0xF6EAF0), 0.62f);
}

void BackgroundCommon(Canvas& c) {
    // Flooded rice terraces at dawn: a rose sky, a low sun, paddies holding the sky's light.
    Sky(c, Hex(0xE8D4E0), Hex(0xFCE6CC));
    Glow(c, {470, 230}, 40, Hex(0xFFF1D6), 0.8f);
    Ridge(c, 300, 34, 240, 101, Hex(0xB4B8C8), Hex(0xC4C6D0));
    const int w = c.Width(), h = c.Height();
    // Each terrace follows the same slope, further apart towards the front, so the edges never
    // cross; the water of a paddy is lighter just under its edge. A terrace is painted only
    // down to the next edge, which covers the rest.
    constexpr int kBands = 9;
    for (int x = 0; x < w; ++x) {
        float edges[kBands + 1];
        const float wobble = 3 * (Fbm(x / 90.0f, 0.5f, 103) - 0.5f);
        for (int band = 0; band < kBands; ++band)
            edges[band] = 326.0f + band * band * 2.6f + band * 11.0f + (6.0f + band * 2.2f) * std::sin(x / 170.0f + band * 0.18f) + wobble;
        edges[kBands] = static_cast<float>(h) + 2;
        for (int band = 0; band < kBands; ++band) {
            const Rgba col = Mix(Hex(0xD8D8E2), Hex(0xA8C8CC), band / 8.0f);
            const float edge = edges[band];
            const int last = std::min({h, c.EndRow(), static_cast<int>(edges[band + 1]) + 2});
            for (int y = std::max(c.FirstRow(), static_cast<int>(edge) - 1); y < last; ++y) {
                const float cover = std::clamp(static_cast<float>(y) + 1.0f - edge, 0.0f, 1.0f);
                const float below = static_cast<float>(y) - edge;
                const Rgba water = Mix(Hex(0xFBEEDF), col, std::clamp((below - 2.0f) / 10.0f, 0.0f, 1.0f));
                c.Plot(x, y, Mix(water, Hex(0x6E9E72), std::clamp(2.6f - below, 0.0f, 1.0f)), cover);
            }
        }
    }
    Mist(c, 420, Hex(0xF4F6EC), 0.4f);
}

// ---- dialog buttons, test marks, hint button

// The dialog buttons' plates. Their captions, in either language, are the scene's own text in
// the interface font, so every caption has one size and weight and says what its button does
// there (the exit button leads to the lesson list or to the main menu).
struct DialogButtonArt {
    const char* name;
    Rgba colour;
};
const std::array<DialogButtonArt, 4> kDialogButtons = {{
    {"done_next", kGreen},
    {"done_again", kBlue},
    {"done_home", kOrange},
    {"done_submit", kGreen},
}};

void DialogButton(Canvas& c, const DialogButtonArt& b, bool pressed) {
    Box box = c.Frame().Inset(6);
    RaisedPlate(c, box, box.H() * 0.45f, b.colour, pressed);
}

void HintButton(Canvas& c, bool pressed) {
    // The scene writes "Hint" and the count on it, so the face stays plain.
    RaisedPlate(c, c.Frame().Inset(6), 34, kGold, pressed);
}

// Round ivory buttons with a drawn sign: the board's pause and view-reset, the menus' back.
enum class Sign { Pause, ViewReset, Back };

void SignButton(Canvas& c, Sign sign, bool pressed) {
    const float w = static_cast<float>(c.Width());
    const Pt ctr{w * 0.5f, w * 0.5f + (pressed ? 2.0f : 0.0f)};
    RaisedPlate(c, c.Frame().Inset(6), w * 0.5f - 6, kIvory, pressed);
    const float u = w / 128.0f;
    Shape glyph;
    switch (sign) {
        case Sign::Pause:
            glyph = Union(RoundRect({ctr.x - 24 * u, ctr.y - 28 * u, ctr.x - 8 * u, ctr.y + 28 * u}, 4 * u),
                          RoundRect({ctr.x + 8 * u, ctr.y - 28 * u, ctr.x + 24 * u, ctr.y + 28 * u}, 4 * u));
            break;
        case Sign::ViewReset: {
            // A circling arrow: the view comes back round to where it rests.
            glyph = Stroke(Arc(ctr, 27 * u, 27 * u, 0.9f, 5.6f, 40), 6 * u);
            Pt tip = ctr + Pt{27 * u * std::cos(0.9f), 27 * u * std::sin(0.9f)};
            glyph = Union(glyph, Polygon({tip + Pt{-14 * u, -4 * u}, tip + Pt{12 * u, -10 * u}, tip + Pt{2 * u, 16 * u}}));
            break;
        }
        case Sign::Back:
            glyph = Stroke({ctr + Pt{10 * u, -28 * u}, ctr + Pt{-18 * u, 0}, ctr + Pt{10 * u, 28 * u}}, 8 * u);
            break;
    }
    c.Fill(glyph, kInk);
}

void Mark(Canvas& c, int kind) {
    const Pt ctr{64, 64};
    if (kind == 0) {
        // Not judged yet: a quiet dashed ring with three dots.
        for (int i = 0; i < 16; ++i) {
            float a0 = i * 0.3927f, a1 = a0 + 0.24f;
            c.Fill(Stroke(Arc(ctr, 50, 50, a0, a1, 4), 3.2f), Hex(0xA8A49A));
        }
        for (int i = -1; i <= 1; ++i) c.Fill(Circle(ctr + Pt{i * 18.0f, 0}, 5), Hex(0xA8A49A));
        return;
    }
    const Rgba col = kind == 1 ? kGreen : kRed;
    c.Shadow(Circle(ctr, 54), 4, {0, 3}, WithAlpha(Hex(0x000000), 0.25f));
    c.Fill(Circle(ctr, 54), Radial(ctr + Pt{-16, -18}, 80, Shade(col, 0.25f), Shade(col, -0.15f)));
    c.Fill(Outline(Circle(ctr, 54), 1.2f), Shade(col, -0.4f), 0.6f);
    // A tick or a cross: the shape tells them apart without the colour.
    Shape glyph = kind == 1 ? Stroke({{36, 66}, {56, 86}, {94, 44}}, 8.5f)
                            : Union(Segment({42, 42}, {86, 86}, 8.5f), Segment({86, 42}, {42, 86}, 8.5f));
    c.Shadow(glyph, 2, {0, 2}, WithAlpha(Hex(0x000000), 0.25f));
    c.Fill(glyph, Rgba{1, 1, 1, 1});
    Gloss(c, ctr + Pt{-18, -26}, 18, 8, 0.35f);
}

// ---- menu, level list, logo

void ThemeButton(Canvas& c, const FaceSource& faces, int theme, int face) {
    const float s = static_cast<float>(c.Width());
    // A soft ivory plate with the theme's own tile on it.
    c.Shadow(RoundRect({8, 12, s - 8, s - 4}, s * 0.16f), 5, {0, 3}, WithAlpha(Hex(0x3A2410), 0.25f));
    c.Fill(RoundRect({8, 8, s - 8, s - 8}, s * 0.16f), Linear({0, 8}, kIvory, {0, s - 8}, kCream));
    c.Fill(Outline(RoundRect({8, 8, s - 8, s - 8}, s * 0.16f), 0.9f), Hex(0xD8C6A4), 0.8f);
    TileWithFace(c, {s * 0.5f, s * 0.46f}, s * 0.58f, s * 0.66f, -0.08f, *faces(theme, face));
}

void ColourPlate(Canvas& c, Rgba colour) {
    Box box = c.Frame().Inset(5);
    RaisedPlate(c, box, box.H() * 0.32f, colour, false);
}

void BookIcon(Canvas& c, Pt at, float s) {
    Shape left = Polygon({at + Pt{-0.46f, -0.30f} * s, at + Pt{-0.02f, -0.22f} * s, at + Pt{-0.02f, 0.34f} * s, at + Pt{-0.46f, 0.26f} * s});
    Shape right = Polygon({at + Pt{0.46f, -0.30f} * s, at + Pt{0.02f, -0.22f} * s, at + Pt{0.02f, 0.34f} * s, at + Pt{0.46f, 0.26f} * s});
    c.Fill(left, kIvory);
    c.Fill(right, Hex(0xEFE6D4));
    for (int i = 0; i < 3; ++i) {
        float y = -0.12f + i * 0.13f;
        c.Fill(Segment(at + Pt{-0.38f, y} * s, at + Pt{-0.1f, y + 0.04f} * s, s * 0.02f), Hex(0xB0A080));
        c.Fill(Segment(at + Pt{0.38f, y} * s, at + Pt{0.1f, y + 0.04f} * s, s * 0.02f), Hex(0xB0A080));
    }
}

void DiceIcon(Canvas& c, Pt at, float s) {
    Box b{at.x - 0.32f * s, at.y - 0.32f * s, at.x + 0.32f * s, at.y + 0.32f * s};
    c.Fill(RoundRect({b.x0, b.y0 + s * 0.05f, b.x1, b.y1 + s * 0.05f}, s * 0.12f), Hex(0xD8C8A8));
    c.Fill(RoundRect(b, s * 0.12f), kIvory);
    const float d = 0.16f * s;
    for (Pt o : {Pt{-d, -d}, Pt{d, -d}, Pt{0, 0}, Pt{-d, d}, Pt{d, d}}) c.Fill(Circle(at + o, 0.06f * s), kRed);
}

void FunctionPlate(Canvas& c, bool dice) {
    Box box = c.Frame().Inset(5);
    RaisedPlate(c, box, box.H() * 0.32f, kOrange, false);
    const float s = box.H() * 0.9f;
    Pt at{box.x0 + box.H() * 0.66f, box.y0 + box.H() * 0.44f};
    if (dice) DiceIcon(c, at, s);
    else BookIcon(c, at, s);
}

void SelectionGlow(Canvas& c) {
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    const float soft = std::min(w, h) * 0.09f;
    Box b{soft, soft, w - soft, h - soft};
    const float r = std::min(w, h) * 0.2f;
    c.SoftFill(RoundRect(b, r), soft * 0.8f, Solid(Hex(0xFFC24A)), 0.75f);
    c.Fill(RoundRect(b, r), Linear({0, b.y0}, Hex(0xFFD66E), {0, b.y1}, Hex(0xF29A2E)));
    c.Fill(Outline(RoundRect(b.Inset(4), r * 0.85f), 1.6f), Hex(0xFFF4C8), 0.9f);
}

void PrimaryButton(Canvas& c) { RaisedPlate(c, c.Frame().Inset(5), c.Height() * 0.42f, kOrange, false); }
void SecondaryButton(Canvas& c) { RaisedPlate(c, c.Frame().Inset(5), c.Height() * 0.36f, Hex(0xF6EEDC), false); }

void RoundButton(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    const Pt ctr{s * 0.5f, s * 0.47f};
    c.Shadow(Circle(ctr + Pt{0, 4}, s * 0.43f), 4, {0, 2}, WithAlpha(Hex(0x3A2410), 0.3f));
    c.Fill(Circle(ctr + Pt{0, 4}, s * 0.43f), Shade(kOrange, -0.3f));
    c.Fill(Circle(ctr, s * 0.43f), Linear({0, ctr.y - s * 0.43f}, Shade(kOrange, 0.22f), {0, ctr.y + s * 0.43f}, kOrange));
    Gloss(c, ctr + Pt{-s * 0.1f, -s * 0.2f}, s * 0.2f, s * 0.08f, 0.45f);
}

void PanelCard(Canvas& c) {
    Box b = c.Frame().Inset(12);
    c.Shadow(RoundRect(b, 34), 9, {0, 5}, WithAlpha(Hex(0x3A2410), 0.28f));
    c.Fill(RoundRect(b, 34), Linear({0, b.y0}, Hex(0xFFFCF4), {0, b.y1}, Hex(0xF5ECD9)));
    c.Fill(Outline(RoundRect(b.Inset(8), 28), 1.4f), Hex(0xE2CFA8), 0.9f);
    // Small jade corner knots.
    for (Pt p : {Pt{b.x0 + 22, b.y0 + 22}, Pt{b.x1 - 22, b.y0 + 22}, Pt{b.x0 + 22, b.y1 - 22}, Pt{b.x1 - 22, b.y1 - 22}})
        c.Fill(Polygon({p + Pt{0, -5}, p + Pt{5, 0}, p + Pt{0, 5}, p + Pt{-5, 0}}), kJade, 0.7f);
    c.Grain(0.012f, 5);
}

void HeaderBar(Canvas& c) {
    Box b = c.Frame().Inset(6);
    c.Shadow(RoundRect(b, b.H() * 0.45f), 5, {0, 3}, WithAlpha(Hex(0x3A2410), 0.22f));
    c.Fill(RoundRect(b, b.H() * 0.45f), Linear({0, b.y0}, Hex(0x34A08A), {0, b.y1}, kJade));
    c.Fill(Outline(RoundRect(b.Inset(4), b.H() * 0.4f), 1.0f), Hex(0xBFE8DC), 0.5f);
}

void LessonFace(Canvas& c) {
    // White-based, so the list's grey tint for locked lessons shows as grey.
    Box b = c.Frame().Inset(8);
    c.Shadow(RoundRect(b, 26), 5, {0, 3}, WithAlpha(Hex(0x3A2410), 0.22f));
    c.Fill(RoundRect(b, 26), Linear({0, b.y0}, Hex(0xFFFFFF), {0, b.y1}, Hex(0xF3EEE4)));
    c.Fill(Outline(RoundRect(b.Inset(6), 21), 1.2f), Hex(0xE0D2B6), 0.9f);
}

// A padlock for the lessons not open yet: a warm brown body with a keyhole under a steel
// shackle, dark enough to read on the greyed lesson face.
void LockPicture(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    const Box body{s * 0.2f, s * 0.44f, s * 0.8f, s * 0.88f};
    Shape shackle = Stroke(Arc({s * 0.5f, s * 0.44f}, s * 0.19f, s * 0.21f, 3.14159f, 6.28318f, 24), s * 0.065f);
    shackle = Union(shackle, Union(Segment({s * 0.31f, s * 0.44f}, {s * 0.31f, s * 0.5f}, s * 0.065f),
                                   Segment({s * 0.69f, s * 0.44f}, {s * 0.69f, s * 0.5f}, s * 0.065f)));
    c.Shadow(Union(shackle, RoundRect(body, s * 0.1f)), 2, {0, 2}, WithAlpha(Hex(0x3A2410), 0.3f));
    c.Fill(shackle, Linear({0, s * 0.2f}, Hex(0xB8B2A6), {0, s * 0.5f}, Hex(0x7C766C)));
    c.Fill(RoundRect(body, s * 0.1f), Linear({0, body.y0}, Hex(0xB07A48), {0, body.y1}, Hex(0x7A4E2A)));
    c.Fill(Outline(RoundRect(body, s * 0.1f), 0.8f), Hex(0x5A3618), 0.7f);
    const Pt hole{s * 0.5f, s * 0.62f};
    c.Fill(Union(Circle(hole, s * 0.055f), Segment(hole, hole + Pt{0, s * 0.12f}, s * 0.028f)), Hex(0x3A2210));
    Gloss(c, {s * 0.38f, s * 0.52f}, s * 0.1f, s * 0.04f, 0.35f);
}

std::vector<Pt> StarPoints(Pt c, float outer, float inner) {
    std::vector<Pt> pts;
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer, a = -1.5708f + i * 0.62832f;
        pts.push_back(c + Pt{std::cos(a), std::sin(a)} * r);
    }
    return pts;
}

void StarPicture(Canvas& c) {
    const Pt ctr{32, 34};
    Shape star = Polygon(Smooth(StarPoints(ctr, 29, 13), true, 3));
    c.Shadow(star, 2, {0, 2}, WithAlpha(Hex(0x5A3A00), 0.35f));
    c.Fill(star, Hex(0xC98A10));
    Shape inner = Polygon(Smooth(StarPoints(ctr + Pt{0, -1}, 24, 11), true, 3));
    c.Fill(inner, Linear({0, 8}, Hex(0xFFE88A), {0, 56}, Hex(0xF5B52A)));
    Gloss(c, {28, 26}, 6, 3.5f, 0.6f);
}

void LogoPicture(Canvas& c, const FaceSource& faces) {
    // Three tiles fanned out, one face from three themes, with room left round them for their
    // soft shadows (they fall down and to the right).
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    struct Fan {
        float dx, dy, angle;
        int theme, face;
    };
    constexpr Fan kFan[] = {{-0.23f, -0.06f, -0.22f, 1, 0}, {0.23f, -0.06f, 0.22f, 2, 0}, {0, -0.10f, 0, 0, 31}};
    for (const Fan& f : kFan)
        TileWithFace(c, {w * (0.5f + f.dx), h * (0.5f + f.dy)}, h * 0.44f, h * 0.58f, f.angle, *faces(f.theme, f.face));
}

// ---- the house ads' pictures: the game's own things, on the ivory and jade of the menus

// Two word cards, the front one ticked, with a jade arrow going round them: words come back.
void ReviewAdPicture(Canvas& c) {
    const float s = static_cast<float>(c.Width());
    const Pt ctr{s * 0.5f, s * 0.5f};
    c.Fill(Stroke(Arc(ctr, s * 0.4f, s * 0.4f, -2.6f, 1.9f, 40), s * 0.035f), kJade, 0.85f);
    const Pt tip = ctr + Pt{std::cos(1.9f), std::sin(1.9f)} * (s * 0.4f);
    c.Fill(Polygon({tip + Pt{-s * 0.1f, -s * 0.01f}, tip + Pt{s * 0.03f, -s * 0.09f}, tip + Pt{s * 0.04f, s * 0.07f}}), kJade, 0.85f);
    for (int k = 0; k < 2; ++k) {
        const float angle = k == 0 ? -0.16f : 0.06f;
        const Pt at = ctr + Pt{k == 0 ? -s * 0.06f : s * 0.04f, k == 0 ? -s * 0.05f : s * 0.04f};
        std::vector<Pt> corners;
        for (Pt p : {Pt{-0.24f, -0.17f}, Pt{0.24f, -0.17f}, Pt{0.24f, 0.17f}, Pt{-0.24f, 0.17f}})
            corners.push_back(Rotate(at + p * s, at, angle));
        Shape card = Polygon(corners);
        c.Shadow(card, s * 0.03f, {0, s * 0.02f}, WithAlpha(Hex(0x3A2410), 0.3f));
        c.Fill(card, Linear({0, at.y - s * 0.17f}, kIvory, {0, at.y + s * 0.17f}, kCream));
        c.Fill(Outline(card, 0.8f), Hex(0xD8C6A4));
        for (int line = 0; line < 2; ++line) {
            const float y = -0.06f + line * 0.09f, x1 = line == 0 ? 0.12f : 0.02f;
            c.Fill(Segment(Rotate(at + Pt{-0.16f, y} * s, at, angle), Rotate(at + Pt{x1, y} * s, at, angle), s * 0.018f),
                   k == 0 ? Hex(0xB0A080) : kInk, 0.8f);
        }
    }
    const Pt mark{s * 0.68f, s * 0.62f};
    c.Fill(Circle(mark, s * 0.1f), kGreen);
    c.Fill(Stroke({mark + Pt{-0.05f, 0.0f} * s, mark + Pt{-0.01f, 0.04f} * s, mark + Pt{0.055f, -0.04f} * s}, s * 0.022f),
           Rgba{1, 1, 1, 1});
}

// A browser window holding three tiles: the game on any device.
void BrowserAdPicture(Canvas& c, const FaceSource& faces) {
    const float s = static_cast<float>(c.Width());
    const Box win{s * 0.1f, s * 0.18f, s * 0.9f, s * 0.82f};
    c.Shadow(RoundRect(win, s * 0.06f), s * 0.03f, {0, s * 0.02f}, WithAlpha(Hex(0x3A2410), 0.3f));
    c.Fill(RoundRect(win, s * 0.06f), Linear({0, win.y0}, Hex(0xFFFCF4), {0, win.y1}, Hex(0xF5ECD9)));
    c.Fill(Intersect(RoundRect(win, s * 0.06f), RoundRect({win.x0, win.y0, win.x1, win.y0 + s * 0.12f}, 0)), kJade);
    const Rgba dots[] = {kRed, kGold, kGreen};
    for (int i = 0; i < 3; ++i) c.Fill(Circle({win.x0 + s * (0.06f + 0.055f * i), win.y0 + s * 0.06f}, s * 0.018f), dots[i]);
    c.Fill(RoundRect({win.x0 + s * 0.24f, win.y0 + s * 0.035f, win.x1 - s * 0.05f, win.y0 + s * 0.085f}, s * 0.025f),
           Hex(0xBFE8DC), 0.9f);
    const int shown[] = {0, 27, 31};
    for (int i = 0; i < 3; ++i)
        TileWithFace(c, {s * (0.3f + 0.2f * i), s * 0.52f}, s * 0.16f, s * 0.21f, (i - 1) * 0.08f, *faces(i, shown[i]));
}

// Three gem tiles fanned out: a theme to pick.
void ThemeAdPicture(Canvas& c, const FaceSource& faces) {
    const float s = static_cast<float>(c.Width());
    struct Fan {
        float dx, dy, angle;
        int face;
    };
    constexpr Fan kFan[] = {{-0.2f, 0.04f, -0.24f, 5}, {0.2f, 0.04f, 0.24f, 20}, {0, -0.02f, 0, 0}};
    for (const Fan& f : kFan)
        TileWithFace(c, {s * (0.5f + f.dx), s * (0.48f + f.dy)}, s * 0.3f, s * 0.4f, f.angle, *faces(2, f.face));
}

void MenuBackground(Canvas& c) {
    // Stretched to whatever shape the screen has, so only smooth light: a warm wash, a bright
    // middle and a faint jade tint at the foot.
    const float w = static_cast<float>(c.Width()), h = static_cast<float>(c.Height());
    c.FillRect(c.Frame(), Linear({0, 0}, Hex(0xFDF6E8), {0, h}, Hex(0xF3DEC4)));
    c.Fill(Circle({w * 0.5f, h * 0.42f}, w * 0.75f), Radial({w * 0.5f, h * 0.42f}, w * 0.75f, Rgba{1, 1, 1, 0.6f}, Rgba{1, 1, 1, 0}));
    c.FillRect({0, h * 0.7f, w, h}, Linear({0, h * 0.7f}, WithAlpha(kJade, 0), {0, h}, WithAlpha(kJade, 0.1f)));
    c.Grain(0.01f, 9);
}

// Effect textures: a soft round spark and a soft ring, white so the effect colours them.
void SparkTexture(Canvas& c) {
    const Pt ctr{32, 32};
    c.Fill(Circle(ctr, 30), Radial(ctr, 30, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0}));
    c.Fill(Polygon(StarPoints(ctr, 30, 4)), Rgba{1, 1, 1, 0.8f});
}
void RingTexture(Canvas& c) {
    const Pt ctr{64, 64};
    c.SoftFill(Outline(Circle(ctr, 50), 5), 5, Solid({1, 1, 1, 1}), 1);
}

// ---- the table

// A picture that shows tiles draws with their faces (drawFaces) instead of draw.
struct PictureDef {
    std::string path;
    int w, h;
    std::function<void(Canvas&)> draw;
    std::function<void(Canvas&, const FaceSource&)> drawFaces = nullptr;
};

const std::vector<PictureDef>& Table() {
    static const std::vector<PictureDef> table = [] {
        std::vector<PictureDef> t = {
            {"Main/mainmenu1", 1024, 576, BackgroundEasy},
            {"Main/mainmenu2", 1024, 576, BackgroundMedium},
            {"Main/mainmenu3", 1024, 576, BackgroundHard},
            {"Main/mainmenu4", 1024, 576, BackgroundCommon},
            {"Final/Answer/AnswerNo", 128, 128, [](Canvas& c) { Mark(c, 0); }},
            {"Final/done_correct", 128, 128, [](Canvas& c) { Mark(c, 1); }},
            {"Final/done_wrong", 128, 128, [](Canvas& c) { Mark(c, 2); }},
            {"Final/pb_hint", 192, 152, [](Canvas& c) { HintButton(c, false); }},
            {"Final/pb_hint1", 192, 152, [](Canvas& c) { HintButton(c, true); }},
            {"Final/pb_pause", 128, 128, [](Canvas& c) { SignButton(c, Sign::Pause, false); }},
            {"Final/pb_pause1", 128, 128, [](Canvas& c) { SignButton(c, Sign::Pause, true); }},
            {"Final/pb_view", 128, 128, [](Canvas& c) { SignButton(c, Sign::ViewReset, false); }},
            {"Final/pb_view1", 128, 128, [](Canvas& c) { SignButton(c, Sign::ViewReset, true); }},
            {"Menu/pb_back", 128, 128, [](Canvas& c) { SignButton(c, Sign::Back, false); }},
            {"Menu/pb_back1", 128, 128, [](Canvas& c) { SignButton(c, Sign::Back, true); }},
        };
        for (const DialogButtonArt& b : kDialogButtons)
            for (int zh = 0; zh < 2; ++zh)
                for (int pressed = 0; pressed < 2; ++pressed)
                    t.push_back({std::string("Final/") + b.name + (zh ? "_zh" : "_en") + (pressed ? "1" : ""), 256, 112,
                                 [&b, pressed](Canvas& c) { DialogButton(c, b, pressed != 0); }});
        const std::vector<PictureDef> menu = {
            {"Menu/Background", 384, 384, MenuBackground},
            {"Menu/Logo", 384, 264, nullptr, LogoPicture},
            {"Menu/Splash", 384, 264, nullptr, LogoPicture},
            {"Menu/pb_style_mahjong", 160, 160, nullptr, [](Canvas& c, const FaceSource& f) { ThemeButton(c, f, 0, 31); }},
            {"Menu/pb_style_fruit", 160, 160, nullptr, [](Canvas& c, const FaceSource& f) { ThemeButton(c, f, 1, 0); }},
            {"Menu/pb_style_gm", 160, 160, nullptr, [](Canvas& c, const FaceSource& f) { ThemeButton(c, f, 2, 0); }},
            {"Menu/pb_style_plant", 160, 160, nullptr, [](Canvas& c, const FaceSource& f) { ThemeButton(c, f, 3, 0); }},
            {"Menu/PbEasy", 168, 88, [](Canvas& c) { ColourPlate(c, kGreen); }},
            {"Menu/PbMedium", 168, 88, [](Canvas& c) { ColourPlate(c, Hex(0xE9A02A)); }},
            {"Menu/PbExam", 168, 88, [](Canvas& c) { ColourPlate(c, kRed); }},
            {"Menu/PbLife", 168, 88, [](Canvas& c) { ColourPlate(c, kPlum); }},
            {"Menu/PbLeson", 352, 88, [](Canvas& c) { FunctionPlate(c, false); }},
            {"Menu/PbRandom", 352, 88, [](Canvas& c) { FunctionPlate(c, true); }},
            {"Menu/SelLightStyle", 170, 170, SelectionGlow},
            {"Menu/SelLightDiff", 196, 104, SelectionGlow},
            {"Menu/SelLightFun", 368, 104, SelectionGlow},
            {"Menu/ButtonPrimary", 390, 105, PrimaryButton},
            {"Menu/ButtonSecondary", 220, 100, SecondaryButton},
            {"Menu/ButtonRound", 110, 110, RoundButton},
            {"Menu/Panel", 480, 450, PanelCard},
            {"Menu/Header", 480, 70, HeaderBar},
            {"Menu/LessonButton", 300, 170, LessonFace},
            {"Menu/Star", 64, 64, StarPicture},
            {"Menu/Lock", 64, 64, LockPicture},
            {"Particles/Textures/Spark", 64, 64, SparkTexture},
            {"Particles/Textures/Ring", 128, 128, RingTexture},
            {"Ads/Review", 192, 192, ReviewAdPicture},
            {"Ads/Browser", 192, 192, nullptr, BrowserAdPicture},
            {"Ads/Theme", 192, 192, nullptr, ThemeAdPicture},
            {"App/Icon", 256, 256, [](Canvas& c) { c.DrawImage(AppIconBitmap(c.Width()), c.Frame()); }},
        };
        t.insert(t.end(), menu.begin(), menu.end());
        return t;
    }();
    return table;
}

// A canvas holds 16 bytes a pixel: a backdrop's would be 9 MB. Big pictures are painted in
// bands of about this many pixels instead, each band running the whole painter.
constexpr int kBandPixels = 160 * 1024;

const PictureDef* Find(const std::string& path) {
    for (const PictureDef& p : Table())
        if (p.path == path) return &p;
    return nullptr;
}

}  // namespace

Bitmap DrawPictureBitmap(const std::string& path, const FaceSource& faces) {
    for (const PictureDef& p : Table()) {
        if (p.path != path) continue;
        if (p.w * p.h > kBandPixels && !p.drawFaces) return PaintInBands(p.w, p.h, kBandPixels / p.w, p.draw);
        Canvas c(p.w, p.h);
        if (p.drawFaces) p.drawFaces(c, faces);
        else p.draw(c);
        return c.ToBitmap();
    }
    return {};
}

bool PictureSize(const std::string& path, int& w, int& h) {
    const PictureDef* p = Find(path);
    if (!p) return false;
    w = p->w;
    h = p->h;
    return true;
}

bool DrawPictureBands(const std::string& path, const FaceSource& faces,
                      const std::function<void(int y, const Bitmap& band)>& take) {
    const PictureDef* p = Find(path);
    if (!p) return false;
    // Smaller bands than a picture painted whole needs: each goes on at once. A small picture,
    // or one with faces, is one band.
    if (p->w * p->h > kBandPixels && !p->drawFaces)
        art::PaintBands(p->w, p->h, std::max(1, kBandPixels / 4 / p->w), p->draw, take);
    else
        take(0, DrawPictureBitmap(path, faces));
    return true;
}

const std::vector<std::string>& PicturePaths() {
    static const std::vector<std::string> paths = [] {
        std::vector<std::string> v;
        for (const PictureDef& p : Table()) v.push_back(p.path);
        return v;
    }();
    return paths;
}

Bitmap AppIconBitmap(int px) {
    // A jade square holding a dot-matrix "L" of little tiles, as the game spells its words.
    Canvas c(px, px);
    const float s = static_cast<float>(px);
    Box b{s * 0.04f, s * 0.04f, s * 0.96f, s * 0.96f};
    c.Fill(RoundRect(b, s * 0.2f), Linear({0, b.y0}, Hex(0x3AA88E), {0, b.y1}, Hex(0x17665A)));
    c.Fill(Outline(RoundRect(b.Inset(s * 0.02f), s * 0.18f), std::max(0.6f, s * 0.006f)), Hex(0xBFEBDD), 0.5f);
    static constexpr const char* kL[5] = {"x..", "x..", "x..", "x..", "xxx"};
    static const Rgba kDots[] = {Hex(0xD9483B), Hex(0xF5BE3C), Hex(0x3C82E0), Hex(0x3DAE6E), Hex(0x9C5A8E)};
    const float cell = s * 0.15f, x0 = s * 0.5f - cell * 1.5f, y0 = s * 0.5f - cell * 2.5f + s * 0.01f;
    int k = 0;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            if (kL[row][col] != 'x') continue;
            Box t{x0 + col * cell + cell * 0.06f, y0 + row * cell + cell * 0.04f, x0 + (col + 1) * cell - cell * 0.06f,
                  y0 + (row + 1) * cell - cell * 0.1f};
            c.Fill(RoundRect({t.x0, t.y0 + cell * 0.08f, t.x1, t.y1 + cell * 0.08f}, cell * 0.18f), Hex(0x0E4A40), 0.8f);
            c.Fill(RoundRect(t, cell * 0.18f), Linear({0, t.y0}, Hex(0xFFFCF2), {0, t.y1}, Hex(0xEDE2C8)));
            c.Fill(Circle(t.Centre(), cell * 0.2f), kDots[k++ % 5]);
        }
    return c.ToBitmap();
}

}  // namespace lexi
