#include "art/FaceKit.h"

#include <array>
#include <cmath>

#include "art/Fonts.h"

namespace lexi::art {

namespace {

// A faint darker fall-off towards the rim of a ground, where the tile bends away.
Mask RimShade(int w, int h) {
    const float s = static_cast<float>(w);
    Mask rim(w, h);
    rim.Add(RoundRect(Box{0, 0, s, static_cast<float>(h)}.Inset(s * 0.03f), s * 0.12f));
    rim.Blur(s * 0.05f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) rim.Ref(x, y) = 1.0f - rim.At(x, y);
    return rim;
}

}  // namespace

void IvoryGround(Canvas& c, uint32_t seed, Rgba top, Rgba bottom) {
    const float s = static_cast<float>(c.Width());
    c.FillRect(c.Frame(), Linear({0, 0}, top, {s * 0.7f, s}, bottom));
    // Every face has the same fall-off, a third of the cost of a face: it is a constant,
    // made on first use. Grounds of other sizes (one tile body per game) make their own.
    static const Mask kFaceRim = RimShade(kFacePx, kFacePx);
    const Paint shade = Solid(Hex(0xB8A57A));
    if (c.Width() == kFacePx && c.Height() == kFacePx) c.FillMask(kFaceRim, shade, 0.35f);
    else c.FillMask(RimShade(c.Width(), c.Height()), shade, 0.35f);
    c.Grain(0.018f, seed);
}

void ShadedFill(Canvas& c, const Shape& s, Pt centre, float radius, Rgba base, float gloss) {
    Pt light = centre + Pt{-0.38f * radius, -0.42f * radius};
    // Bright and saturated like the emoji beside them: a light core, only a little darker
    // at the rim.
    c.Fill(s, Radial(light, radius * 1.6f, Shade(base, 0.3f), Shade(base, -0.22f)));
    c.Fill(Outline(s, 0.9f), Shade(base, -0.4f), 0.4f);
    if (gloss > 0) Gloss(c, centre + Pt{-0.36f * radius, -0.44f * radius}, radius * 0.34f, radius * 0.22f, gloss);
}

void Gloss(Canvas& c, Pt at, float rx, float ry, float opacity) {
    c.SoftFill(Ellipse(at, rx, ry), std::max(1.0f, std::min(rx, ry) * 0.6f), Solid({1, 1, 1, 1}), opacity);
}

std::vector<Pt> LeafOutline(Pt base, Pt tip, float width, float bend) {
    Pt d = tip - base;
    float len = Len(d);
    if (len < 1e-3f) return {base};
    Pt n{-d.y / len, d.x / len};
    Pt sway = n * (bend * len);
    auto a = Bezier(base, base + d * 0.25f + n * (width * 1.1f) + sway, base + d * 0.72f + n * (width * 0.75f) + sway,
                    tip, 14);
    auto b = Bezier(tip, base + d * 0.72f - n * (width * 0.75f) + sway, base + d * 0.25f - n * (width * 1.1f) + sway,
                    base, 14);
    a.pop_back();
    return Join(a, b);
}

void Leaf(Canvas& c, Pt base, Pt tip, float width, Rgba colour, float bend, bool vein) {
    Pt d = tip - base;
    float len = std::max(Len(d), 1e-3f);
    Pt n{-d.y / len, d.x / len};
    Shape leaf = Polygon(LeafOutline(base, tip, width, bend));
    Pt mid = Lerp(base, tip, 0.5f);
    c.Fill(leaf, Linear(mid + n * width, Shade(colour, 0.22f), mid - n * width, Shade(colour, -0.3f)));
    c.Fill(Outline(leaf, 0.7f), Shade(colour, -0.45f), 0.5f);
    if (vein) {
        Pt sway = n * (bend * len * 0.75f);
        c.Fill(TaperedStroke(Bezier(base, base + d * 0.33f + sway, base + d * 0.66f + sway, tip, 10), 1.1f, 0.2f),
               Shade(colour, 0.35f), 0.8f);
    }
}

std::vector<Pt> EllipsePoints(Pt centre, float rx, float ry, float angle, int n) {
    std::vector<Pt> pts;
    for (int i = 0; i < n; ++i) {
        float a = i * 6.2831853f / static_cast<float>(n);
        pts.push_back(Rotate(centre + Pt{rx * std::cos(a), ry * std::sin(a)}, centre, angle));
    }
    return pts;
}

void Stem(Canvas& c, std::vector<Pt> pts, float width, Rgba colour) {
    c.Fill(TaperedStroke(pts, width, width * 0.7f), colour);
    c.Fill(TaperedStroke(pts, width * 0.35f, width * 0.2f), Shade(colour, 0.35f), 0.6f);
}

bool DrawEmoji(Canvas& c, char32_t codePoint, Box box) {
    auto img = Emoji(codePoint);
    if (!img) return false;
    // Keep the emoji's own proportions inside the box.
    float k = std::min(box.W() / static_cast<float>(img->width), box.H() / static_cast<float>(img->height));
    float w = img->width * k, h = img->height * k;
    Pt ctr = box.Centre();
    c.DrawImage(*img, {ctr.x - w * 0.5f, ctr.y - h * 0.5f, ctr.x + w * 0.5f, ctr.y + h * 0.5f});
    return true;
}

void GroundShadow(Canvas& c, Pt centre, float rx, float ry, float opacity) {
    c.SoftFill(Ellipse(centre, rx, ry), ry * 0.8f, Solid(Hex(0x3A2A10)), opacity);
}

void DrawFallbackFace(Canvas& c, int theme, int face) {
    IvoryGround(c, 900u + static_cast<uint32_t>(face));
    // Six outlines times six colours of different lightness: 36 pictures, one per face.
    static const std::array<Rgba, 6> colours = {Hex(0xC0392B), Hex(0x1F4FA0), Hex(0x1E7D45),
                                                Hex(0xE6A100), Hex(0x6C3483), Hex(0x2C2C2C)};
    const Rgba col = colours[static_cast<size_t>(face / 6 % 6)];
    const Pt ctr{64, 64};
    Shape s;
    switch (face % 6) {
        case 0: s = Circle(ctr, 38); break;
        case 1: s = RoundRect({28, 28, 100, 100}, 6); break;
        case 2: s = Polygon({{64, 22}, {106, 98}, {22, 98}}); break;
        case 3: s = Polygon({{64, 20}, {104, 64}, {64, 108}, {24, 64}}); break;
        case 4: {
            std::vector<Pt> hex;
            for (int i = 0; i < 6; ++i) hex.push_back({64 + 40 * std::cos(i * 1.0472f), 64 + 40 * std::sin(i * 1.0472f)});
            s = Polygon(hex);
            break;
        }
        default: {
            std::vector<Pt> star;
            for (int i = 0; i < 10; ++i) {
                float r = i % 2 ? 18.0f : 42.0f, a = -1.5708f + i * 0.6283f;
                star.push_back({64 + r * std::cos(a), 66 + r * std::sin(a)});
            }
            s = Polygon(star);
        }
    }
    ShadedFill(c, s, ctr, 40, col, 0.4f);
    // The theme shows as a small corner mark, so faces of two themes never look the same.
    for (int i = 0; i <= theme % 5; ++i) c.Fill(Circle({18.0f + i * 8.0f, 114}, 2.6f), Hex(0x6B5B3E));
}

}  // namespace lexi::art
