// Plant faces: flowers, trees and greens from the colour emoji, and drawn flowers and
// plants the emoji set lacks.
#include <array>
#include <cmath>

#include "art/FaceKit.h"
#include "art/Fonts.h"

namespace lexi::art {

namespace {

const Rgba kStem = Hex(0x4E8A2E);

// Like the other painters here, it uses fixed canvas coordinates with y growing downwards, and
// paints from back to front, so the order of the calls decides what covers what.
void Dandelion(Canvas& c) {
    Stem(c, Bezier({58, 122}, {60, 100}, {70, 80}, {64, 58}, 14), 2.2f, kStem);
    Leaf(c, {58, 118}, {30, 96}, 6, kStem, 0.1f);
    const Pt h{64, 50};
    // Seed threads, each with a tuft, grey-shaded so the white puff reads on ivory.
    c.Fill(Circle(h, 36), Radial(h, 36, Hex(0xB8B8B0, 0.35f), Hex(0xB8B8B0, 0.0f)));
    // The step of 0.17453 radians is 10 degrees, so 36 threads close the circle. Odd threads turn
    // a further 0.08 and lengths cycle through 28, 31 and 34, which breaks up the even pattern:
    // thread 5 points at about 0.95 radians and is 34 long.
    for (int i = 0; i < 36; ++i) {
        float a = i * 0.17453f + (i % 2) * 0.08f;
        Pt dir{std::cos(a), std::sin(a)};
        float len = 28.0f + (i % 3) * 3;
        // Threads start 5 from the centre, inside the brown head of radius 6 that is painted after
        // them and hides their inner ends.
        c.Fill(Segment(h + dir * 5.0f, h + dir * len, 0.45f), Hex(0x8A8A80));
        c.Fill(Circle(h + dir * len, 2.1f), Hex(0xFFFFFF));
        c.Fill(Outline(Circle(h + dir * len, 2.1f), 0.4f), Hex(0x9A9A90), 0.8f);
    }
    c.Fill(Circle(h, 6), Hex(0x8A6A3A));
    // Two seeds flying off.
    for (Pt s : {Pt{104, 28}, Pt{98, 14}}) {
        c.Fill(Segment(s, s + Pt{-5, 6}, 0.5f), Hex(0x8A8A80));
        c.Fill(Circle(s, 2.4f), Hex(0xFFFFFF));
        c.Fill(Outline(Circle(s, 2.4f), 0.4f), Hex(0x9A9A90));
    }
}

void Lavender(Canvas& c) {
    // Each pair is the foot of a stem, then its tip. The florets are placed from the second point
    // towards the first, so swapping them would put the flowers at the ground.
    const std::array<std::array<Pt, 2>, 3> stems = {{{Pt{56, 122}, Pt{40, 16}}, {Pt{62, 122}, Pt{66, 10}}, {Pt{68, 122}, Pt{92, 20}}}};
    for (const auto& s : stems) {
        Stem(c, {s[0], Lerp(s[0], s[1], 0.5f), s[1]}, 1.6f, Hex(0x6E8A4A));
        // Nine pairs of florets run from the tip down to 0.44 of the stem, shrinking from radius
        // 4.6 to 3.16. Lower pairs are painted later and overlap the ones above.
        for (int k = 0; k < 9; ++k) {
            Pt p = Lerp(s[1], s[0], k * 0.055f);
            float r = 4.6f - k * 0.18f;
            // The sign mirrors both the sideways offset and the tilt, giving a left and a right
            // floret at each level.
            for (float side : {-1.0f, 1.0f}) {
                Pt q = p + Pt{side * 3.2f, 0};
                ShadedFill(c, Polygon(EllipsePoints(q, r * 0.7f, r, side * 0.4f, 14)), q, r, Hex(0x8A62C4), 0.3f);
            }
        }
    }
    Leaf(c, {56, 118}, {30, 90}, 4, Hex(0x7A9A5A), 0.1f, false);
    Leaf(c, {68, 118}, {98, 92}, 4, Hex(0x7A9A5A), -0.1f, false);
}

void Orchid(Canvas& c) {
    Stem(c, Bezier({20, 122}, {20, 70}, {50, 40}, {90, 30}, 16), 2.0f, Hex(0x5E7A3A));
    Leaf(c, {24, 122}, {80, 112}, 9, Hex(0x3E7A3A), -0.1f);
    // Bud at the tip of the spray.
    ShadedFill(c, Circle({96, 30}, 6), {96, 30}, 6, Hex(0xE58AC0), 0.4f);
    const Pt f{60, 62};
    const Rgba petal = Hex(0xD94F9A);
    // Three narrow sepals, two broad petals, the lip in the middle.
    for (float a : {-1.5708f, 0.5236f, 2.618f}) {
        // With y growing downwards, -1.5708 points straight up and the other two angles point 30
        // degrees below the horizontal on the right and left, so the sepals stand 120 degrees
        // apart.
        Pt tip = f + Pt{std::cos(a), std::sin(a)} * 38.0f;
        Leaf(c, f, tip, 10, Shade(petal, 0.15f), 0, false);
    }
    // The second angle is close to pi + 0.35, the mirror image of the first: both petals spread
    // sideways and slightly upwards. They come after the sepals so that they cover the sepals'
    // inner parts.
    for (float a : {-0.35f, 3.49f}) {
        Pt tip = f + Pt{std::cos(a), std::sin(a)} * 36.0f;
        Shape s = Polygon(LeafOutline(f, tip, 17, 0));
        c.Fill(s, Radial(f, 38, Hex(0xF7C6E0), petal));
        c.Fill(Outline(s, 0.7f), Shade(petal, -0.4f), 0.5f);
    }
    c.Fill(Polygon(Smooth({{60, 60}, {72, 70}, {66, 88}, {54, 88}, {48, 70}}, true)), Radial({60, 76}, 16, Hex(0xF8D04A), Hex(0xB8284A)));
    c.Fill(Circle({60, 62}, 4), Hex(0xFFF2C0));
}

void MorningGlory(Canvas& c) {
    // A heart-shaped leaf and a curling tendril behind the flower.
    c.Fill(Stroke(Smooth({{20, 120}, {24, 96}, {12, 80}, {20, 66}, {30, 74}}, false), 1.3f), kStem);
    Shape leaf = Polygon(Smooth({{96, 124}, {118, 102}, {110, 80}, {96, 86}, {82, 80}, {76, 102}}, true));
    c.Fill(leaf, Linear({80, 80}, Hex(0x6EAA3E), {110, 120}, Hex(0x3E7A2A)));
    c.Fill(Stroke({{96, 86}, {96, 118}}, 0.8f), Hex(0x9ACB6A));
    const Pt f{58, 58};
    // The shadow is the same disc moved by 1,2. The opaque flower covers nearly all of it, leaving
    // a thin crescent at the lower right.
    c.Fill(Circle(f + Pt{1, 2}, 42), Hex(0x000000), 0.12f);
    c.Fill(Circle(f, 42), Radial(f, 42, Hex(0xF4F0FF), Hex(0x3A52D6)));
    // A second gradient, clear at the centre and 0.6 opaque at the rim, deepens the edge and
    // leaves the throat pale.
    c.Fill(Circle(f, 42), Radial(f, 42, Hex(0x6A7AF0, 0.0f), Hex(0x2A3AB8, 0.6f)));
    // The pale star of the throat.
    for (int i = 0; i < 5; ++i) {
        // Five rays 72 degrees apart, the first straight up. They run from 10 to 40 out of a
        // radius of 42, so they stop just short of the rim, and the throat disc painted afterwards
        // meets their inner ends.
        float a = -1.5708f + i * 1.2566f;
        c.Fill(TaperedStroke({f + Pt{std::cos(a), std::sin(a)} * 10.0f, f + Pt{std::cos(a), std::sin(a)} * 40.0f}, 3.0f, 0.6f),
               Hex(0xE8E4FF), 0.85f);
    }
    c.Fill(Circle(f, 10), Radial(f, 10, Hex(0xFFF6C8), Hex(0xF2F0FF)));
}

void Chrysanthemum(Canvas& c) {
    Stem(c, {{64, 124}, {62, 100}, {64, 84}}, 2.6f, kStem);
    Leaf(c, {63, 108}, {30, 96}, 8, kStem, 0.2f);
    Leaf(c, {63, 104}, {96, 94}, 8, kStem, -0.2f);
    const Pt f{64, 54};
    const std::array<Rgba, 3> rings = {Hex(0x8E2C86), Hex(0xB84AA8), Hex(0xDA7CCB)};
    const std::array<float, 3> len = {44, 33, 21};
    // Rings go from the longest and darkest to the shortest and palest. Reversing the order would
    // bury the inner petals under the outer ones.
    for (int r = 0; r < 3; ++r) {
        // Gives 22, 18 and 14 petals, fewer as the ring gets smaller.
        int n = 22 - r * 4;
        for (int i = 0; i < n; ++i) {
            // Petals are spread evenly over a full turn, and each ring is turned 0.13 radians more
            // than the one outside it. The middle ring has petals 20 degrees apart, turned by
            // about 7 degrees.
            float a = i * 6.2832f / n + r * 0.13f;
            Pt tip = f + Pt{std::cos(a), std::sin(a)} * len[static_cast<size_t>(r)];
            Leaf(c, f, tip, 3.4f, rings[static_cast<size_t>(r)], 0, false);
        }
    }
    c.Fill(Circle(f, 7), Radial(f, 7, Hex(0xF4E07A), Hex(0xC89A2A)));
}

void LilyOfTheValley(Canvas& c) {
    Leaf(c, {40, 124}, {20, 40}, 13, Hex(0x3E8A3A), 0.05f);
    Leaf(c, {52, 124}, {96, 58}, 12, Hex(0x4E9A3E), -0.05f);
    auto arch = Bezier({50, 124}, {50, 60}, {70, 24}, {108, 34}, 20);
    c.Fill(Stroke(arch, 1.4f), Hex(0x5E8A3A));
    for (int i = 0; i < 5; ++i) {
        // The cast drops the fraction, so the bells hang from points 8, 10, 12, 15 and 17 of the
        // arch. If the arch is given fewer points, these indices must still fall inside it.
        Pt on = arch[static_cast<size_t>(8 + i * 2.4f)];
        Pt bell = on + Pt{0, 12.0f - i};
        // The stalk ends 5 above the bell's centre, which is inside the bell, so the fill below
        // covers the join.
        c.Fill(Segment(on, bell + Pt{0, -5}, 0.7f), Hex(0x5E8A3A));
        float r = 9.0f - i * 0.7f;
        // The outline goes round from the top. The middle of the lower edge sits at 0.55 r, higher
        // than the corners at 0.8 r, which makes the mouth flare.
        Shape b = Polygon(Smooth({bell + Pt{0, -r}, bell + Pt{r, -r * 0.1f}, bell + Pt{r * 1.15f, r * 0.8f},
                                  bell + Pt{0, r * 0.55f}, bell + Pt{-r * 1.15f, r * 0.8f}, bell + Pt{-r, -r * 0.1f}},
                                 true));
        c.Shadow(b, 1.5f, {0.5f, 1.5f}, WithAlpha(Hex(0x2A4A20), 0.35f));
        c.Fill(b, Radial(bell + Pt{-2, -3}, r * 2, Hex(0xFFFFFF), Hex(0xB8CCB0)));
        c.Fill(Outline(b, 0.7f), Hex(0x5E7E56), 0.9f);
    }
}

void Fern(Canvas& c) {
    auto rachis = Bezier({40, 124}, {44, 80}, {70, 40}, {100, 20}, 24);
    c.Fill(TaperedStroke(rachis, 2.2f, 0.8f), Hex(0x3E7A2A));
    // Leaflets in pairs, shorter towards the tip.
    for (size_t i = 3; i + 1 < rachis.size(); i += 2) {
        // The direction at a leaflet is taken from the points on either side of it. That is why
        // the loop starts above zero and stops while i + 1 is still a valid index.
        Pt p = rachis[i], d = rachis[i + 1] - rachis[i - 1];
        float l = Len(d);
        // The direction turned by a right angle and scaled to length one; adding or subtracting it
        // gives the two sides of the frond.
        Pt n{-d.y / l, d.x / l};
        // Falls by one for each point along the stalk: 28 at point 3, 18 at point 13.
        float len = 26.0f * (1.0f - static_cast<float>(i) / 26.0f) + 5;
        // The added share of d moves the leaflet's end towards the frond's tip by 0.3 of its
        // length, so the pair sweeps forward instead of standing square.
        Leaf(c, p, p + n * len + d * (0.3f * len / l), 3.8f, Hex(0x4E9A34), 0.1f, false);
        Leaf(c, p, p - n * len + d * (0.3f * len / l), 3.8f, Hex(0x3E8A2E), -0.1f, false);
    }
    // A young frond still curled.
    c.Fill(Stroke(Join(Bezier({20, 124}, {20, 100}, {14, 84}, {24, 76}, 10), Arc({30, 82}, 6, 6, 3.8f, 9.5f, 16)), 1.8f),
           Hex(0x5EA040));
}

void Cattails(Canvas& c) {
    Leaf(c, {44, 124}, {18, 30}, 4.5f, Hex(0x5E8A3A), 0.1f, false);
    Leaf(c, {70, 124}, {112, 36}, 4.5f, Hex(0x4E7A2E), -0.1f, false);
    const std::array<Pt, 3> tops = {Pt{44, 22}, Pt{64, 10}, Pt{86, 26}};
    const std::array<float, 3> lens = {30, 34, 28};
    for (size_t i = 0; i < tops.size(); ++i) {
        Pt base{56.0f + i * 6, 124};
        c.Fill(Stroke({base, tops[i]}, 1.3f), Hex(0x6E8A3A));
        // The spike starts 12 percent down from the top, leaving a bare point above it. Its length
        // is a share of the stalk: for the first one 30 / 110 is about 0.27, so it spans 0.12 to
        // 0.39.
        Pt a = Lerp(tops[i], base, 0.12f), b = Lerp(tops[i], base, 0.12f + lens[i] / 110.0f);
        Shape spike = Segment(a, b, 6.0f);
        c.Fill(spike, Linear(a + Pt{-6, 0}, Hex(0x9A6A3A), a + Pt{6, 0}, Hex(0x4A2E16)));
        c.Fill(Outline(spike, 0.6f), Hex(0x3A220E), 0.6f);
    }
}

using Painter = void (*)(Canvas&);

// A row uses one of the two fields: DrawPlantFace tests the painter first and looks at the emoji
// only when the painter is null.
struct PlantFace {
    char32_t emoji;  // 0: drawn
    Painter drawn;
};

// The row number is the face number: 0 to 25 are emoji and 26 to 33 are painted, so face 26 is the
// dandelion. Inserting a row in the middle renumbers every face after it.
constexpr std::array<PlantFace, 34> kPlants = {{
    {0x1F338, nullptr},       // cherry blossom
    {0x1F339, nullptr},       // rose
    {0x1F33B, nullptr},       // sunflower
    {0x1F337, nullptr},       // tulip
    {0x1F33A, nullptr},       // hibiscus
    {0x1FAB7, nullptr},       // lotus
    {0x1FABB, nullptr},       // hyacinth
    {0x1F490, nullptr},       // bouquet
    {0x1F331, nullptr},       // seedling
    {0x1FAB4, nullptr},       // potted plant
    {0x1F335, nullptr},       // cactus
    {0x1F334, nullptr},       // palm
    {0x1F332, nullptr},       // evergreen
    {0x1F333, nullptr},       // broadleaf tree
    {0x1F341, nullptr},       // maple leaf
    {0x1F340, nullptr},       // four-leaf clover
    {0x1F33F, nullptr},       // herb
    {0x1F33E, nullptr},       // rice
    {0x1F38B, nullptr},       // bamboo
    {0x1F344, nullptr},       // mushroom
    {0x1F330, nullptr},       // chestnut
    {0x1F33D, nullptr},       // corn
    {0x1F955, nullptr},       // carrot
    {0x1F966, nullptr},       // broccoli
    {0x1F346, nullptr},       // eggplant
    {0x1F3F5, nullptr},       // rosette
    {0, Dandelion},
    {0, Lavender},
    {0, Orchid},
    {0, MorningGlory},
    {0, Chrysanthemum},
    {0, LilyOfTheValley},
    {0, Fern},
    {0, Cattails},
}};

}  // namespace

void DrawPlantFace(Canvas& c, int face) {
    IvoryGround(c, 400u + static_cast<uint32_t>(face));
    const PlantFace& p = kPlants[static_cast<size_t>(face) % kPlants.size()];
    // Painted plants return here and so look the same with or without an emoji font.
    if (p.drawn) {
        p.drawn(c);
        return;
    }
    // Laid first so that the picture stands on it. It is already down when the emoji fails, so the
    // fallback face is drawn over it too.
    GroundShadow(c, {64, 112}, 36, 4, 0.12f);
    if (!DrawEmoji(c, p.emoji, {7, 7, 121, 117})) DrawFallbackFace(c, 3, face);
}

}  // namespace lexi::art
