/*
 * Software painter for the generated art. A shape is a bounding box plus a signed distance
 * function, negative inside; Cover turns distances into soft pixel coverage, which either goes
 * into a mask or is blended onto a canvas with the colour a paint gives for that point. Masks can
 * be blurred or turned into relief before they are drawn. A canvas holds premultiplied float
 * pixels for a band of rows but is addressed in whole-picture coordinates, so a large picture can
 * be painted band by band with the same result. Hash-based noise at the end gives repeatable
 * texture.
 */
#include "art/Painter.h"

#include <algorithm>
#include <cmath>

namespace lexi::art {

namespace {

// Stands in for infinity as a distance and as the start of a bounds search. It still fits in an
// int, which the casts in Clip rely on.
constexpr float kBig = 1e9f;

Box Merge(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// The box starts inside out, so the first point sets all four sides. With no points it stays
// inside out, and Clip makes a span of it that no loop enters.
Box BoundsOf(const std::vector<Pt>& pts, float pad) {
    Box b{kBig, kBig, -kBig, -kBig};
    for (const Pt& p : pts) b = {std::min(b.x0, p.x), std::min(b.y0, p.y), std::max(b.x1, p.x), std::max(b.y1, p.y)};
    return b.Inset(-pad);
}

// Pixel range a box touches, clipped to the canvas, with a pixel of slack for the soft edge.
struct Span {
    // x1 and y1 are exclusive.
    int x0, y0, x1, y1;
};
// A box from x 2.3 to 5.6 gives x0 = 2 - 1 = 1 and x1 = 6 + 1 = 7, so pixels 1 to 6 are visited.
Span Clip(const Box& b, int w, int h) {
    Span s{static_cast<int>(std::floor(b.x0)) - 1, static_cast<int>(std::floor(b.y0)) - 1,
           static_cast<int>(std::ceil(b.x1)) + 1, static_cast<int>(std::ceil(b.y1)) + 1};
    s.x0 = std::max(s.x0, 0);
    s.y0 = std::max(s.y0, 0);
    s.x1 = std::min(s.x1, w);
    s.y1 = std::min(s.y1, h);
    return s;
}

// Takes the distance at a pixel's centre: -0.5 or less is full cover, 0 is half, 0.5 or more is
// none. The edge is therefore one pixel wide.
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Calls visit(x, y, coverage) for every pixel of the span the shape touches. The distance
// is first taken at the centre of 8 x 8 blocks: a block far outside is skipped, one far
// inside is covered without asking the shape per pixel (distances here never overstate).
template <class Visit>
void Cover(const Shape& s, Span sp, Visit visit) {
    constexpr int kBlock = 8;
    // Half the diagonal of a block is 8 x 0.7072 = 5.66 pixels. A quarter more for inexact
    // distances and one pixel for the soft edge make about 8.07; a smaller reach could drop or
    // fill blocks the edge runs through.
    constexpr float kReach = kBlock * 0.7072f * 1.25f + 1.0f;
    for (int by = sp.y0; by < sp.y1; by += kBlock)
        for (int bx = sp.x0; bx < sp.x1; bx += kBlock) {
            const int ex = std::min(bx + kBlock, sp.x1), ey = std::min(by + kBlock, sp.y1);
            // Blocks cut short by the span still use the centre of the full block. Their pixels
            // lie within the same reach, so the test holds for them too.
            const float d = s.Dist({bx + kBlock * 0.5f, by + kBlock * 0.5f});
            if (d > kReach) continue;
            const bool inside = d < -kReach;
            for (int y = by; y < ey; ++y)
                for (int x = bx; x < ex; ++x) {
                    float c = inside ? 1.0f : Coverage(s.Dist({x + 0.5f, y + 0.5f}));
                    if (c > 0) visit(x, y, c);
                }
        }
}

// h is the share of the way from a to b at which the nearest point lies, clamped to the ends. For
// p (3, 4), a (0, 0) and b (10, 0) it is 0.3 and the distance is 4. A segment of no length counts
// as the point a.
float SegmentDistance(Pt p, Pt a, Pt b, float* t = nullptr) {
    Pt pa = p - a, ba = b - a;
    float bb = Dot(ba, ba);
    float h = bb > 0 ? std::clamp(Dot(pa, ba) / bb, 0.0f, 1.0f) : 0.0f;
    if (t) *t = h;
    return Len(pa - ba * h);
}

// Averages 2r + 1 values with a running sum, so the cost does not grow with r. The row or column
// is copied first because results overwrite the values later steps still have to subtract. Beyond
// the ends counts as 0, so coverage fades towards the mask's border.
void BoxBlur1D(std::vector<float>& v, int w, int h, int r, bool horizontal) {
    if (r <= 0) return;
    std::vector<float> line;
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    line.resize(static_cast<size_t>(n));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& {
            return horizontal ? v[static_cast<size_t>(l) * w + i] : v[static_cast<size_t>(i) * w + l];
        };
        for (int i = 0; i < n; ++i) line[static_cast<size_t>(i)] = at(i);
        float sum = 0;
        const float inv = 1.0f / static_cast<float>(2 * r + 1);
        auto get = [&](int i) { return (i < 0 || i >= n) ? 0.0f : line[static_cast<size_t>(i)]; };
        for (int i = -r; i <= r; ++i) sum += get(i);
        for (int i = 0; i < n; ++i) {
            at(i) = sum * inv;
            sum += get(i + r + 1) - get(i - r);
        }
    }
}

// A radius of 6 gives r = 4, a window of 9 pixels in each pass. r never drops below 1, so even a
// radius of 0 softens a little.
void Blur(std::vector<float>& v, int w, int h, float radius) {
    // Three box passes of a third of the radius each approximate a Gaussian.
    int r = std::max(1, static_cast<int>(std::lround(radius / 1.7f)));
    for (int pass = 0; pass < 3; ++pass) {
        BoxBlur1D(v, w, h, r, true);
        BoxBlur1D(v, w, h, r, false);
    }
}

}  // namespace

float Dot(Pt a, Pt b) { return a.x * b.x + a.y * b.y; }
float Len(Pt a) { return std::sqrt(a.x * a.x + a.y * a.y); }
Pt Lerp(Pt a, Pt b, float t) { return a + (b - a) * t; }
// With y growing downwards, a positive angle turns clockwise on screen.
Pt Rotate(Pt p, Pt c, float rad) {
    float s = std::sin(rad), co = std::cos(rad);
    Pt d = p - c;
    return {c.x + d.x * co - d.y * s, c.y + d.x * s + d.y * co};
}

// Reads 0xRRGGBB; bits above the lowest 24 are ignored.
Rgba Hex(uint32_t rgb, float a) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.0f, static_cast<float>((rgb >> 8) & 255) / 255.0f,
            static_cast<float>(rgb & 255) / 255.0f, a};
}
// t is not clamped here, so values outside 0 to 1 run past the two colours. The gradient paints
// clamp it before they call.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// Positive k goes towards white, negative towards black, and alpha stays. With k = -0.25 a channel
// of 0.8 becomes 0.6.
Rgba Shade(const Rgba& c, float k) {
    return k >= 0 ? Mix(c, {1, 1, 1, c.a}, k) : Mix(c, {0, 0, 0, c.a}, -k);
}
Rgba WithAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}
float Luma(const Rgba& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// ---- shapes ----

Shape Circle(Pt c, float r) {
    return Shape({c.x - r, c.y - r, c.x + r, c.y + r}, [c, r](Pt p) { return Len(p - c) - r; });
}

Shape Ellipse(Pt c, float rx, float ry) {
    if (std::abs(rx - ry) < 1e-3f) return Circle(c, rx);
    // Close to the true distance near the edge, which is all the soft edge needs.
    return Shape({c.x - rx, c.y - ry, c.x + rx, c.y + ry}, [c, rx, ry](Pt p) {
        Pt d = p - c;
        // k0 is 1 on the edge, and dividing by k1 turns the excess into pixels. With rx 4 and ry
        // 2, a point 6 to the right has k0 = 1.5 and k1 = 0.375, giving 1.5 x 0.5 / 0.375 = 2.
        float k0 = Len({d.x / rx, d.y / ry});
        float k1 = Len({d.x / (rx * rx), d.y / (ry * ry)});
        // At the centre k1 is 0 and the division would fail; the nearest edge is the shorter
        // radius away.
        if (k1 < 1e-6f) return -std::min(rx, ry);
        return k0 * (k0 - 1.0f) / k1;
    });
}

Shape RoundRect(Box b, float radius) {
    // A radius above half the shorter side would turn the corner arcs inside out; capped, a square
    // becomes a circle.
    radius = std::min({radius, b.W() * 0.5f, b.H() * 0.5f});
    Pt c = b.Centre();
    Pt half{b.W() * 0.5f, b.H() * 0.5f};
    return Shape(b, [c, half, radius](Pt p) {
        // q is measured from the inner corner where the arc is centred. With half width 10, half
        // height 5 and radius 2, a point 13 right of the centre has qx = 5 and qy = -3, so the
        // result is 5 + 0 - 2 = 3.
        float qx = std::abs(p.x - c.x) - half.x + radius, qy = std::abs(p.y - c.y) - half.y + radius;
        float outside = Len({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    });
}

Shape Polygon(std::vector<Pt> pts) {
    Box b = BoundsOf(pts, 0);
    // Edges with their reciprocal squared lengths, worked out once rather than per pixel.
    struct Edge {
        Pt from, dir;
        float inv;
    };
    std::vector<Edge> edges;
    // j trails i by one and starts at the last point, which closes the outline without repeating
    // its first point. Two equal neighbours get inv = 0 and act as a single point.
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i, ++i) {
        Pt e = pts[j] - pts[i];
        float ee = Dot(e, e);
        edges.push_back({pts[i], e, ee > 0 ? 1.0f / ee : 0.0f});
    }
    return Shape(b, [edges = std::move(edges)](Pt p) {
        // Fewer than three points enclose nothing, so the distance is huge and no pixel is
        // covered.
        if (edges.size() < 3) return kBig;
        float d = kBig;
        bool inside = false;
        for (const Edge& e : edges) {
            Pt wv = p - e.from;
            Pt bv = wv - e.dir * std::clamp(Dot(wv, e.dir) * e.inv, 0.0f, 1.0f);
            d = std::min(d, Dot(bv, bv));
            // Even-odd test: inside flips for each edge that a horizontal ray from p crosses. One
            // end of an edge's height range counts and the other does not, so a corner shared by
            // two edges is not counted wrongly, and level edges never flip it. Where an outline
            // overlaps itself twice, a hole appears.
            bool c0 = p.y >= e.from.y, c1 = p.y < e.from.y + e.dir.y, c2 = e.dir.x * wv.y > e.dir.y * wv.x;
            if ((c0 && c1 && c2) || (!c0 && !c1 && !c2)) inside = !inside;
        }
        // d has been a squared distance up to here, which saves a square root per edge.
        return inside ? -std::sqrt(d) : std::sqrt(d);
    });
}

// Distance to the line minus half the width gives round caps and joins, and a single point becomes
// a disc. Closing repeats the first point and needs at least three.
Shape Stroke(std::vector<Pt> pts, float halfWidth, bool closed) {
    if (closed && pts.size() > 2) pts.push_back(pts.front());
    Box b = BoundsOf(pts, halfWidth);
    return Shape(b, [pts = std::move(pts), halfWidth](Pt p) {
        if (pts.empty()) return kBig;
        float d = Len(p - pts[0]);
        for (size_t i = 1; i < pts.size(); ++i) d = std::min(d, SegmentDistance(p, pts[i - 1], pts[i]));
        return d - halfWidth;
    });
}

Shape Segment(Pt a, Pt b, float halfWidth) { return Stroke({a, b}, halfWidth); }

// width receives the share of the length from 0 to 1 and returns half the stroke's width there.
// maxWidth must be no less than any width returned: it sets the bounds and decides which segments
// are skipped, so too small a value would cut pieces off.
Shape WidthStroke(std::vector<Pt> pts, std::function<float(float)> width, float maxWidth) {
    Box b = BoundsOf(pts, maxWidth);
    // The width at every point, by its share of the length; between points it runs straight,
    // so the width function is asked once per point, not once per pixel.
    std::vector<float> at(pts.size(), 0.0f), ws(pts.size(), 0.0f);
    for (size_t i = 1; i < pts.size(); ++i) at[i] = at[i - 1] + Len(pts[i] - pts[i - 1]);
    // The floor avoids dividing by zero when the points all coincide.
    const float total = pts.size() > 1 ? std::max(at.back(), 1e-4f) : 1.0f;
    for (size_t i = 0; i < pts.size(); ++i) ws[i] = width(at[i] / total);
    return Shape(b, [pts = std::move(pts), ws = std::move(ws), maxWidth](Pt p) {
        if (pts.empty()) return kBig;
        float best = Len(p - pts[0]) - ws[0];
        for (size_t i = 1; i < pts.size(); ++i) {
            float t;
            float d = SegmentDistance(p, pts[i - 1], pts[i], &t);
            // With best 2, maxWidth 3 and d 6, the segment could reach 6 - 3 = 3 at best, so it is
            // passed over.
            if (d - maxWidth >= best) continue;  // cannot come closer whatever its width
            best = std::min(best, d - (ws[i - 1] + (ws[i] - ws[i - 1]) * t));
        }
        return best;
    });
}

// The width runs straight between its ends, so the larger end is a true maximum for WidthStroke.
Shape TaperedStroke(std::vector<Pt> pts, float w0, float w1) {
    return WidthStroke(std::move(pts), [w0, w1](float s) { return w0 + (w1 - w0) * s; }, std::max(w0, w1));
}

// An empty shape is dropped rather than merged, so its bounds cannot affect the joint box.
Shape Union(Shape a, Shape b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    Box box = Merge(a.Bounds(), b.Bounds());
    return Shape(box, [a = std::move(a), b = std::move(b)](Pt p) { return std::min(a.Dist(p), b.Dist(p)); });
}

// Negating b's distance swaps its inside and outside. Cutting cannot enlarge a, so a's box still
// fits.
Shape Subtract(Shape a, Shape b) {
    if (b.Empty()) return a;
    Box box = a.Bounds();
    return Shape(box, [a = std::move(a), b = std::move(b)](Pt p) { return std::max(a.Dist(p), -b.Dist(p)); });
}

Shape Intersect(Shape a, Shape b) {
    Box box{std::max(a.Bounds().x0, b.Bounds().x0), std::max(a.Bounds().y0, b.Bounds().y0),
            std::min(a.Bounds().x1, b.Bounds().x1), std::min(a.Bounds().y1, b.Bounds().y1)};
    return Shape(box, [a = std::move(a), b = std::move(b)](Pt p) { return std::max(a.Dist(p), b.Dist(p)); });
}

// Lowering the distance by r moves the edge outwards by r; a negative r shrinks the shape. The box
// has to move with it or the new rim would be clipped.
Shape Grow(Shape a, float r) {
    Box box = a.Bounds().Inset(-r);
    return Shape(box, [a = std::move(a), r](Pt p) { return a.Dist(p) - r; });
}

Shape Outline(Shape a, float w) {
    Box box = a.Bounds().Inset(-w);
    return Shape(box, [a = std::move(a), w](Pt p) { return std::abs(a.Dist(p)) - w; });
}

// Returns n + 1 points with both ends included. n divides t, so it must be at least 1.
std::vector<Pt> Bezier(Pt a, Pt b, Pt c, Pt d, int n) {
    std::vector<Pt> out;
    for (int i = 0; i <= n; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(n), u = 1 - t;
        out.push_back(a * (u * u * u) + b * (3 * u * u * t) + c * (3 * u * t * t) + d * (t * t * t));
    }
    return out;
}

// Angles are in radians and, with y downwards, run clockwise from the right. A full turn repeats
// the first point at the end. n must be at least 1.
std::vector<Pt> Arc(Pt c, float rx, float ry, float a0, float a1, int n) {
    std::vector<Pt> out;
    for (int i = 0; i <= n; ++i) {
        float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}

// Catmull-Rom spline: the curve passes through the given points, with neighbours on both sides
// setting its direction. Four open points with 8 steps give 3 x 8 + 1 = 25 points. Fewer than
// three points come back unchanged.
std::vector<Pt> Smooth(const std::vector<Pt>& pts, bool closed, int steps) {
    const size_t n = pts.size();
    if (n < 3) return pts;
    auto at = [&](long i) {
        // Adding n before the second modulo handles i = -1, which C++ would leave negative: with 5
        // points it becomes 4, the last one. Open curves repeat their end points instead.
        if (closed) return pts[static_cast<size_t>((i % static_cast<long>(n) + static_cast<long>(n)) % static_cast<long>(n))];
        return pts[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    std::vector<Pt> out;
    const long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    for (long i = 0; i < segs; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        for (int k = 0; k < steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps), t2 = t * t, t3 = t2 * t;
            out.push_back((p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                           (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
                          0.5f);
        }
    }
    // The loop stops one step short of the last segment's end, so that point is added here. A
    // closed curve ends on its first point.
    out.push_back(closed ? pts[0] : pts.back());
    return out;
}

std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Scales about the origin first, then shifts, so the offset itself is not scaled.
std::vector<Pt> Transform(std::vector<Pt> pts, Pt offset, float scale) {
    for (Pt& p : pts) p = offset + p * scale;
    return pts;
}

// ---- paints ----

Paint Solid(Rgba c) {
    return [c](Pt) { return c; };
}

Paint Linear(Pt p0, Rgba c0, Pt p1, Rgba c1) {
    Pt d = p1 - p0;
    // Projects p onto the line from p0 to p1; the floor avoids a division by zero when the two
    // coincide.
    float dd = std::max(Dot(d, d), 1e-6f);
    return [=](Pt p) { return Mix(c0, c1, std::clamp(Dot(p - p0, d) / dd, 0.0f, 1.0f)); };
}

Paint Radial(Pt c, float r, Rgba c0, Rgba c1) {
    return [=](Pt p) { return Mix(c0, c1, std::clamp(Len(p - c) / r, 0.0f, 1.0f)); };
}

// ---- masks ----

Mask Mask::Of(const Shape& s, int w, int h) {
    Mask m(w, h);
    m.Add(s);
    return m;
}

// Reading outside gives 0, which lets Relief take neighbours at the border without checks.
float Mask::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return 0;
    return v[static_cast<size_t>(y) * w + x];
}

// Keeps the larger coverage instead of the sum, so adding the same shape twice leaves its soft
// edge unchanged.
void Mask::Add(const Shape& s) {
    if (s.Empty()) return;
    Cover(s, Clip(s.Bounds(), w, h), [this](int x, int y, float c) {
        float& dst = Ref(x, y);
        dst = std::max(dst, c);
    });
}

// Limits coverage to what the cutter leaves: where it covers 0.3 of a pixel, at most 0.7 remains.
void Mask::Cut(const Shape& s) {
    if (s.Empty()) return;
    Cover(s, Clip(s.Bounds(), w, h), [this](int x, int y, float c) {
        float& dst = Ref(x, y);
        dst = std::min(dst, 1.0f - c);
    });
}

// The namespace is needed because the member's own name hides the free function.
void Mask::Blur(float radius) { art::Blur(v, w, h, radius); }

void Mask::Multiply(float k) {
    for (float& f : v) f *= k;
}

// Treats the blurred mask as a height map and takes its slope along the down-right diagonal. Rims
// facing the top left come out positive and those facing the bottom right negative. Blurring
// flattens slopes, so the result is scaled up with softness, then held to -1 to 1.
Mask Mask::Relief(float softness) const {
    Mask b = *this;
    b.Blur(softness);
    Mask out(w, h);
    const float scale = softness * 1.6f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float gx = (b.At(x + 1, y) - b.At(x - 1, y)) * 0.5f;
            float gy = (b.At(x, y + 1) - b.At(x, y - 1)) * 0.5f;
            out.Ref(x, y) = std::clamp((gx + gy) * 0.7071f * scale, -1.0f, 1.0f);
        }
    return out;
}

// ---- canvas ----

Canvas::Canvas(int w, int h, Rgba fill, int firstRow, int endRow)
    : w(w), h(h), top(std::clamp(firstRow, 0, h)), bottom(std::clamp(endRow, top, h)),
      px(static_cast<size_t>(w) * (bottom - top) * 4) {
    // Colours are stored multiplied by alpha, and the blending code relies on that. Pixel and
    // ToBitmap divide it out again.
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fill.r * fill.a;
        px[i + 1] = fill.g * fill.a;
        px[i + 2] = fill.b * fill.a;
        px[i + 3] = fill.a;
    }
}

// Source-over on premultiplied pixels: white at half cover over opaque black gives 0.5 with alpha
// 1. Rows outside the band are dropped here, but x is not checked, so callers must keep it within
// the width.
void Canvas::Blend(int x, int y, const Rgba& c, float cover) {
    float a = c.a * cover;
    if (a <= 0 || y < top || y >= bottom) return;
    float* d = At(x, y);
    float k = 1 - a;
    d[0] = c.r * a + d[0] * k;
    d[1] = c.g * a + d[1] * k;
    d[2] = c.b * a + d[2] * k;
    d[3] = a + d[3] * k;
}

void Canvas::Fill(const Shape& s, const Paint& p, float opacity) {
    if (s.Empty()) return;
    // Rows outside the band are left out: a pixel's coverage does not depend on its block.
    Span sp = Clip(s.Bounds(), w, h);
    sp.y0 = std::max(sp.y0, top);
    sp.y1 = std::min(sp.y1, bottom);
    // The paint is asked at the pixel's centre in picture coordinates, so a gradient runs on
    // across bands without a step.
    Cover(s, sp, [&](int x, int y, float c) { Blend(x, y, p({x + 0.5f, y + 0.5f}), c * opacity); });
}

void Canvas::FillRect(Box b, const Paint& p) {
    // Axis-aligned: coverage is the pixel's overlap with the box, no distance needed.
    Span sp = Clip(b, w, h);
    for (int y = std::max(sp.y0, top); y < std::min(sp.y1, bottom); ++y) {
        // The part of this row inside the box: from y 2.25 to 5, row 2 gets 3 - 2.25 = 0.75.
        // Multiplied by the column's share it is the covered area.
        const float cy = std::clamp(std::min(y + 1.0f, b.y1) - std::max(static_cast<float>(y), b.y0), 0.0f, 1.0f);
        if (cy <= 0) continue;
        for (int x = sp.x0; x < sp.x1; ++x) {
            const float cx = std::clamp(std::min(x + 1.0f, b.x1) - std::max(static_cast<float>(x), b.x0), 0.0f, 1.0f);
            if (cx > 0) Blend(x, y, p({x + 0.5f, y + 0.5f}), cx * cy);
        }
    }
}

// dx and dy move the mask on the canvas and may be negative; what falls outside is skipped. The
// paint is asked at the canvas position, not the mask's.
void Canvas::FillMask(const Mask& m, const Paint& p, float opacity, int dx, int dy) {
    for (int y = 0; y < m.Height(); ++y) {
        int cy = y + dy;
        if (cy < top || cy >= bottom) continue;
        for (int x = 0; x < m.Width(); ++x) {
            int cx = x + dx;
            if (cx < 0 || cx >= w) continue;
            float c = m.At(x, y);
            if (c > 0) Blend(cx, cy, p({cx + 0.5f, cy + 0.5f}), c * opacity);
        }
    }
}

// The blurred coverage of a shape in a mask just big enough for it, with its top-left at
// (ox, oy) in whole pixels; empty when there is nothing sensible to blur.
Mask Canvas::BlurredMask(const Shape& s, float blur, int& ox, int& oy) const {
    if (s.Empty()) return {};
    const Box b = s.Bounds();
    // Room for the blur to spread. A blur of 10 uses r = 6, and three passes reach 18 pixels,
    // inside the margin of 22.
    const int margin = static_cast<int>(std::ceil(blur * 2)) + 2;
    ox = static_cast<int>(std::floor(b.x0)) - margin;
    oy = static_cast<int>(std::floor(b.y0)) - margin;
    const int mw = static_cast<int>(std::ceil(b.W())) + 2 * margin + 1;
    const int mh = static_cast<int>(std::ceil(b.H())) + 2 * margin + 1;
    // Rejects inside-out bounds and sizes beyond four times the canvas's width plus height, so a
    // stray shape cannot ask for a huge buffer.
    if (mw <= 0 || mh <= 0 || mw > 4 * (w + h) || mh > 4 * (w + h)) return {};
    Mask m(mw, mh);
    const float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    // Moves the shape into the mask's coordinates. The shift is in whole pixels, so its soft edge
    // keeps the same place within a pixel.
    m.Add(Shape({b.x0 - fx, b.y0 - fy, b.x1 - fx, b.y1 - fy}, [&s, fx, fy](Pt q) { return s.Dist({q.x + fx, q.y + fy}); }));
    m.Blur(blur);
    return m;
}

// The offset is rounded to whole pixels, as the mask is copied without resampling.
void Canvas::SoftFill(const Shape& s, float blur, const Paint& p, float opacity, Pt offset) {
    int ox = 0, oy = 0;
    Mask m = BlurredMask(s, blur, ox, oy);
    if (m.Width() == 0) return;
    FillMask(m, p, opacity, ox + static_cast<int>(std::lround(offset.x)), oy + static_cast<int>(std::lround(offset.y)));
}

void Canvas::Shadow(const Shape& s, float blur, Pt offset, Rgba c) {
    int ox = 0, oy = 0;
    Mask m = BlurredMask(s, blur, ox, oy);
    if (m.Width() == 0) return;
    const int dx = ox + static_cast<int>(std::lround(offset.x)), dy = oy + static_cast<int>(std::lround(offset.y));
    // A shadow that runs into the picture's edge would end there in a hard line on screen;
    // it fades out over the last few pixels instead.
    const float fade = std::max(4.0f, blur * 1.5f);
    for (int y = 0; y < m.Height(); ++y)
        for (int x = 0; x < m.Width(); ++x) {
            const float cx = static_cast<float>(x + dx) + 0.5f, cy = static_cast<float>(y + dy) + 0.5f;
            // Distance to the nearest edge of the whole picture, not of the band, so neighbouring
            // bands fade alike.
            const float d = std::min({cx, static_cast<float>(w) - cx, cy, static_cast<float>(h) - cy});
            if (d >= fade) continue;
            const float t = std::clamp(d / fade, 0.0f, 1.0f);
            // Smoothstep: with a blur of 4 the fade is 6 pixels, and at d = 1.5 t is 0.25 and the
            // factor about 0.16. Beyond the edge it is 0.
            m.Ref(x, y) *= t * t * (3 - 2 * t);
        }
    FillMask(m, Solid(c), 1, dx, dy);
}

// Takes the signed output of Relief: positive slopes get the light colour and negative ones the
// dark, so the light seems to come from the top left.
void Canvas::Light(const Mask& relief, float strength, Rgba light, Rgba dark) {
    for (int y = top; y < std::min(bottom, relief.Height()); ++y)
        for (int x = 0; x < std::min(w, relief.Width()); ++x) {
            float k = relief.At(x, y) * strength;
            if (k > 0) Blend(x, y, light, std::min(k, 1.0f));
            else if (k < 0) Blend(x, y, dark, std::min(-k, 1.0f));
        }
}

namespace {

// Source pixels a destination pixel row or column covers, with their weights (area).
struct Footprint {
    // May be -1 or run past the image when enlarging; DrawImage clamps the indices.
    int first = 0;
    std::vector<float> weights;
    float cover = 0;  // how much of the destination pixel lies inside the box
};

std::vector<Footprint> Footprints(int d0, int d1, float box0, float box1, int srcSize) {
    std::vector<Footprint> out;
    const float scale = static_cast<float>(srcSize) / (box1 - box0);
    for (int d = d0; d < d1; ++d) {
        Footprint f;
        float p0 = std::max(static_cast<float>(d), box0), p1 = std::min(static_cast<float>(d + 1), box1);
        if (p1 <= p0) {
            // Pixels outside the box still get an entry, since the list is indexed by position
            // from d0.
            out.push_back(f);
            continue;
        }
        f.cover = p1 - p0;
        float s0 = (p0 - box0) * scale, s1 = (p1 - box0) * scale;
        if (scale < 1) {
            // Enlarging: a linear blend of the two nearest source pixels.
            float c = (s0 + s1) * 0.5f - 0.5f;
            // With 4 source pixels over 8, the first pixel covers 0 to 0.5, so c = -0.25, i = -1
            // and t = 0.75. Floor is needed, as a plain cast would round -0.25 up to 0.
            int i = static_cast<int>(std::floor(c));
            float t = c - static_cast<float>(i);
            f.first = i;
            f.weights = {1 - t, t};
        } else {
            // With 10 source pixels over 4, the second pixel covers 2.5 to 5, so first is 2 and
            // the weights are 0.5, 1 and 1.
            f.first = static_cast<int>(std::floor(s0));
            for (int i = f.first; static_cast<float>(i) < s1; ++i)
                f.weights.push_back(std::min(s1, static_cast<float>(i + 1)) - std::max(s0, static_cast<float>(i)));
        }
        out.push_back(std::move(f));
    }
    return out;
}

}  // namespace

void Canvas::DrawImage(const Bitmap& img, Box dst, float opacity) {
    if (img.width <= 0 || img.height <= 0 || dst.W() <= 0 || dst.H() <= 0) return;
    // Guards the reads below against a buffer shorter than its stated size.
    if (img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) return;
    Span sp = Clip(dst, w, h);
    if (sp.x1 <= sp.x0 || sp.y1 <= sp.y0) return;
    // Rows outside the band are left out, after the footprints are worked out for all rows.
    const int rowFrom = std::max(sp.y0, top), rowTo = std::min(sp.y1, bottom);
    if (rowTo <= rowFrom) return;
    // Premultiplied copy of the source, so averaging does not bleed colour from clear pixels.
    std::vector<float> src(img.rgba.size());
    for (size_t i = 0; i < src.size(); i += 4) {
        float a = img.rgba[i + 3] / 255.0f;
        src[i] = img.rgba[i] / 255.0f * a;
        src[i + 1] = img.rgba[i + 1] / 255.0f * a;
        src[i + 2] = img.rgba[i + 2] / 255.0f * a;
        src[i + 3] = a;
    }
    const auto cols = Footprints(sp.x0, sp.x1, dst.x0, dst.x1, img.width);
    const auto rows = Footprints(sp.y0, sp.y1, dst.y0, dst.y1, img.height);
    for (int y = rowFrom; y < rowTo; ++y) {
        const Footprint& fy = rows[static_cast<size_t>(y - sp.y0)];
        if (fy.cover <= 0) continue;
        for (int x = sp.x0; x < sp.x1; ++x) {
            const Footprint& fx = cols[static_cast<size_t>(x - sp.x0)];
            if (fx.cover <= 0) continue;
            float acc[4] = {0, 0, 0, 0}, total = 0;
            for (size_t j = 0; j < fy.weights.size(); ++j) {
                int sy = std::clamp(fy.first + static_cast<int>(j), 0, img.height - 1);
                const float* row = &src[static_cast<size_t>(sy) * img.width * 4];
                for (size_t i = 0; i < fx.weights.size(); ++i) {
                    int sx = std::clamp(fx.first + static_cast<int>(i), 0, img.width - 1);
                    float wgt = fy.weights[j] * fx.weights[i];
                    const float* t = row + sx * 4;
                    acc[0] += t[0] * wgt;
                    acc[1] += t[1] * wgt;
                    acc[2] += t[2] * wgt;
                    acc[3] += t[3] * wgt;
                    total += wgt;
                }
            }
            if (total <= 0) continue;
            // Dividing by total makes the weights an average; the two covers then thin out pixels
            // that the box only partly overlaps.
            const float k = opacity * fx.cover * fy.cover / total;
            float a = acc[3] * k;
            if (a <= 0) continue;
            float* d = At(x, y);
            float keep = 1 - a;
            for (int c = 0; c < 3; ++c) d[c] = acc[c] * k + d[c] * keep;
            d[3] = a + d[3] * keep;
        }
    }
}

void Canvas::DrawImageTurned(const Bitmap& img, Pt c, float iw, float ih, float angle, float opacity) {
    if (img.width <= 0 || img.height <= 0 || iw <= 0 || ih <= 0) return;
    if (img.rgba.size() < static_cast<size_t>(img.width) * img.height * 4) return;
    const float co = std::cos(angle), si = std::sin(angle);
    // Half the diagonal of the picture, so the square span holds it at any angle, plus a pixel for
    // the edge.
    const float reach = 0.5f * std::sqrt(iw * iw + ih * ih) + 1;
    Span sp = Clip({c.x - reach, c.y - reach, c.x + reach, c.y + reach}, w, h);
    // Indices past the border repeat the edge pixel, and colours come back premultiplied so clear
    // pixels do not tint their neighbours.
    auto texel = [&](int x, int y, int ch) {
        x = std::clamp(x, 0, img.width - 1);
        y = std::clamp(y, 0, img.height - 1);
        const uint8_t* t = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
        float a = t[3] / 255.0f;
        return ch == 3 ? a : t[ch] / 255.0f * a;
    };
    // Two by two samples a pixel, each read bilinearly: smooth edges, no gaps when turned.
    for (int y = std::max(sp.y0, top); y < std::min(sp.y1, bottom); ++y)
        for (int x = sp.x0; x < sp.x1; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) {
                    float dx = x + 0.25f + 0.5f * sx - c.x, dy = y + 0.25f + 0.5f * sy - c.y;
                    // Turns the sample back by the angle into the picture's own axes, where the
                    // bounds test and the lookup are simple.
                    float lx = dx * co + dy * si, ly = -dx * si + dy * co;
                    // A sample outside adds nothing, so a pixel with two of its four samples
                    // inside an opaque picture ends up with alpha 0.5.
                    if (std::abs(lx) > iw * 0.5f || std::abs(ly) > ih * 0.5f) continue;
                    // The half pixel accounts for centres: for a picture 100 pixels wide, its
                    // middle is u = 49.5, evenly between pixels 49 and 50.
                    float u = (lx / iw + 0.5f) * img.width - 0.5f, v = (ly / ih + 0.5f) * img.height - 0.5f;
                    int u0 = static_cast<int>(std::floor(u)), v0 = static_cast<int>(std::floor(v));
                    float fu = u - u0, fv = v - v0;
                    for (int ch = 0; ch < 4; ++ch) {
                        float t0 = texel(u0, v0, ch) * (1 - fu) + texel(u0 + 1, v0, ch) * fu;
                        float t1 = texel(u0, v0 + 1, ch) * (1 - fu) + texel(u0 + 1, v0 + 1, ch) * fu;
                        acc[ch] += (t0 * (1 - fv) + t1 * fv) * 0.25f;
                    }
                }
            float a = acc[3] * opacity;
            if (a <= 0) continue;
            float* d = At(x, y);
            float keep = 1 - a;
            for (int ch = 0; ch < 3; ++ch) d[ch] = acc[ch] * opacity + d[ch] * keep;
            d[3] = a + d[3] * keep;
        }
}

// ToBitmap returns just the rows src holds, so a source made for one band would be stretched over
// the whole of dst.
void Canvas::DrawCanvas(const Canvas& src, Box dst, float opacity) { DrawImage(src.ToBitmap(), dst, opacity); }

void Canvas::Grain(float amplitude, unsigned seed) {
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x) {
            // n lies between -amplitude and amplitude and depends on picture coordinates and seed,
            // so bands get matching grain.
            float n = (Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed) - 0.5f) * 2 * amplitude;
            float* d = At(x, y);
            // One factor for the three channels changes brightness, not hue. The upper limit is
            // alpha, because a premultiplied colour may not exceed it.
            for (int c = 0; c < 3; ++c) d[c] = std::clamp(d[c] * (1 + n), 0.0f, d[3]);
        }
}

// Returns straight colour. Rows outside the band read as clear; x has to be within the width.
Rgba Canvas::Pixel(int x, int y) const {
    if (y < top || y >= bottom) return {0, 0, 0, 0};
    const float* d = &px[(static_cast<size_t>(y - top) * w + x) * 4];
    if (d[3] <= 0) return {0, 0, 0, 0};
    return {d[0] / d[3], d[1] / d[3], d[2] / d[3], d[3]};
}

Bitmap Canvas::ToBitmap() const {
    Bitmap b;
    b.width = w;
    b.height = bottom - top;
    b.rgba.resize(px.size());
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128.
    auto q = [](float f) { return static_cast<uint8_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    for (size_t i = 0; i < px.size(); i += 4) {
        float a = px[i + 3];
        // Nearly clear pixels are written as zero, as dividing by such a small alpha would give
        // meaningless colours.
        if (a <= 1e-6f) {
            b.rgba[i] = b.rgba[i + 1] = b.rgba[i + 2] = b.rgba[i + 3] = 0;
            continue;
        }
        b.rgba[i] = q(px[i] / a);
        b.rgba[i + 1] = q(px[i + 1] / a);
        b.rgba[i + 2] = q(px[i + 2] / a);
        b.rgba[i + 3] = q(a);
    }
    return b;
}

// paint runs once per band and must draw the same picture each time, so any random state it uses
// has to start afresh inside it. 100 rows in bands of 32 start at 0, 32, 64 and 96, the last with
// 4 rows; take receives them from top to bottom.
void PaintBands(int w, int h, int bandRows, const std::function<void(Canvas&)>& paint,
                const std::function<void(int y, const Bitmap& band)>& take) {
    bandRows = std::max(1, bandRows);
    for (int y = 0; y < h; y += bandRows) {
        Canvas band(w, h, {0, 0, 0, 0}, y, std::min(h, y + bandRows));
        paint(band);
        take(y, band.ToBitmap());
    }
}

Bitmap PaintInBands(int w, int h, int bandRows, const std::function<void(Canvas&)>& paint) {
    Bitmap out;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * h * 4);
    PaintBands(w, h, bandRows, paint, [&](int y, const Bitmap& part) {
        // Bands span the full width, so a band is one unbroken run of bytes starting at row y.
        std::copy(part.rgba.begin(), part.rgba.end(), out.rgba.begin() + static_cast<ptrdiff_t>(y) * w * 4);
    });
    return out;
}

// ---- noise ----

uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 2^24, so the result is at
// least 0 and stays below 1.
float Hash01(uint32_t a, uint32_t b, uint32_t c) { return static_cast<float>(Hash(a, b, c) >> 8) / 16777216.0f; }

float ValueNoise(float x, float y, uint32_t seed) {
    float fx = std::floor(x), fy = std::floor(y);
    // Floor and the signed cast keep cells in order for negative positions: -1 wraps to the
    // largest unsigned value, and adding 1 gives 0, the next cell.
    auto ix = static_cast<uint32_t>(static_cast<int32_t>(fx)), iy = static_cast<uint32_t>(static_cast<int32_t>(fy));
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the blend at the cell borders, so the grid does not show as creases.
    tx = tx * tx * (3 - 2 * tx);
    ty = ty * ty * (3 - 2 * ty);
    float a = Hash01(ix, iy, seed), b = Hash01(ix + 1, iy, seed);
    float c = Hash01(ix, iy + 1, seed), d = Hash01(ix + 1, iy + 1, seed);
    return (a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Another seed per octave keeps the layers from repeating one pattern at different sizes.
        sum += ValueNoise(x, y, seed + static_cast<uint32_t>(o) * 101u) * amp;
        norm += amp;
        x *= 2.03f;
        y *= 2.03f;
        amp *= 0.5f;
    }
    // Brings the sum back to the range of one octave; for three the weights add up to 0.5 + 0.25 +
    // 0.125 = 0.875. At least one octave is needed, or this divides by zero.
    return sum / norm;
}

// Steps the state with wrapping 32-bit arithmetic and hashes it before use, so the same starting
// state gives the same sequence of numbers from 0 up to, but not including, 1.
float Rng::Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(Hash(state) >> 8) / 16777216.0f;
}

}  // namespace lexi::art
