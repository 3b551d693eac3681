// Gem faces: twelve outlines, each in three cuts (brilliant, step, cabochon in a gold
// bezel), and twelve colours of different lightness. No two faces share outline and cut,
// so colour is never the only difference.
#include <array>
#include <cmath>

#include "art/FaceKit.h"

namespace lexi::art {

namespace {

constexpr float kPi = 3.14159265f;

const std::array<Rgba, 12> kGemColours = {
    Hex(0xD81E3C),  // ruby
    Hex(0xF28C28),  // topaz
    Hex(0xF5D23A),  // citrine
    Hex(0x9BCF34),  // peridot
    Hex(0x12A15E),  // emerald
    Hex(0x45CFD8),  // aquamarine
    Hex(0x2A55D6),  // sapphire
    Hex(0x8E44D1),  // amethyst
    Hex(0xF47FB6),  // rose quartz
    Hex(0xE4EEF8),  // diamond
    Hex(0x7E1430),  // garnet
    Hex(0x4A4F5A),  // smoky quartz
};

enum Cut { Brilliant, Step, Cabochon };

// Outline of a gem around (0, 0) with a radius of about 1.
std::vector<Pt> UnitOutline(int kind) {
    // All cases list their points clockwise on screen, where y grows downward. The step cut
    // derives outward normals from that order, so a new outline must keep it.
    std::vector<Pt> p;
    auto ring = [&](int n, float rx, float ry, float start) {
        for (int i = 0; i < n; ++i) {
            float a = start + i * 2 * kPi / n;
            p.push_back({rx * std::cos(a), ry * std::sin(a)});
        }
    };
    switch (kind) {
        case 0: ring(16, 1, 1, -kPi / 2); break;                  // round
        case 1: ring(16, 0.74f, 1.0f, -kPi / 2); break;           // oval
        case 2:                                                    // cushion
            for (int i = 0; i < 16; ++i) {
                // The power 0.55 pushes points out towards the corners: at 45 degrees a coordinate
                // is about 0.74 rather than 0.64. Taking abs first matters, as a fractional power
                // of a negative number is NaN; copysign puts the sign back.
                float a = -kPi / 2 + i * 2 * kPi / 16, c = std::cos(a), s = std::sin(a);
                p.push_back({0.9f * std::copysign(std::pow(std::abs(c), 0.55f), c),
                             0.9f * std::copysign(std::pow(std::abs(s), 0.55f), s)});
            }
            break;
        case 3:  // princess: a square with its edge midpoints
            p = {{-0.82f, -0.82f}, {0, -0.82f}, {0.82f, -0.82f}, {0.82f, 0}, {0.82f, 0.82f}, {0, 0.82f}, {-0.82f, 0.82f}, {-0.82f, 0}};
            break;
        case 4:  // emerald: an octagon, taller than wide
            p = {{-0.5f, -0.95f}, {0.5f, -0.95f}, {0.72f, -0.72f}, {0.72f, 0.72f}, {0.5f, 0.95f}, {-0.5f, 0.95f}, {-0.72f, 0.72f}, {-0.72f, -0.72f}};
            break;
        case 5:  // heart
            for (int i = 0; i < 24; ++i) {
                float t = i * 2 * kPi / 24;
                float x = 16 * std::pow(std::sin(t), 3.0f);
                // The curve has y upward, so the next line negates it: t = 0 gives the notch at
                // about -0.21, t = pi the lower point at 1.08, a little past the unit radius.
                float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
                p.push_back({x / 17.0f, -y / 17.0f + 0.08f});
            }
            break;
        case 6:  // pear: a drop with its point up
            for (int i = 0; i < 18; ++i) {
                float t = i * 2 * kPi / 18;
                // The half-angle factor narrows the top: x is about 0.15 at t = 40 degrees but
                // 0.47 at 140.
                float x = 0.78f * std::sin(t) * std::pow(std::abs(std::sin(t / 2)), 1.1f);
                p.push_back({x, -std::cos(t) * 0.98f});
            }
            break;
        case 7: {  // marquise: where two circles overlap
            // For half-height a and half-width b, the circles have radius r = 1.22 and centres d =
            // 0.70 off the axis; th is the angle from a centre to a tip. The loops stop one step
            // short of their last tip, since the other arc starts there, so no point repeats.
            const float a = 1.0f, b = 0.52f, r = (a * a + b * b) / (2 * b), d = r - b, th = std::asin(a / r);
            for (int i = 0; i < 8; ++i) {
                float t = -th + i * 2 * th / 8;
                p.push_back({-d + r * std::cos(t), r * std::sin(t)});
            }
            for (int i = 0; i < 8; ++i) {
                float t = kPi - th + i * 2 * th / 8;
                p.push_back({d + r * std::cos(t), r * std::sin(t)});
            }
            break;
        }
        case 8:  // trillion: a triangle with full sides
            for (int k = 0; k < 3; ++k) {
                // Each side adds its starting corner but not its end, which the next side
                // supplies. Pushing the midpoint out by 12% gives the bulge.
                float a0 = -kPi / 2 + k * 2 * kPi / 3, a1 = a0 + 2 * kPi / 3;
                Pt v0{std::cos(a0), std::sin(a0) + 0.15f}, v1{std::cos(a1), std::sin(a1) + 0.15f};
                Pt mid = Lerp(v0, v1, 0.5f) * 1.12f;
                p.push_back(v0);
                p.push_back(Lerp(v0, mid, 0.55f));
                p.push_back(mid);
                p.push_back(Lerp(mid, v1, 0.45f));
            }
            break;
        case 9: ring(6, 0.98f, 0.98f, 0); break;  // hexagon
        case 10:  // baguette: a long bar
            p = {{-0.44f, -0.96f}, {0.44f, -0.96f}, {0.44f, -0.32f}, {0.44f, 0.32f}, {0.44f, 0.96f}, {-0.44f, 0.96f}, {-0.44f, 0.32f}, {-0.44f, -0.32f}};
            break;
        default:  // shield
            p = {{0, -0.98f}, {0.85f, -0.6f}, {0.78f, 0.28f}, {0, 1.0f}, {-0.78f, 0.28f}, {-0.85f, -0.6f}};
            break;
    }
    return p;
}

// The mean of the corners, not of the area. The list must not be empty, as the size is a divisor.
Pt Centroid(const std::vector<Pt>& p) {
    Pt c;
    for (const Pt& q : p) c = c + q;
    return c * (1.0f / static_cast<float>(p.size()));
}

// Keeps the count and order of points, so index k means the same corner in both outlines; Edges
// and the facet loops rely on it.
std::vector<Pt> Scaled(const std::vector<Pt>& p, Pt about, float k) {
    std::vector<Pt> out;
    for (const Pt& q : p) out.push_back(about + (q - about) * k);
    return out;
}

// Brightness of a facet facing `dir` (from the gem's centre), light from the upper left.
float Facing(Pt dir, uint32_t seed) {
    float l = Len(dir);
    // The light vector has length 1, so direction contributes -0.38 to 0.38; the hash then varies
    // neighbouring facets. A facet at the very centre has no direction and gets 0 instead of a
    // division by zero.
    float f = l > 1e-4f ? Dot(dir * (1 / l), {-0.6f, -0.8f}) : 0.0f;
    return f * 0.38f + (Hash01(seed) - 0.5f) * 0.3f;
}

void Glint(Canvas& c, Pt at, float r) {
    c.Fill(Polygon({{at.x, at.y - r}, {at.x + r * 0.18f, at.y - r * 0.18f}, {at.x + r, at.y}, {at.x + r * 0.18f, at.y + r * 0.18f},
                    {at.x, at.y + r}, {at.x - r * 0.18f, at.y + r * 0.18f}, {at.x - r, at.y}, {at.x - r * 0.18f, at.y - r * 0.18f}}),
           Rgba{1, 1, 1, 1}, 0.9f);
    Gloss(c, at, r * 0.35f, r * 0.35f, 0.8f);
}

void Edges(Canvas& c, const std::vector<Pt>& a, const std::vector<Pt>& b, Rgba col, float opacity) {
    for (size_t k = 0; k < a.size(); ++k) c.Fill(Segment(a[k], b[k], 0.45f), col, opacity);
}

}  // namespace

void DrawGem(Canvas& c, int face, Box box) {
    const int kind = face % 12, cutIndex = face / 12;
    const Cut cut = static_cast<Cut>(cutIndex % 3);
    // 5 shares no factor with 12, so the twelve outlines of one cut get twelve different colours.
    // The second term shifts the colour between cuts: faces 0, 12 and 24, all round, take entries
    // 0, 4 and 8.
    const Rgba col = kGemColours[static_cast<size_t>((face * 5 + cutIndex * 4) % 12)];
    const Pt ctr = box.Centre();
    const float rad = std::min(box.W(), box.H()) * 0.5f;
    std::vector<Pt> outline = Transform(UnitOutline(kind), ctr, rad);
    const Pt mid = Centroid(outline);
    const Shape body = Polygon(outline);
    // Facet seeds add at most 85 to this (ring 2, corner 23 of the heart), less than the step of
    // 97, so neighbouring faces share none.
    const uint32_t seed = 7000u + static_cast<uint32_t>(face) * 97u;

    c.Shadow(body, rad * 0.08f, {rad * 0.04f, rad * 0.09f}, WithAlpha(Hex(0x2A1E08), 0.35f));
    const Rgba rim = Shade(col, Luma(col) > 0.7f ? -0.55f : -0.6f);
    if (cut == Cabochon) {
        // A smooth dome in a gold bezel.
        c.Fill(Grow(body, rad * 0.09f), Linear(ctr + Pt{-rad, -rad}, Hex(0xF8DE7E), ctr + Pt{rad, rad}, Hex(0x9A6B12)));
        c.Fill(Outline(Grow(body, rad * 0.09f), 0.7f), Hex(0x6B4A0A), 0.8f);
        c.Fill(body, Radial(mid + Pt{-rad * 0.3f, -rad * 0.35f}, rad * 1.5f, Shade(col, 0.45f), Shade(col, -0.5f)));
        c.Fill(Outline(body, 0.8f), rim, 0.8f);
        Gloss(c, mid + Pt{-rad * 0.28f, -rad * 0.38f}, rad * 0.3f, rad * 0.16f, 0.85f);
        Gloss(c, mid + Pt{rad * 0.25f, rad * 0.42f}, rad * 0.22f, rad * 0.08f, 0.3f);
        return;
    }
    if (cut == Brilliant) {
        const std::vector<Pt> table = Scaled(outline, mid, 0.52f);
        const size_t n = outline.size();
        for (size_t k = 0; k < n; ++k) {
            size_t j = (k + 1) % n;
            Pt m = Lerp(outline[k], outline[j], 0.5f);
            // Two outer triangles and an inner one meet at the edge midpoint m and fill the band
            // between one outline edge and the table.
            const Pt facets[3][3] = {{outline[k], m, table[k]}, {m, outline[j], table[j]}, {table[k], m, table[j]}};
            for (int f = 0; f < 3; ++f) {
                Pt fc = (facets[f][0] + facets[f][1] + facets[f][2]) * (1.0f / 3);
                float tone = Facing(fc - mid, seed + static_cast<uint32_t>(k * 3 + f)) + (f == 2 ? 0.12f : 0.0f);
                c.Fill(Polygon({facets[f][0], facets[f][1], facets[f][2]}), Shade(col, tone));
            }
        }
        c.Fill(Polygon(table), Linear(mid + Pt{-rad * 0.4f, -rad * 0.4f}, Shade(col, 0.4f), mid + Pt{rad * 0.4f, rad * 0.4f},
                                      Shade(col, -0.1f)));
        Edges(c, outline, table, Shade(col, 0.55f), 0.45f);
        c.Fill(Stroke(table, 0.5f, true), Shade(col, 0.6f), 0.55f);
    } else {
        // Step cut: rings of facets stepping in towards a flat table.
        const float steps[4] = {1.0f, 0.8f, 0.62f, 0.46f};
        const size_t n = outline.size();
        for (int r = 0; r < 3; ++r) {
            auto a = Scaled(outline, mid, steps[r]), b = Scaled(outline, mid, steps[r + 1]);
            for (size_t k = 0; k < n; ++k) {
                size_t j = (k + 1) % n;
                Pt edge = a[j] - a[k];
                // For clockwise points this faces outward: a top edge (1, 0) gives (0, -1), up.
                // The reverse order would light the gem from the lower right.
                Pt normal{edge.y, -edge.x};
                float tone = Facing(normal, seed + static_cast<uint32_t>(r * 31 + k)) * 1.2f + (r == 1 ? 0.1f : 0.0f);
                c.Fill(Polygon({a[k], a[j], b[j], b[k]}), Shade(col, tone));
            }
            Edges(c, a, b, Shade(col, 0.5f), 0.35f);
            c.Fill(Stroke(b, 0.45f, true), Shade(col, 0.55f), 0.45f);
        }
        auto table = Scaled(outline, mid, steps[3]);
        c.Fill(Polygon(table), Linear(mid + Pt{-rad * 0.3f, -rad * 0.3f}, Shade(col, 0.35f), mid + Pt{rad * 0.3f, rad * 0.3f},
                                      Shade(col, -0.05f)));
    }
    c.Fill(Outline(body, 0.9f), rim, 0.9f);
    Glint(c, mid + Pt{-rad * 0.3f, -rad * 0.32f}, rad * 0.22f);
    // The hash depends on the face alone, so a gem keeps or lacks its second glint on every
    // redraw.
    if (Hash01(seed, 5) > 0.4f) Glint(c, mid + Pt{rad * 0.36f, rad * 0.2f}, rad * 0.12f);
}

void DrawGemFace(Canvas& c, int face) {
    IvoryGround(c, 300u + static_cast<uint32_t>(face));
    // The box is centred at (64, 62) with a radius of 49, so the heart's tip at 1.08 reaches y
    // 115.
    DrawGem(c, face, {15, 13, 113, 111});
}

}  // namespace lexi::art
