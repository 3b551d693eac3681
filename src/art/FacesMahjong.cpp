// Mahjong faces: characters (numeral over 萬), circles, bamboo, winds and dragons, in the
// order of the face types.
#include <array>
#include <cmath>

#include "art/FaceKit.h"
#include "art/Fonts.h"

namespace lexi::art {

namespace {

const Rgba kInk = Hex(0x1B2540);
const Rgba kRed = Hex(0xBE2430);
const Rgba kGreen = Hex(0x17784A);
const Rgba kBlue = Hex(0x1D4E9E);

constexpr std::array<const char*, 9> kNumerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
constexpr std::array<const char*, 7> kHonours = {"東", "南", "西", "北", "中", "發", ""};

// Glyphs printed with a faint raised edge, as if pressed into the tile and inked; either
// fitted to a box or, for the numerals, at one size for all.
bool Glyph(Canvas& c, const char* text, Box box, Rgba colour, float fixedSize = 0) {
    Mask m(c.Width(), c.Height());
    bool ok = fixedSize > 0 ? CentreTextMask(m, Font::SerifBold, text, fixedSize, box.Centre())
                            : FitTextMask(m, Font::SerifBold, text, box);
    if (!ok) return false;
    c.FillMask(m, Solid(colour));
    Mask relief = m.Relief(1.2f);
    c.Light(relief, 0.35f, Shade(colour, 0.5f), Shade(colour, -0.6f));
    return true;
}

// One circle of the circles suit: coloured ring, ivory ring, coloured core, notched rim.
void Pin(Canvas& c, Pt at, float r, Rgba col) {
    c.Fill(Circle(at + Pt{0.6f, 1.0f}, r), Hex(0x000000), 0.12f);
    c.Fill(Circle(at, r), Radial(at + Pt{-r * 0.3f, -r * 0.3f}, r * 1.4f, Shade(col, 0.15f), Shade(col, -0.25f)));
    const int notches = r > 20 ? 12 : 8;
    for (int i = 0; i < notches; ++i) {
        float a = i * 6.2832f / notches;
        c.Fill(Circle(at + Pt{std::cos(a), std::sin(a)} * (r * 0.84f), r * 0.085f), Hex(0xF6F0DF));
    }
    c.Fill(Circle(at, r * 0.66f), Hex(0xF6F0DF));
    c.Fill(Circle(at, r * 0.5f), Radial(at, r * 0.5f, Shade(col, 0.2f), Shade(col, -0.15f)));
    c.Fill(Circle(at, r * 0.22f), Hex(0xF6F0DF));
    c.Fill(Circle(at, r * 0.1f), Shade(col, -0.2f));
}

// The one of circles: a large rosette in three colours.
void BigPin(Canvas& c) {
    const Pt at{64, 64};
    c.Fill(Circle(at + Pt{0.8f, 1.2f}, 46), Hex(0x000000), 0.12f);
    c.Fill(Circle(at, 46), Radial(at, 46, Shade(kGreen, 0.1f), Shade(kGreen, -0.2f)));
    for (int i = 0; i < 16; ++i) {
        float a = i * 6.2832f / 16;
        c.Fill(Circle(at + Pt{std::cos(a), std::sin(a)} * 40.0f, 3.2f), Hex(0xF6F0DF));
    }
    c.Fill(Circle(at, 34), Hex(0xF6F0DF));
    // Eight petals around the core.
    for (int i = 0; i < 8; ++i) {
        float a = i * 0.7854f + 0.39f;
        Pt tip = at + Pt{std::cos(a), std::sin(a)} * 31.0f;
        c.Fill(Polygon(LeafOutline(at, tip, 6.5f, 0)), kBlue);
    }
    c.Fill(Circle(at, 17), Hex(0xF6F0DF));
    c.Fill(Circle(at, 14), Radial(at + Pt{-4, -4}, 18, Shade(kRed, 0.2f), Shade(kRed, -0.2f)));
    c.Fill(Circle(at, 6), Hex(0xF6F0DF));
    c.Fill(Circle(at, 3), kRed);
}

// One bamboo stick centred at `at`, length len, turned by angle (radians).
void Stick(Canvas& c, Pt at, float len, Rgba col, float angle = 0) {
    const float hw = 5.4f;
    Pt dir{std::sin(angle), -std::cos(angle)};
    Pt a = at - dir * (len * 0.5f - hw), b = at + dir * (len * 0.5f - hw);
    Pt side{-dir.y, dir.x};
    c.Fill(Segment(a + Pt{0.7f, 1.0f}, b + Pt{0.7f, 1.0f}, hw), Hex(0x000000), 0.12f);
    c.Fill(Segment(a, b, hw), Linear(at - side * hw, Shade(col, 0.25f), at + side * hw, Shade(col, -0.3f)));
    // Joints at both ends and the middle: a pinch with a lighter band.
    for (float t : {0.0f, 0.5f, 1.0f}) {
        Pt j = Lerp(a, b, t);
        c.Fill(Segment(j - side * (hw + 0.8f), j + side * (hw + 0.8f), 1.4f), Shade(col, -0.35f));
        c.Fill(Segment(j - side * (hw - 1.2f) + dir * 2.2f, j + side * (hw - 1.2f) + dir * 2.2f, 0.7f),
               Shade(col, 0.45f));
    }
    c.Fill(Segment(Lerp(a, b, 0.08f) - side * 1.5f, Lerp(a, b, 0.42f) - side * 1.5f, 0.8f), Shade(col, 0.5f), 0.8f);
    c.Fill(Segment(Lerp(a, b, 0.58f) - side * 1.5f, Lerp(a, b, 0.92f) - side * 1.5f, 0.8f), Shade(col, 0.5f), 0.8f);
}

// The one of bamboo: a perched bird with a fanned tail.
void Bird(Canvas& c) {
    // Tail feathers, each ending in an eye.
    const Pt root{58, 84};
    const std::array<Pt, 5> tips = {Pt{18, 104}, Pt{24, 118}, Pt{40, 122}, Pt{14, 88}, Pt{56, 120}};
    for (size_t i = 0; i < tips.size(); ++i) {
        Rgba col = i % 2 ? kBlue : kGreen;
        c.Fill(TaperedStroke(Bezier(root, Lerp(root, tips[i], 0.4f) + Pt{2, -4}, Lerp(root, tips[i], 0.75f),
                                    tips[i], 12),
                             2.0f, 5.0f),
               col);
        c.Fill(Circle(tips[i], 3.4f), kRed);
        c.Fill(Circle(tips[i], 1.5f), Hex(0xF6F0DF));
    }
    // Legs and the perch.
    c.Fill(Segment({52, 112}, {104, 104}, 2.2f), Hex(0x7A4A22));
    c.Fill(Segment({66, 92}, {64, 109}, 1.6f), kRed);
    c.Fill(Segment({76, 92}, {78, 107}, 1.6f), kRed);
    // Body, breast and wing.
    Shape body = Polygon(Join(Bezier({56, 86}, {50, 60}, {62, 44}, {78, 44}, 12),
                              Bezier({78, 44}, {96, 46}, {98, 78}, {80, 94}, 12)));
    ShadedFill(c, body, {74, 68}, 26, kGreen, 0.35f);
    c.Fill(Polygon(Join(Bezier({80, 50}, {94, 56}, {94, 80}, {80, 92}, 10), Bezier({80, 92}, {84, 76}, {84, 60}, {80, 50}, 8))),
           Shade(kRed, 0.05f));
    Shape wing = Polygon(Join(Bezier({60, 58}, {70, 54}, {80, 66}, {76, 86}, 10), Bezier({76, 86}, {66, 84}, {58, 74}, {60, 58}, 10)));
    c.Fill(wing, Linear({60, 58}, Shade(kBlue, 0.2f), {76, 86}, Shade(kBlue, -0.25f)));
    for (int i = 0; i < 3; ++i)
        c.Fill(Stroke(Bezier({63.0f + i * 3, 64.0f + i * 2}, {68.0f + i * 3, 68.0f + i * 3}, {70.0f + i * 2, 74.0f + i * 3},
                             {72.0f + i, 82.0f}, 8),
                      0.6f),
               Hex(0xF6F0DF), 0.7f);
    // Head, crest, beak and eye.
    ShadedFill(c, Circle({82, 36}, 12), {82, 36}, 12, kGreen, 0.4f);
    for (int i = 0; i < 3; ++i) {
        Pt base{77.0f + i * 5, 26.0f}, tip{72.0f + i * 8, 10.0f + (i == 1 ? -2 : 2)};
        c.Fill(Segment(base, tip, 1.1f), kBlue);
        c.Fill(Circle(tip, 2.4f), kRed);
    }
    c.Fill(Polygon({{92, 32}, {108, 38}, {92, 42}}), Hex(0xD9822B));
    c.Fill(Circle({86, 33}, 3.6f), Hex(0xF6F0DF));
    c.Fill(Circle({87, 33}, 2.0f), kInk);
}

struct Spot {
    float x, y;
    int colour;  // 0 blue, 1 green, 2 red
};
Rgba SuitColour(int k) { return k == 0 ? kBlue : k == 1 ? kGreen : kRed; }

// Circles: positions, radius and colour of each rank's circles.
struct PinLayout {
    float r;
    std::vector<Spot> spots;
};
const std::array<PinLayout, 8> kPins = {{
    {22, {{64, 37, 1}, {64, 91, 0}}},
    {17, {{34, 32, 0}, {64, 64, 2}, {94, 96, 1}}},
    {19, {{40, 40, 0}, {88, 40, 1}, {40, 88, 1}, {88, 88, 0}}},
    {16, {{35, 35, 0}, {93, 35, 1}, {64, 64, 2}, {35, 93, 1}, {93, 93, 0}}},
    {15, {{43, 27, 1}, {85, 27, 1}, {43, 69, 2}, {85, 69, 2}, {43, 101, 2}, {85, 101, 2}}},
    {12.5f, {{30, 22, 1}, {64, 34, 1}, {98, 46, 1}, {45, 74, 2}, {83, 74, 2}, {45, 102, 2}, {83, 102, 2}}},
    {12, {{45, 24, 0}, {83, 24, 0}, {45, 50, 0}, {83, 50, 0}, {45, 78, 0}, {83, 78, 0}, {45, 104, 0}, {83, 104, 0}}},
    {13.5f, {{32, 32, 0}, {64, 32, 0}, {96, 32, 0}, {32, 64, 2}, {64, 64, 2}, {96, 64, 2}, {32, 96, 1}, {64, 96, 1},
             {96, 96, 1}}},
}};

// Bamboo: stick centres, length, colour and tilt of each rank from two up.
struct BambooStick {
    float x, y, len;
    int colour;
    float tilt;  // degrees
};
const std::array<std::vector<BambooStick>, 8> kBamboo = {{
    {{64, 38, 42, 1, 0}, {64, 90, 42, 0, 0}},
    {{64, 38, 42, 0, 0}, {44, 90, 42, 1, 0}, {84, 90, 42, 1, 0}},
    {{44, 38, 42, 0, 0}, {84, 38, 42, 1, 0}, {44, 90, 42, 1, 0}, {84, 90, 42, 0, 0}},
    {{34, 38, 42, 1, 0}, {94, 38, 42, 0, 0}, {64, 64, 40, 2, 0}, {34, 90, 42, 0, 0}, {94, 90, 42, 1, 0}},
    {{36, 38, 42, 1, 0}, {64, 38, 42, 1, 0}, {92, 38, 42, 1, 0}, {36, 90, 42, 0, 0}, {64, 90, 42, 0, 0}, {92, 90, 42, 0, 0}},
    {{64, 25, 30, 2, 0}, {36, 64, 32, 1, 0}, {64, 64, 32, 1, 0}, {92, 64, 32, 1, 0}, {36, 100, 32, 0, 0},
     {64, 100, 32, 0, 0}, {92, 100, 32, 0, 0}},
    {{26, 38, 42, 1, 0}, {50, 38, 44, 1, 24}, {78, 38, 44, 1, -24}, {102, 38, 42, 1, 0}, {26, 90, 42, 0, 0},
     {50, 90, 44, 0, -24}, {78, 90, 44, 0, 24}, {102, 90, 42, 0, 0}},
    {{36, 28, 32, 1, 0}, {64, 28, 32, 2, 0}, {92, 28, 32, 0, 0}, {36, 64, 32, 1, 0}, {64, 64, 32, 2, 0},
     {92, 64, 32, 0, 0}, {36, 100, 32, 1, 0}, {64, 100, 32, 2, 0}, {92, 100, 32, 0, 0}},
}};

}  // namespace

void DrawMahjongFace(Canvas& c, int face) {
    IvoryGround(c, 100u + static_cast<uint32_t>(face));
    const int suit = face / 9, rank = face % 9;
    if (suit == 0) {
        // Characters: the numeral in ink over 萬 in red.
        bool ok = Glyph(c, kNumerals[static_cast<size_t>(rank)], {24, 12, 104, 58}, kInk, 54) &&
                  Glyph(c, "萬", {26, 62, 102, 116}, kRed);
        if (!ok) DrawFallbackFace(c, 0, face);
        return;
    }
    if (suit == 1) {
        if (rank == 0) BigPin(c);
        else
            for (const Spot& s : kPins[static_cast<size_t>(rank - 1)].spots)
                Pin(c, {s.x, s.y}, kPins[static_cast<size_t>(rank - 1)].r, SuitColour(s.colour));
        return;
    }
    if (suit == 2) {
        if (rank == 0) Bird(c);
        else
            for (const BambooStick& s : kBamboo[static_cast<size_t>(rank - 1)])
                Stick(c, {s.x, s.y}, s.len, SuitColour(s.colour), s.tilt * 0.01745f);
        return;
    }
    // Honours: four winds, red 中, green 發, and the framed blank 白.
    if (rank == 6) {
        c.Fill(Outline(RoundRect({28, 18, 100, 110}, 5), 3.2f), kBlue);
        c.Fill(Outline(RoundRect({36, 26, 92, 102}, 3), 1.2f), kBlue);
        return;
    }
    Rgba col = rank == 4 ? kRed : rank == 5 ? kGreen : kInk;
    if (!Glyph(c, kHonours[static_cast<size_t>(rank)], {18, 16, 110, 112}, col)) DrawFallbackFace(c, 0, face);
}

}  // namespace lexi::art
