// The plain letter looks and the ivory body. The renderer multiplies a material's colour by
// its picture, so the plain pictures are near-white patterns and carry no colour of their own.
#include <array>
#include <cmath>

#include "art/FaceKit.h"
#include "art/Faces.h"
#include "layout/Themes.h"

namespace lexi {

namespace {

using namespace art;

// Twelve letter colours picked (from the colour-blind safe sets of Okabe-Ito and Tol) so
// that every pair stays apart as seen with each kind of colour blindness, which needs them
// spread over lightness as well as hue; each also has its own faint pattern as a second cue.
// None is darker than a mid tone: a dark tile under the board's light reads as a brown or
// grey smudge on the pale backdrops, whatever its hue.
struct LetterLook {
    uint32_t rgb;
    int pattern;
};
constexpr std::array<LetterLook, kLetterColourCount> kLetterLooks = {{
    {0xD55E00, 0},   // vermilion, bricks
    {0x66CCEE, 1},   // light cyan, dots
    {0xF0E442, 2},   // yellow, diagonal stripes
    {0x117733, 3},   // green, rows
    {0x0072B2, 4},   // blue, checks
    {0xF4A6C0, 5},   // pink, rings
    {0xEE3377, 6},   // magenta, cross-hatch
    {0xAE3A86, 7},   // plum, columns
    {0x9ED39A, 8},   // mint, zigzag
    {0x7F6BE0, 9},   // violet, diamonds
    {0x999933, 10},  // olive, large dots
    {0x00A39A, 11},  // teal, waves
}};

constexpr int kPlainPx = 64;

// Pattern strength at a pixel, 0..1.
float PatternAt(int pattern, float x, float y) {
    const float p = 16.0f;  // period: four repeats across the face
    auto band = [](float v, float width) { return std::clamp(1.0f - std::abs(v) / width, 0.0f, 1.0f); };
    auto wrap = [p](float v) { return v - p * std::floor(v / p + 0.5f); };
    switch (pattern) {
        case 1: return band(Len({wrap(x), wrap(y)}), 3.0f);
        case 2: return band(wrap(x + y), 2.5f);
        case 3: return band(wrap(y), 2.2f);
        case 4: return (static_cast<int>(std::floor(x / p * 2)) + static_cast<int>(std::floor(y / p * 2))) % 2 ? 0.7f : 0.0f;
        case 5: return band(Len({wrap(x), wrap(y)}) - 5.0f, 1.4f);
        case 6: return std::max(band(wrap(x + y), 1.6f), band(wrap(x - y), 1.6f));
        case 7: return band(wrap(x), 2.2f);
        case 8: return band(wrap(y + std::abs(wrap(x)) * 0.8f), 1.8f);
        case 9: return band(std::abs(wrap(x)) + std::abs(wrap(y)) - 5.0f, 1.6f);
        case 10: return band(Len({wrap(x), wrap(y)}), 5.0f);
        case 11: return band(wrap(y + 3.0f * std::sin(x * 6.2832f / p)), 1.8f);
        default: {  // bricks: rows of half a period, joints offset every other row
            float row = std::floor(y / (p * 0.5f));
            float joint = wrap(x + (static_cast<int>(row) % 2 ? p * 0.5f : 0.0f));
            return std::max(band(wrap(y * 2.0f) * 0.5f, 1.2f), y - row * p * 0.5f > 1.5f ? band(joint, 1.2f) : 0.0f);
        }
    }
}

}  // namespace

void PlainColour(int colourIndex, float rgba[4]) {
    const LetterLook& look = kLetterLooks[static_cast<size_t>(std::clamp(colourIndex, 0, kLetterColourCount - 1))];
    Rgba c = Hex(look.rgb);
    rgba[0] = c.r;
    rgba[1] = c.g;
    rgba[2] = c.b;
    rgba[3] = 1;
}

Bitmap DrawPlainBitmap(int colourIndex) {
    const int pattern = kLetterLooks[static_cast<size_t>(std::clamp(colourIndex, 0, kLetterColourCount - 1))].pattern;
    // Every letter colour is light enough to carry a slightly darker pattern.
    Canvas c(kPlainPx, kPlainPx, {1, 1, 1, 1});
    Mask m(kPlainPx, kPlainPx);
    for (int y = 0; y < kPlainPx; ++y)
        for (int x = 0; x < kPlainPx; ++x) m.Ref(x, y) = PatternAt(pattern, x + 0.5f, y + 0.5f);
    c.FillMask(m, Solid({0.76f, 0.76f, 0.76f, 1}), 0.9f);
    // A soft lighter middle, as if the face were slightly domed.
    c.SoftFill(Circle({32, 30}, 22), 12, Solid({1, 1, 1, 1}), 0.25f);
    return c.ToBitmap();
}

Bitmap DrawBodyBitmap() {
    Canvas c(kPlainPx, kPlainPx);
    IvoryGround(c, 31, Hex(0xFBF6E6), Hex(0xE9DEC2));
    return c.ToBitmap();
}

}  // namespace lexi
