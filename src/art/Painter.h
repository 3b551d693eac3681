#pragma once
// Drawing primitives for the generated art: shapes as signed distances (smooth edges at any
// size without supersampling), paints, coverage masks with blur and relief, and a canvas
// that composites in premultiplied float and hands out the engine's straight-alpha Bitmap.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Resources.h"

namespace lexi::art {

struct Pt {
    float x = 0, y = 0;
    Pt operator+(Pt o) const { return {x + o.x, y + o.y}; }
    Pt operator-(Pt o) const { return {x - o.x, y - o.y}; }
    Pt operator*(float s) const { return {x * s, y * s}; }
};
float Dot(Pt a, Pt b);
float Len(Pt a);
Pt Lerp(Pt a, Pt b, float t);
Pt Rotate(Pt p, Pt centre, float radians);

// Straight colour, components 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
Rgba Hex(uint32_t rgb, float a = 1);
Rgba Mix(const Rgba& a, const Rgba& b, float t);
// k > 0 mixes towards white, k < 0 towards black.
Rgba Shade(const Rgba& c, float k);
Rgba WithAlpha(Rgba c, float a);
// Relative luminance (sRGB weights on the stored values).
float Luma(const Rgba& c);

struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
    Pt Centre() const { return {(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
    Box Inset(float d) const { return {x0 + d, y0 + d, x1 - d, y1 - d}; }
};

// A region given by its signed distance in pixels (negative inside) and a bounding box.
class Shape {
public:
    using Fn = std::function<float(Pt)>;
    Shape() = default;
    Shape(Box bounds, Fn fn) : bounds(bounds), fn(std::move(fn)) {}
    float Dist(Pt p) const { return fn ? fn(p) : 1e9f; }
    const Box& Bounds() const { return bounds; }
    bool Empty() const { return !fn; }

private:
    Box bounds;
    Fn fn;
};

Shape Circle(Pt c, float r);
Shape Ellipse(Pt c, float rx, float ry);
Shape RoundRect(Box b, float radius);
Shape Polygon(std::vector<Pt> pts);
// A polyline of round-capped strokes; closed joins the last point to the first.
Shape Stroke(std::vector<Pt> pts, float halfWidth, bool closed = false);
Shape Segment(Pt a, Pt b, float halfWidth);
// A stroke whose half width goes from w0 at the first point to w1 at the last.
Shape TaperedStroke(std::vector<Pt> pts, float w0, float w1);
// A stroke whose half width is width(s), s the fraction of its length (0 first point, 1 last).
Shape WidthStroke(std::vector<Pt> pts, std::function<float(float)> width, float maxWidth);
Shape Union(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Grow(Shape a, float r);
// The band of half width w around the edge of a.
Shape Outline(Shape a, float w);

// Flattened curves, for Stroke and Polygon.
std::vector<Pt> Bezier(Pt a, Pt b, Pt c, Pt d, int n = 16);
std::vector<Pt> Arc(Pt c, float rx, float ry, float a0, float a1, int n = 24);
// A smooth curve through the points (Catmull-Rom), closed back to the first when asked.
std::vector<Pt> Smooth(const std::vector<Pt>& pts, bool closed, int steps = 8);
std::vector<Pt> Join(std::vector<Pt> a, const std::vector<Pt>& b);
std::vector<Pt> Transform(std::vector<Pt> pts, Pt offset, float scale);

using Paint = std::function<Rgba(Pt)>;
Paint Solid(Rgba c);
Paint Linear(Pt p0, Rgba c0, Pt p1, Rgba c1);
Paint Radial(Pt c, float r, Rgba c0, Rgba c1);

// Coverage 0..1 per pixel.
class Mask {
public:
    Mask() = default;
    Mask(int w, int h) : w(w), h(h), v(static_cast<size_t>(w) * h, 0.0f) {}
    static Mask Of(const Shape& s, int w, int h);
    int Width() const { return w; }
    int Height() const { return h; }
    float At(int x, int y) const;
    float& Ref(int x, int y) { return v[static_cast<size_t>(y) * w + x]; }
    void Add(const Shape& s);      // union
    void Cut(const Shape& s);      // subtract
    void Blur(float radius);       // three box passes, close to a Gaussian
    void Multiply(float k);
    // Relief lit from the upper left: > 0 where the rim faces the light, < 0 in its shadow.
    Mask Relief(float softness) const;
    const std::vector<float>& Values() const { return v; }

private:
    int w = 0, h = 0;
    std::vector<float> v;
};

// A picture being painted, premultiplied in floats. A canvas may keep only a band of its rows
// (the others are painted into nothing): a big picture painted band by band costs a band's
// memory, and every pixel comes out as painted whole, since each is worked out on its own.
class Canvas {
public:
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0}) : Canvas(w, h, fill, 0, h) {}
    // Keeps rows firstRow up to (not including) endRow.
    Canvas(int w, int h, Rgba fill, int firstRow, int endRow);
    int Width() const { return w; }
    int Height() const { return h; }
    Box Frame() const { return {0, 0, static_cast<float>(w), static_cast<float>(h)}; }

    void Fill(const Shape& s, const Paint& p, float opacity = 1);
    void Fill(const Shape& s, Rgba c, float opacity = 1) { Fill(s, Solid(c), opacity); }
    void FillRect(Box b, const Paint& p);
    // Paints through a mask placed with its top-left at (dx, dy).
    void FillMask(const Mask& m, const Paint& p, float opacity = 1, int dx = 0, int dy = 0);
    // A shape with its edge blurred by blur pixels, moved by offset.
    void SoftFill(const Shape& s, float blur, const Paint& p, float opacity = 1, Pt offset = {0, 0});
    // A soft shadow of a shape: blurred, offset, in colour c; it fades out before the edge.
    void Shadow(const Shape& s, float blur, Pt offset, Rgba c);
    // Lightens where k > 0 and darkens where k < 0 (a relief mask times strength).
    void Light(const Mask& relief, float strength, Rgba light = {1, 1, 1, 1}, Rgba dark = {0, 0, 0, 1});
    // Draws a straight-alpha image into dst, resampled by area.
    void DrawImage(const Bitmap& img, Box dst, float opacity = 1);
    void DrawCanvas(const Canvas& src, Box dst, float opacity = 1);
    // Draws an image of size (w, h) centred at c and turned by angle (radians).
    void DrawImageTurned(const Bitmap& img, Pt c, float w, float h, float angle, float opacity = 1);
    // Adds fine grain: value noise of the given amplitude (0..1) on the colour.
    void Grain(float amplitude, unsigned seed);

    // Blends one pixel (ignored outside the canvas).
    void Plot(int x, int y, const Rgba& c, float cover = 1) {
        if (x >= 0 && y >= 0 && x < w && y < h) Blend(x, y, c, cover);
    }
    // The rows kept, for painters that walk rows themselves.
    int FirstRow() const { return top; }
    int EndRow() const { return bottom; }
    Rgba Pixel(int x, int y) const;  // straight; clear outside the kept rows
    // The kept rows (all of them unless the canvas keeps a band).
    Bitmap ToBitmap() const;
    std::shared_ptr<const Bitmap> Share() const { return std::make_shared<const Bitmap>(ToBitmap()); }

private:
    void Blend(int x, int y, const Rgba& c, float cover);
    float* At(int x, int y) { return &px[(static_cast<size_t>(y - top) * w + x) * 4]; }
    Mask BlurredMask(const Shape& s, float blur, int& ox, int& oy) const;
    int w, h;
    int top, bottom;        // the rows kept
    std::vector<float> px;  // premultiplied rgba of the kept rows
};

// Paints a picture in horizontal bands of at most bandRows rows, each on a canvas of its own,
// into one bitmap the same as painting it whole.
Bitmap PaintInBands(int w, int h, int bandRows, const std::function<void(Canvas&)>& paint);
// The same bands handed over one by one (first row y, the band's pixels), top to bottom.
void PaintBands(int w, int h, int bandRows, const std::function<void(Canvas&)>& paint,
                const std::function<void(int y, const Bitmap& band)>& take);

// Deterministic hashing and noise: art must not touch the game's random generator.
uint32_t Hash(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float Hash01(uint32_t a, uint32_t b = 0, uint32_t c = 0);
float ValueNoise(float x, float y, uint32_t seed);
float Fbm(float x, float y, uint32_t seed, int octaves = 4);

class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 2654435761u + 1) {}
    float Next();                         // 0..1
    float Range(float a, float b) { return a + (b - a) * Next(); }

private:
    uint32_t state;
};

}  // namespace lexi::art
