// Fruit faces: the colour emoji where the emoji set has the fruit, drawn fruit otherwise
// (lit bodies, leaves and cut halves, so that no two faces share a silhouette and colour).
#include <array>
#include <cmath>

#include "art/FaceKit.h"
#include "art/Fonts.h"

namespace lexi::art {

namespace {

const Rgba kLeaf = Hex(0x4E8A2E);
const Rgba kDarkLeaf = Hex(0x2F6B2A);

void DragonFruit(Canvas& c) {
    GroundShadow(c, {64, 110}, 32, 5);
    const Pt ctr{64, 70};
    ShadedFill(c, Ellipse(ctr, 35, 42), ctr, 42, Hex(0xE8307E), 0.45f);
    // Scales: pink flaps with green tips, lying along the body and sticking out at its rim.
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 5 - row % 2; ++k) {
            // Even rows hold five scales and odd rows four, shifted by half the 1.2 step: row 0
            // runs from -2.4 to 2.4, row 1 from -1.8 to 1.8.
            float a = -2.4f + k * 1.2f + (row % 2) * 0.6f;
            // Rows climb 16 px at a time, with base offsets of 14, -2 and -18 from the centre, so
            // a higher row overlaps the one below; the sine term staggers bases within a row by up
            // to 6 px.
            Pt base = ctr + Pt{std::cos(a) * 18.0f, 14.0f - row * 16.0f + std::sin(a) * 6.0f};
            Pt tip = base + Pt{std::cos(a) * 14.0f, -12.0f};
            Leaf(c, base, tip, 5.5f, Hex(0xEA4C8E), 0.1f, false);
            Leaf(c, Lerp(base, tip, 0.55f), tip, 2.8f, Hex(0x8CC43F), 0.0f, false);
        }
    for (float dx : {-10.0f, 0.0f, 10.0f}) {
        Pt base{64 + dx * 0.5f, 36};
        Leaf(c, base, base + Pt{dx * 1.2f, -22}, 5.5f, Hex(0x8CC43F), 0.05f, false);
    }
}

void Durian(Canvas& c) {
    GroundShadow(c, {64, 112}, 36, 5);
    const Pt ctr{64, 72};
    const Rgba col = Hex(0xA6AC3A);
    // Rim spikes first, so the body covers their bases.
    for (int i = 0; i < 20; ++i) {
        float a = i * 0.31416f;
        Pt n{std::cos(a), std::sin(a)};
        // Spike bases sit at radius 34 and tips at 43, so the body of radius 35 drawn next hides
        // the bases and leaves 8 px showing.
        Pt b = ctr + Pt{n.x * 34, n.y * 34};
        Pt side{-n.y * 5, n.x * 5};
        c.Fill(Polygon({b - side, b + side, b + n * 9}), Shade(col, -0.15f));
    }
    ShadedFill(c, Circle(ctr, 35), ctr, 35, col, 0.25f);
    for (int row = -3; row <= 3; ++row)
        for (int k = -3; k <= 3; ++k) {
            // Odd rows shift by half the 10 px pitch. For negative odd rows row % 2 is -1, which
            // still counts as true here; a test for == 1 would miss rows -3 and -1.
            Pt p = ctr + Pt{k * 10.0f + (row % 2 ? 5.0f : 0.0f), row * 9.0f};
            // A spike reaches 5.5 px above its point, so a limit of 29 keeps it within the body:
            // 29 + 5.5 = 34.5, under the radius of 35.
            if (Len(p - ctr) > 29) continue;
            c.Fill(Polygon({p + Pt{-4.2f, 3}, p + Pt{4.2f, 3}, p + Pt{0, -5.5f}}), Shade(col, -0.3f));
            c.Fill(Polygon({p + Pt{-1.5f, -1}, p + Pt{0, -5.5f}, p + Pt{0.8f, -1}}), Shade(col, 0.35f));
        }
    Stem(c, {{64, 38}, {62, 26}, {66, 16}}, 4.5f, Hex(0x7A5A2A));
}

void Guava(Canvas& c) {
    GroundShadow(c, {70, 112}, 40, 5);
    ShadedFill(c, Circle({46, 60}, 30), {46, 60}, 30, Hex(0x9ACD4E), 0.4f);
    c.Fill(Circle({40, 88}, 3), Hex(0x5A4A22));
    Stem(c, {{48, 31}, {50, 22}}, 2.4f);
    Leaf(c, {50, 24}, {74, 12}, 7, kLeaf, 0.15f);
    // The cut half: green rind, pink flesh and a ring of seeds.
    const Pt h{86, 86};
    c.Fill(Circle(h, 25), Hex(0x7FB23C));
    c.Fill(Circle(h, 22), Radial(h, 22, Hex(0xFBB3A6), Hex(0xEF6F6F)));
    for (int i = 0; i < 12; ++i) {
        float a = i * 0.5236f;
        c.Fill(Circle(h + Pt{std::cos(a), std::sin(a)} * 10.0f, 1.7f), Hex(0xFBE7C6));
    }
    c.Fill(Circle(h, 5), Hex(0xF79A8E));
}

void Jujube(Canvas& c) {
    GroundShadow(c, {66, 112}, 38, 5);
    // Both fruits share this recipe. The tilt turns the outline alone; gradient and gloss are
    // placed from the untilted radii, so the light keeps coming from the upper left however a
    // fruit leans.
    auto fruit = [&](Pt at, float rx, float ry, float tilt) {
        Shape s = Polygon(EllipsePoints(at, rx, ry, tilt));
        c.Fill(s, Linear(at + Pt{-rx, -ry}, Hex(0xD98C3A), at + Pt{rx * 0.3f, ry * 0.3f}, Hex(0xA52A25)));
        c.Fill(Outline(s, 0.8f), Hex(0x6E1A14), 0.5f);
        Gloss(c, at + Pt{-rx * 0.35f, -ry * 0.45f}, rx * 0.3f, ry * 0.18f, 0.7f);
    };
    fruit({46, 70}, 20, 28, -0.35f);
    fruit({84, 78}, 18, 25, 0.3f);
    Stem(c, {{38, 44}, {34, 32}, {40, 20}}, 2.2f);
    Stem(c, {{90, 54}, {94, 40}}, 2.0f);
    Leaf(c, {40, 22}, {66, 16}, 7, kLeaf, -0.15f);
}

void Litchi(Canvas& c) {
    GroundShadow(c, {70, 112}, 40, 5);
    const Pt a{50, 60};
    ShadedFill(c, Circle(a, 30), a, 30, Hex(0xD42F45), 0.3f);
    for (int row = -3; row <= 3; ++row)
        for (int k = -3; k <= 3; ++k) {
            Pt p = a + Pt{k * 8.0f + (row % 2 ? 4.0f : 0.0f), row * 7.5f};
            if (Len(p - a) > 26) continue;
            c.Fill(Polygon({p + Pt{-3, 1.5f}, p + Pt{0, -3}, p + Pt{3, 1.5f}, p + Pt{0, 3.5f}}), Hex(0x9E1C30), 0.55f);
            c.Fill(Circle(p + Pt{-0.8f, -1}, 0.9f), Hex(0xF2A0A8), 0.8f);
        }
    Stem(c, {{50, 31}, {54, 20}, {62, 12}}, 2.2f);
    // A peeled one: half a red shell under white translucent flesh.
    const Pt b{90, 90};
    // The lower half-ellipse goes down first; its bottom at y 112 and its 22 px half-width show
    // past the 19 px flesh disc, which ends at y 109.
    c.Fill(Polygon(Arc(b + Pt{0, 4}, 22, 18, 0.1f, 3.04f, 16)), Hex(0xC12A3E));
    c.Fill(Circle(b, 19), Radial(b + Pt{-6, -6}, 26, Hex(0xFFFFFA), Hex(0xD8D4C4)));
    c.Fill(Outline(Circle(b, 19), 0.7f), Hex(0xA8A290), 0.6f);
    Gloss(c, b + Pt{-7, -8}, 6, 4, 0.9f);
}

void Longan(Canvas& c) {
    GroundShadow(c, {64, 114}, 36, 5);
    const std::array<Pt, 6> balls = {Pt{42, 56}, Pt{72, 50}, Pt{56, 78}, Pt{86, 76}, Pt{36, 86}, Pt{68, 100}};
    // Stalks go under the fruit, so the balls cover their ends. Each bends through a point 60% of
    // the way along, raised 6 px: for the ball at (42, 56) that is (50, 36.4).
    for (const Pt& b : balls) Stem(c, {{62, 22}, Lerp({62, 22}, b, 0.6f) + Pt{0, -6}, b}, 1.6f);
    Stem(c, {{40, 12}, {62, 22}, {92, 14}}, 3.2f);
    for (size_t i = 0; i < balls.size(); ++i) {
        ShadedFill(c, Circle(balls[i], 14), balls[i], 14, Hex(0xC49A5E), 0.35f);
        // Seeding from the index gives each fruit its own speckles, and the same ones on every
        // redraw.
        Rng r(static_cast<uint32_t>(i) + 40u);
        // Offsets up to 9 px on both axes put a speckle at most 12.7 px out, and 13.6 with its
        // radius, so the 14 px ball contains it without a test.
        for (int k = 0; k < 6; ++k)
            c.Fill(Circle(balls[i] + Pt{r.Range(-9, 9), r.Range(-9, 9)}, 0.9f), Hex(0x7A5A32), 0.6f);
    }
}

void Loquat(Canvas& c) {
    GroundShadow(c, {64, 114}, 36, 5);
    Leaf(c, {26, 108}, {104, 14}, 17, kDarkLeaf, 0.05f);
    const std::array<Pt, 3> at = {Pt{44, 66}, Pt{76, 58}, Pt{62, 92}};
    for (const Pt& p : at) {
        Shape s = Polygon(EllipsePoints(p, 18, 21, 0.2f));
        ShadedFill(c, s, p, 21, Hex(0xFFB02E), 0.5f);
        // The dried flower end.
        for (float a : {0.0f, 1.57f, 3.14f, 4.71f})
            c.Fill(Segment(p + Pt{2, 16}, p + Pt{2 + 3.5f * std::cos(a), 16 + 3.5f * std::sin(a)}, 0.9f), Hex(0x5A3A1A));
    }
    Stem(c, {{60, 20}, {50, 40}, {44, 46}}, 2.2f);
    Stem(c, {{60, 20}, {74, 38}}, 2.0f);
}

void Mirabelle(Canvas& c) {
    GroundShadow(c, {64, 114}, 38, 5);
    const std::array<Pt, 3> at = {Pt{42, 74}, Pt{78, 70}, Pt{60, 98}};
    for (const Pt& p : at) Stem(c, {{62, 26}, Lerp({62, 26}, p, 0.5f), p + Pt{0, -16}}, 1.8f);
    Leaf(c, {62, 26}, {100, 18}, 9, kLeaf, 0.2f);
    Leaf(c, {62, 26}, {30, 14}, 8, kLeaf, -0.2f);
    for (const Pt& p : at) {
        Shape s = Circle(p, 18);
        c.Fill(s, Radial(p + Pt{-6, -6}, 28, Hex(0xFFE07A), Hex(0xD98A1E)));
        c.Fill(s, Radial(p + Pt{10, 8}, 16, Hex(0xE0542A, 0.7f), Hex(0xE0542A, 0.0f)));
        c.Fill(Outline(s, 0.8f), Hex(0x9A5A10), 0.5f);
        // The angles straddle pi, so this arc is the left side of an ellipse centred 14 px to the
        // right: the crease passes through the fruit's centre.
        c.Fill(Stroke(Arc(p + Pt{14, 0}, 14, 16, 2.5f, 3.8f, 10), 0.7f), Hex(0xC07018), 0.6f);
        Gloss(c, p + Pt{-6, -7}, 5, 3, 0.8f);
    }
}

void Mulberry(Canvas& c) {
    GroundShadow(c, {64, 114}, 34, 5);
    auto berry = [&](Pt at, float len, float tilt, Rgba col) {
        // The axis points from the berry's base to its stalk; with tilt 0 it is (0, -1), straight
        // up, and side is (1, 0).
        Pt axis{std::sin(tilt), -std::cos(tilt)};
        Pt side{-axis.y, axis.x};
        // Rows run from the stalk end down, so lower drupelets overlap upper ones.
        for (int i = 6; i >= 0; --i) {
            float t = i / 6.0f - 0.5f;
            // The half-width follows an ellipse plus 3: 3 px at both ends (t = ±0.5), 13 in the
            // middle. The clamp keeps rounding from passing a negative number to sqrt.
            float half = std::sqrt(std::max(0.0f, 1 - 4 * t * t)) * 10 + 3;
            // The middle row runs -13, -6.5, 0, 6.5, 13; the extra 0.1 keeps the last one if the
            // repeated addition drifts slightly above half. An end row has room for one drupelet.
            for (float s = -half; s <= half + 0.1f; s += 6.5f) {
                Pt p = at + axis * (t * len) + side * s;
                ShadedFill(c, Circle(p, 4.6f), p, 4.6f, col, 0.5f);
            }
        }
        Pt top = at + axis * (len * 0.5f + 3);
        Stem(c, {top, top + axis * 10 + side * 3}, 1.8f, Hex(0x5E8A2A));
        for (float a : {-0.7f, 0.0f, 0.7f}) Leaf(c, top, top + Rotate(axis, {0, 0}, a) * 7, 2.4f, Hex(0x6E9A34), 0, false);
    };
    berry({56, 70}, 48, 0.35f, Hex(0x4A1242));
    berry({92, 84}, 34, -0.3f, Hex(0xC4213C));
}

void OrientalMelon(Canvas& c) {
    GroundShadow(c, {64, 106}, 42, 5);
    const Pt ctr{64, 70};
    Shape body = Ellipse(ctr, 44, 30);
    ShadedFill(c, body, ctr, 40, Hex(0xF7CF1E), 0.45f);
    // White furrows from end to end, following the body's curve.
    for (int k = -2; k <= 2; ++k) {
        std::vector<Pt> line;
        for (int i = 0; i <= 24; ++i) {
            float x = -42.0f + i * 3.5f;
            // An ellipse profile of 1 at mid-body and about 0.3 at x = ±42 draws the furrows
            // together: for k = 2 the offset shrinks from 22 px to about 6.6.
            float hgt = std::sqrt(std::max(0.0f, 1 - (x / 44) * (x / 44)));
            line.push_back(ctr + Pt{x, k * 11.0f * hgt});
        }
        c.Fill(Intersect(Stroke(line, 1.8f), body), Hex(0xFFF7D6), 0.9f);
    }
    Stem(c, {{20, 70}, {12, 64}}, 2.4f, Hex(0x6B7A2A));
}

void Papaya(Canvas& c) {
    GroundShadow(c, {64, 112}, 40, 5);
    const Pt ctr{64, 66};
    const float tilt = -0.6f;
    Shape skin = Polygon(EllipsePoints(ctr, 28, 46, tilt));
    c.Fill(skin, Linear({30, 30}, Hex(0x8DBA3A), {100, 100}, Hex(0xF2A533)));
    Shape flesh = Polygon(EllipsePoints(ctr, 24, 42, tilt));
    c.Fill(flesh, Radial(ctr, 44, Hex(0xFFA05A), Hex(0xF06A2A)));
    Shape hollow = Polygon(EllipsePoints(ctr + Pt{3, 2}, 11, 24, tilt));
    c.Fill(hollow, Hex(0xD95A28));
    Rng r(77);
    for (int i = 0; i < 26; ++i) {
        Pt p = Rotate(ctr + Pt{3 + r.Range(-7, 7), 2 + r.Range(-19, 19)}, ctr, tilt);
        // Dist is negative inside the shape, so this drops seeds outside the hollow or less than
        // 1.5 px within its edge. The 26 is thus a number of tries, not of seeds.
        if (hollow.Dist(p) > -1.5f) continue;
        c.Fill(Circle(p, 2.8f), Hex(0x1E1410));
        c.Fill(Circle(p + Pt{-0.8f, -0.9f}, 0.9f), Hex(0x8A7A6A));
    }
    Gloss(c, ctr + Pt{-14, -18}, 6, 10, 0.35f);
}

void PassionFruit(Canvas& c) {
    GroundShadow(c, {66, 112}, 40, 5);
    const Pt a{44, 54};
    ShadedFill(c, Circle(a, 28), a, 28, Hex(0x5A2A6E), 0.45f);
    Rng r(9);
    for (int i = 0; i < 16; ++i) c.Fill(Circle(a + Pt{r.Range(-20, 20), r.Range(-20, 20)}, 1.0f), Hex(0xB58AC8), 0.6f);
    Stem(c, {{44, 26}, {40, 14}}, 2.2f, Hex(0x5E7A2A));
    const Pt h{86, 88};
    c.Fill(Circle(h, 25), Hex(0x4A1E5E));
    c.Fill(Circle(h, 22.5f), Hex(0xF3EBDC));
    c.Fill(Circle(h, 18), Radial(h, 18, Hex(0xFFD45A), Hex(0xF09A1E)));
    // A second generator keeps the seeds independent of the speckles: changing the speckle count
    // above would not move them.
    Rng s(31);
    for (int i = 0; i < 18; ++i) {
        Pt p = h + Pt{s.Range(-13, 13), s.Range(-13, 13)};
        if (Len(p - h) > 14) continue;
        c.Fill(Circle(p, 2.2f), Hex(0x24160E));
    }
}

void Pepino(Canvas& c) {
    GroundShadow(c, {64, 112}, 34, 5);
    const Pt ctr{64, 74};
    Shape body = Polygon(Smooth({{64, 36}, {92, 56}, {96, 84}, {64, 110}, {32, 84}, {36, 56}}, true));
    ShadedFill(c, body, ctr, 38, Hex(0xF0DE94), 0.5f);
    for (int k = -2; k <= 2; ++k) {
        std::vector<Pt> line;
        for (int i = 0; i <= 20; ++i) {
            float y = 38.0f + i * 3.5f;
            // t runs from -0.95 to 0.89 over the body's height, so the stripes bow out to 22 px at
            // most and close in towards both ends.
            float t = (y - 74) / 38;
            line.push_back({64 + k * 11.0f * std::sqrt(std::max(0.0f, 1 - t * t)), y});
        }
        c.Fill(Intersect(Stroke(line, 2.0f), body), Hex(0x7B3F8C), 0.85f);
    }
    for (int i = 0; i < 5; ++i) {
        // Sepals start straight up and step by a fifth of a turn; the 0.6 on the sine flattens the
        // star as if seen from the side.
        float a = -1.5708f + i * 1.2566f;
        Leaf(c, {64, 38}, Pt{64, 38} + Pt{std::cos(a), std::sin(a) * 0.6f} * 14.0f, 3.2f, Hex(0x5E8A2A), 0, false);
    }
    Stem(c, {{64, 36}, {66, 24}}, 2.2f, Hex(0x5E7A2A));
}

void Persimmon(Canvas& c) {
    GroundShadow(c, {64, 108}, 42, 5);
    const Pt ctr{64, 72};
    ShadedFill(c, Ellipse(ctr, 42, 33), ctr, 40, Hex(0xFF7A12), 0.5f);
    c.Fill(Stroke({{64, 44}, {62, 70}, {64, 100}}, 0.9f), Hex(0xC8561A), 0.45f);
    for (int i = 0; i < 4; ++i) {
        float a = 0.785f + i * 1.5708f;
        Leaf(c, {64, 44}, Pt{64, 44} + Pt{std::cos(a) * 18, std::sin(a) * 9}, 6.5f, Hex(0x5F7F2A), 0.1f);
    }
    Stem(c, {{64, 44}, {64, 34}}, 3.2f);
}

void PinkPears(Canvas& c) {
    GroundShadow(c, {66, 114}, 42, 5);
    auto pear = [&](Pt at, float k, float tilt) {
        std::vector<Pt> outline = {{0, -30}, {9, -24}, {12, -8}, {22, 8}, {20, 26}, {0, 34}, {-20, 26}, {-22, 8}, {-12, -8}, {-9, -24}};
        // The outline is written upright around (0, 0), then scaled and turned about the pear's
        // position.
        for (Pt& p : outline) p = Rotate(at + p * k, at, tilt);
        Shape s = Polygon(Smooth(outline, true));
        c.Fill(s, Radial(at + Pt{-8 * k, -4 * k}, 40 * k, Hex(0xFBC4CF), Hex(0xD9587A)));
        c.Fill(Outline(s, 0.8f), Hex(0x9A3050), 0.5f);
        // The x position is the seed, so the two pears get different freckles, and moving one
        // sideways can reshuffle its own.
        Rng r(static_cast<uint32_t>(at.x));
        for (int i = 0; i < 10; ++i) c.Fill(Circle(at + Pt{r.Range(-14, 14), r.Range(-2, 24)} * k, 0.8f), Hex(0xA84060), 0.6f);
        // This repeats the transform of the outline's first point, (0, -30), to keep the stalk on
        // the tip; change both together.
        Pt top = Rotate(at + Pt{0, -30} * k, at, tilt);
        Stem(c, {top, top + Rotate({3, -12}, {0, 0}, tilt)}, 2.0f);
        Gloss(c, at + Pt{-9, 2} * k, 4 * k, 8 * k, 0.6f);
    };
    pear({46, 70}, 1.0f, -0.2f);
    pear({88, 80}, 0.82f, 0.25f);
}

void Plantains(Canvas& c) {
    GroundShadow(c, {68, 112}, 42, 5);
    const Pt crown{28, 30};
    // Three fat, blunt fingers curving down from one crown.
    const std::array<std::array<Pt, 3>, 3> fingers = {{
        {Pt{56, 22}, Pt{98, 34}, Pt{108, 66}},
        {Pt{50, 44}, Pt{88, 62}, Pt{96, 98}},
        {Pt{36, 56}, Pt{56, 92}, Pt{62, 114}},
    }};
    for (const auto& f : fingers) {
        auto path = Bezier(crown, f[0], f[1], f[2], 18);
        // The sine's argument stays between 0.1 and 0.92 of pi, so the root is of a positive
        // number and the ends stay blunt: the width is about 9.6 at the crown, 14 near the middle
        // and 9 at the tip.
        auto body = WidthStroke(path, [](float s) { return 4.0f + 10.0f * std::sqrt(std::sin(3.14159f * (0.1f + 0.82f * s))); }, 14);
        c.Fill(body, Linear(f[0], Hex(0xC8D65A), f[2], Hex(0x7FA83A)));
        c.Fill(Outline(body, 0.8f), Hex(0x4E6A1E), 0.6f);
        c.Fill(Stroke(Bezier(crown + Pt{2, -2}, f[0] + Pt{0, -4}, f[1] + Pt{-3, -4}, f[2] + Pt{-4, -2}, 18), 1.2f), Hex(0xE6EEA0), 0.5f);
        c.Fill(Circle(f[2], 4.2f), Hex(0x3A2A14));
    }
    // Drawn last, the stalk covers the point where the three fingers start.
    Stem(c, {{12, 16}, crown}, 6.0f, Hex(0x6B6A2A));
}

void Plum(Canvas& c) {
    GroundShadow(c, {64, 110}, 38, 5);
    const Pt ctr{62, 72};
    Shape body = Circle(ctr, 34);
    c.Fill(body, Radial(ctr + Pt{-10, -12}, 50, Hex(0xB0406E), Hex(0x4A0E2A)));
    // A dusty bloom on the skin.
    c.Fill(body, Radial(ctr + Pt{-8, -6}, 40, Hex(0xD8B8D8, 0.35f), Hex(0xD8B8D8, 0.0f)));
    c.Fill(Outline(body, 0.8f), Hex(0x2E0818), 0.6f);
    c.Fill(Stroke(Bezier({64, 40}, {52, 56}, {50, 82}, {58, 104}, 14), 1.0f), Hex(0x2E0818), 0.5f);
    Stem(c, {{64, 40}, {68, 26}}, 2.4f);
    Leaf(c, {68, 28}, {100, 18}, 9, kLeaf, 0.2f);
}

void Pomegranate(Canvas& c) {
    GroundShadow(c, {64, 112}, 40, 5);
    const Pt ctr{58, 70};
    // The crown at the top, then the round fruit.
    c.Fill(Polygon({{46, 40}, {44, 24}, {52, 32}, {58, 20}, {64, 32}, {72, 24}, {70, 40}}), Hex(0x8E1E1E));
    // The body's top at y 37 covers the crown's lower edge at y 40.
    ShadedFill(c, Circle(ctr, 33), ctr, 33, Hex(0xD8283A), 0.5f);
    // Loose seeds, glossy red drops.
    const std::array<Pt, 6> seeds = {Pt{92, 96}, Pt{102, 104}, Pt{84, 106}, Pt{98, 88}, Pt{108, 94}, Pt{92, 112}};
    for (const Pt& s : seeds) {
        Shape d = Polygon(EllipsePoints(s, 4.5f, 6, 0.4f, 16));
        c.Fill(d, Radial(s + Pt{-1.5f, -2}, 7, Hex(0xF45A6E), Hex(0xA0122A)));
        Gloss(c, s + Pt{-1.5f, -2}, 1.5f, 1.2f, 0.9f);
    }
}

// The green apple is drawn with a cut half beside it, so it never differs from the red
// apple by colour alone.
void GreenAppleWithSlice(Canvas& c) {
    // 10 is this fruit's index in kFruit, repeated here because a painter receives no index;
    // moving the table entry means changing it too. The cut half is added in either case.
    if (!DrawEmoji(c, 0x1F34F, {4, 6, 92, 90})) DrawFallbackFace(c, 1, 10);
    const Pt h{92, 94};
    c.Fill(Ellipse(h + Pt{1, 2}, 26, 20), Hex(0x000000), 0.15f);
    c.Fill(Ellipse(h, 26, 20), Hex(0x7DBE3A));
    c.Fill(Ellipse(h, 23, 17), Radial(h, 24, Hex(0xFBF6D8), Hex(0xEEE2A8)));
    c.Fill(Ellipse(h, 7, 9), Hex(0xE2D08A));
    for (float dx : {-3.0f, 3.0f}) c.Fill(Polygon(EllipsePoints(h + Pt{dx, 1}, 1.6f, 3.2f, dx * 0.15f, 12)), Hex(0x5A3A1A));
}

using Painter = void (*)(Canvas&);

// An entry uses either field: a set painter wins in DrawFruitFace, and the emoji is looked up when
// it is null.
struct FruitFace {
    char32_t emoji;   // 0: drawn
    Painter drawn;
};

// The position is the face index, so the order fixes which picture a tile shows. A shorter list
// would still compile, leaving zeroed entries at the end.
constexpr std::array<FruitFace, 34> kFruit = {{
    {0x1F34E, nullptr},         // apple
    {0x1F951, nullptr},         // avocado
    {0x1F34C, nullptr},         // banana
    {0x1FAD0, nullptr},         // blueberry
    {0x1F348, nullptr},         // cantaloupe melon
    {0x1F352, nullptr},         // cherry
    {0x1F965, nullptr},         // coconut
    {0, DragonFruit},           // dragon fruit
    {0, Durian},                // durian
    {0x1F347, nullptr},         // grape
    {0, GreenAppleWithSlice},   // green apple
    {0, Guava},                 // guava
    {0, Jujube},                // jujube
    {0x1F95D, nullptr},         // kiwi
    {0x1F34B, nullptr},         // lemon
    {0, Litchi},                // litchi
    {0, Longan},                // longan
    {0, Loquat},                // loquat
    {0x1F96D, nullptr},         // mango
    {0, Mirabelle},             // mirabelle
    {0, Mulberry},              // mulberry
    {0x1F34A, nullptr},         // orange
    {0, OrientalMelon},         // oriental melon
    {0, Papaya},                // papaya
    {0, PassionFruit},          // passion fruit
    {0x1F351, nullptr},         // peach
    {0x1F350, nullptr},         // pear
    {0, Pepino},                // pepino
    {0, Persimmon},             // persimmon
    {0x1F34D, nullptr},         // pineapple
    {0, PinkPears},             // pink pear
    {0, Plantains},             // plantain
    {0, Plum},                  // plum
    {0, Pomegranate},           // pomegranate
}};

}  // namespace

// Picks a painter or an emoji for the face. The modulo keeps the lookup inside the table, so 34
// shows entry 0, while the ground's grain and the fallback picture use the index as given.
void DrawFruitFace(Canvas& c, int face) {
    IvoryGround(c, 200u + static_cast<uint32_t>(face));
    const FruitFace& f = kFruit[static_cast<size_t>(face) % kFruit.size()];
    if (f.drawn) {
        f.drawn(c);
        return;
    }
    // Painters lay their own shadow, so this fainter one is for the emoji path and its fallback.
    GroundShadow(c, {64, 112}, 36, 4, 0.12f);
    if (!DrawEmoji(c, f.emoji, {7, 7, 121, 117})) DrawFallbackFace(c, 1, face);
}

}  // namespace lexi::art
