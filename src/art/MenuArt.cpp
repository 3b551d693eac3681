// Placeholder pictures of the front end: the menu's theme, difficulty and function buttons,
// their highlights, the level list's lesson buttons and stars, panels, backgrounds and the
// splash. Shapes are drawn from signed distances, so every edge is smooth at one sample a pixel.
// They are made on first use, so start-up pays only for what the first scene shows.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "platform/Math.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

struct Rgba {
    float r, g, b, a = 1;
};

constexpr Rgba Mix(Rgba x, Rgba y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// The front end's warm palette.
constexpr Rgba kCream{0.995f, 0.965f, 0.905f};
constexpr Rgba kIvory{1.0f, 0.985f, 0.95f};
constexpr Rgba kPeach{0.985f, 0.85f, 0.70f};
constexpr Rgba kOrange{0.97f, 0.55f, 0.20f};
constexpr Rgba kDeepOrange{0.88f, 0.38f, 0.10f};
constexpr Rgba kBrown{0.42f, 0.25f, 0.13f};
constexpr Rgba kEdge{0.86f, 0.70f, 0.52f};
constexpr Rgba kGold{1.0f, 0.80f, 0.22f};
constexpr Rgba kGoldDark{0.85f, 0.55f, 0.08f};
constexpr Rgba kLeaf{0.36f, 0.66f, 0.30f};
constexpr Rgba kLeafDark{0.22f, 0.48f, 0.20f};
constexpr Rgba kRed{0.86f, 0.22f, 0.18f};
constexpr Rgba kJade{0.15f, 0.55f, 0.42f};
constexpr Rgba kSky{0.30f, 0.62f, 0.90f};

// A signed distance with the box where it can be negative, so a fill visits only that box.
struct Sdf {
    Sdf() = default;
    template <class F>
    Sdf(F f, float left = -1e9f, float top = -1e9f, float right = 1e9f, float bottom = 1e9f)  // NOLINT
        : d(std::move(f)), x0(left), y0(top), x1(right), y1(bottom) {}
    float operator()(Vec2 p) const { return d(p); }

    std::function<float(Vec2)> d;
    float x0 = -1e9f, y0 = -1e9f, x1 = 1e9f, y1 = 1e9f;
};
using Shade = std::function<Rgba(Vec2)>;

class Paint {
public:
    Paint(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height, Rgba{0, 0, 0, 0}) {}

    // Fills where sdf < 0, with a one-pixel soft edge.
    void Fill(const Sdf& sdf, const Shade& shade) {
        Visit(sdf, 1, [&](int x, int y, float d) {
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover > 0) Blend(x, y, shade({x + 0.5f, y + 0.5f}), cover);
        });
    }
    void Fill(const Sdf& sdf, Rgba c) {
        Fill(sdf, [c](Vec2) { return c; });
    }
    // A soft shadow or glow: coverage falls off over `soft` pixels outside the shape.
    void Glow(const Sdf& sdf, Rgba c, float soft) {
        Visit(sdf, soft + 1, [&](int x, int y, float d) {
            float cover = d <= 0 ? 1.0f : std::max(0.0f, 1.0f - d / soft);
            if (cover > 0) Blend(x, y, c, cover * cover);
        });
    }

    std::shared_ptr<Sprite> ToSprite(const std::string& path) const {
        auto bmp = std::make_shared<Bitmap>();
        bmp->width = w;
        bmp->height = h;
        bmp->rgba.resize(px.size() * 4);
        for (size_t i = 0; i < px.size(); ++i) {
            const Rgba& c = px[i];
            bmp->rgba[i * 4 + 0] = ToByte(c.r);
            bmp->rgba[i * 4 + 1] = ToByte(c.g);
            bmp->rgba[i * 4 + 2] = ToByte(c.b);
            bmp->rgba[i * 4 + 3] = ToByte(c.a);
        }
        auto s = std::make_shared<Sprite>();
        s->path = path;
        s->image = bmp;
        return s;
    }

    const int w, h;

private:
    template <class F>
    void Visit(const Sdf& sdf, float pad, F&& at) {
        const int xa = std::max(0, static_cast<int>(std::floor(sdf.x0 - pad)));
        const int ya = std::max(0, static_cast<int>(std::floor(sdf.y0 - pad)));
        const int xb = std::min(w, static_cast<int>(std::ceil(sdf.x1 + pad)));
        const int yb = std::min(h, static_cast<int>(std::ceil(sdf.y1 + pad)));
        for (int y = ya; y < yb; ++y)
            for (int x = xa; x < xb; ++x) at(x, y, sdf({x + 0.5f, y + 0.5f}));
    }

    static uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

    void Blend(int x, int y, Rgba s, float cover) {
        Rgba& d = px[static_cast<size_t>(y) * w + x];
        float sa = s.a * cover;
        if (sa >= 1) {
            d = s;
            return;
        }
        float oa = sa + d.a * (1 - sa);
        if (oa <= 0) return;
        d.r = (s.r * sa + d.r * d.a * (1 - sa)) / oa;
        d.g = (s.g * sa + d.g * d.a * (1 - sa)) / oa;
        d.b = (s.b * sa + d.b * d.a * (1 - sa)) / oa;
        d.a = oa;
    }

    std::vector<Rgba> px{};
};

// ---- Signed distances (pixels; negative inside).

// std::hypot guards against overflow we never meet here, at several times the cost.
inline float Len(float x, float y) { return std::sqrt(x * x + y * y); }

Sdf RoundRect(float x, float y, float w, float h, float r) {
    const float hx = w * 0.5f, hy = h * 0.5f, rr = std::min({r, hx, hy});
    return {[=](Vec2 p) {
                float qx = std::abs(p.x - (x + hx)) - (hx - rr);
                float qy = std::abs(p.y - (y + hy)) - (hy - rr);
                float outside = Len(std::max(qx, 0.0f), std::max(qy, 0.0f));
                return outside + std::min(std::max(qx, qy), 0.0f) - rr;
            },
            x, y, x + w, y + h};
}

Sdf Circle(float cx, float cy, float r) {
    return {[=](Vec2 p) { return Len(p.x - cx, p.y - cy) - r; }, cx - r, cy - r, cx + r, cy + r};
}

// An ellipse turned by `angle` degrees (close enough to a true distance for soft edges).
Sdf Ellipse(float cx, float cy, float rx, float ry, float angle) {
    const float c = std::cos(angle * 3.14159265f / 180), s = std::sin(angle * 3.14159265f / 180);
    const float reach = std::max(rx, ry);
    return {[=](Vec2 p) {
                float dx = p.x - cx, dy = p.y - cy;
                float u = dx * c + dy * s, v = -dx * s + dy * c;
                return (Len(u / rx, v / ry) - 1) * std::min(rx, ry);
            },
            cx - reach, cy - reach, cx + reach, cy + reach};
}

Sdf Polygon(std::vector<Vec2> pts) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 q : pts) {
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    return {[pts = std::move(pts)](Vec2 p) {
        float d = 1e9f;
        bool inside = false;
        for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            Vec2 a = pts[j], b = pts[i];
            float ex = b.x - a.x, ey = b.y - a.y;
            float wx = p.x - a.x, wy = p.y - a.y;
            float t = std::clamp((wx * ex + wy * ey) / std::max(1e-6f, ex * ex + ey * ey), 0.0f, 1.0f);
            d = std::min(d, Len(wx - ex * t, wy - ey * t));
            if (((a.y > p.y) != (b.y > p.y)) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
        }
        return inside ? -d : d;
    }, x0, y0, x1, y1};
}

Sdf Ring(Sdf shape, float thickness) {
    const float t = thickness * 0.5f;
    return {[d = shape.d, t](Vec2 p) { return std::abs(d(p)) - t; }, shape.x0 - t, shape.y0 - t, shape.x1 + t,
            shape.y1 + t};
}

Sdf Star(float cx, float cy, float outer, float inner) {
    std::vector<Vec2> pts;
    for (int i = 0; i < 10; ++i) {
        float a = (-90 + 36 * i) * 3.14159265f / 180;
        float r = i % 2 ? inner : outer;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return Polygon(std::move(pts));
}

Shade Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](Vec2 p) { return Mix(top, bottom, std::clamp((p.y - y0) / std::max(1.0f, y1 - y0), 0.0f, 1.0f)); };
}

// ---- Pieces shared by several pictures.

// A raised, rounded button face: drop shadow, body with a vertical gradient, a light top rim.
void Face(Paint& p, Rgba top, Rgba bottom, float radius) {
    const float w = static_cast<float>(p.w), h = static_cast<float>(p.h);
    const float m = std::max(2.0f, h * 0.04f);
    p.Glow(RoundRect(m, m * 1.8f, w - 2 * m, h - 2.6f * m, radius), {0.35f, 0.18f, 0.05f, 0.22f}, m);
    p.Fill(RoundRect(m, m, w - 2 * m, h - 2.6f * m, radius), Vertical(top, bottom, m, h - 1.6f * m));
    p.Fill(Ring(RoundRect(m + 1.5f, m + 1.5f, w - 2 * m - 3, h - 2.6f * m - 3, radius - 1.5f), 1.5f),
           {1, 1, 1, 0.35f});
}

void MahjongIcon(Paint& p, float cx, float cy, float s) {
    // A standing tile: jade back edge, ivory face, the one-circle pattern.
    p.Fill(RoundRect(cx - 0.30f * s, cy - 0.40f * s + 0.06f * s, 0.60f * s, 0.80f * s, 0.08f * s), kJade);
    p.Fill(RoundRect(cx - 0.30f * s, cy - 0.40f * s, 0.60f * s, 0.76f * s, 0.08f * s),
           Vertical(kIvory, {0.93f, 0.89f, 0.80f}, cy - 0.4f * s, cy + 0.36f * s));
    float ccy = cy - 0.02f * s;
    p.Fill(Circle(cx, ccy, 0.20f * s), kJade);
    p.Fill(Circle(cx, ccy, 0.15f * s), kIvory);
    p.Fill(Circle(cx, ccy, 0.11f * s), kRed);
    p.Fill(Circle(cx, ccy, 0.05f * s), kIvory);
}

void FruitIcon(Paint& p, float cx, float cy, float s) {
    p.Fill(RoundRect(cx - 0.025f * s, cy - 0.36f * s, 0.05f * s, 0.16f * s, 0.02f * s), kBrown);
    p.Fill(Ellipse(cx + 0.10f * s, cy - 0.30f * s, 0.12f * s, 0.05f * s, -25), kLeaf);
    const Sdf left = Circle(cx - 0.10f * s, cy + 0.04f * s, 0.24f * s);
    const Sdf right = Circle(cx + 0.10f * s, cy + 0.04f * s, 0.24f * s);
    const Sdf body{[left, right](Vec2 q) { return std::min(left(q), right(q)); }, left.x0, left.y0, right.x1, right.y1};
    p.Fill(body, Vertical({0.98f, 0.36f, 0.26f}, {0.78f, 0.14f, 0.12f}, cy - 0.2f * s, cy + 0.28f * s));
    p.Fill(Ellipse(cx - 0.14f * s, cy - 0.04f * s, 0.06f * s, 0.10f * s, 20), {1, 1, 1, 0.45f});
}

void GemIcon(Paint& p, float cx, float cy, float s) {
    const float t = cy - 0.22f * s, m = cy - 0.06f * s, b = cy + 0.34f * s;
    const float wt = 0.20f * s, wm = 0.34f * s;
    p.Fill(Polygon({{cx - wt, t}, {cx + wt, t}, {cx + wm, m}, {cx, b}, {cx - wm, m}}), {0.18f, 0.50f, 0.85f});
    p.Fill(Polygon({{cx - wt, t}, {cx + wt, t}, {cx + wm, m}, {cx - wm, m}}), {0.45f, 0.75f, 0.98f});
    p.Fill(Polygon({{cx - wt * 0.4f, t}, {cx + wt * 0.4f, t}, {cx + wm * 0.4f, m}, {cx - wm * 0.4f, m}}),
           {0.75f, 0.92f, 1.0f});
    p.Fill(Polygon({{cx - wm * 0.4f, m}, {cx + wm * 0.4f, m}, {cx, b}}), {0.30f, 0.64f, 0.95f});
    p.Fill(Circle(cx - 0.10f * s, t + 0.05f * s, 0.03f * s), {1, 1, 1, 0.9f});
}

void PlantIcon(Paint& p, float cx, float cy, float s) {
    p.Fill(RoundRect(cx - 0.02f * s, cy - 0.18f * s, 0.04f * s, 0.30f * s, 0.02f * s), kLeafDark);
    p.Fill(Ellipse(cx - 0.13f * s, cy - 0.16f * s, 0.15f * s, 0.07f * s, 30), kLeaf);
    p.Fill(Ellipse(cx + 0.13f * s, cy - 0.24f * s, 0.15f * s, 0.07f * s, -30), kLeaf);
    p.Fill(Polygon({{cx - 0.22f * s, cy + 0.10f * s}, {cx + 0.22f * s, cy + 0.10f * s},
                    {cx + 0.16f * s, cy + 0.36f * s}, {cx - 0.16f * s, cy + 0.36f * s}}),
           Vertical({0.86f, 0.46f, 0.28f}, {0.70f, 0.33f, 0.18f}, cy + 0.1f * s, cy + 0.36f * s));
    p.Fill(RoundRect(cx - 0.25f * s, cy + 0.06f * s, 0.50f * s, 0.08f * s, 0.03f * s), {0.78f, 0.40f, 0.22f});
}

void BookIcon(Paint& p, float cx, float cy, float s) {
    p.Fill(Polygon({{cx - 0.40f * s, cy - 0.24f * s}, {cx, cy - 0.16f * s}, {cx, cy + 0.30f * s},
                    {cx - 0.40f * s, cy + 0.22f * s}}),
           kIvory);
    p.Fill(Polygon({{cx + 0.40f * s, cy - 0.24f * s}, {cx, cy - 0.16f * s}, {cx, cy + 0.30f * s},
                    {cx + 0.40f * s, cy + 0.22f * s}}),
           {0.95f, 0.92f, 0.85f});
    for (int i = 0; i < 3; ++i) {
        float y = cy - 0.08f * s + i * 0.10f * s;
        p.Fill(RoundRect(cx - 0.32f * s, y, 0.24f * s, 0.03f * s, 0.015f * s), kEdge);
        p.Fill(RoundRect(cx + 0.08f * s, y, 0.24f * s, 0.03f * s, 0.015f * s), kEdge);
    }
}

void DiceIcon(Paint& p, float cx, float cy, float s) {
    p.Fill(RoundRect(cx - 0.30f * s, cy - 0.30f * s, 0.60f * s, 0.60f * s, 0.12f * s), kIvory);
    const float d = 0.15f * s;
    const Vec2 pips[] = {{-d, -d}, {d, -d}, {0, 0}, {-d, d}, {d, d}};
    for (Vec2 o : pips) p.Fill(Circle(cx + o.x, cy + o.y, 0.055f * s), kDeepOrange);
}

// ---- The pictures, by name under "Menu/".

using Painter = std::function<void(Paint&)>;

struct Picture {
    int w, h;
    Painter paint;
};

void ThemeButton(Paint& p, void (*icon)(Paint&, float, float, float)) {
    Face(p, kIvory, {0.96f, 0.90f, 0.80f}, p.w * 0.16f);
    icon(p, p.w * 0.5f, p.h * 0.47f, p.w * 0.78f);
}

void ColourButton(Paint& p, Rgba c) { Face(p, Mix(c, {1, 1, 1}, 0.18f), Mix(c, {0, 0, 0}, 0.12f), p.h * 0.30f); }

void SelLight(Paint& p) {
    const float w = static_cast<float>(p.w), h = static_cast<float>(p.h);
    const float soft = std::min(w, h) * 0.10f;
    auto plate = RoundRect(soft, soft, w - 2 * soft, h - 2 * soft, std::min(w, h) * 0.18f);
    p.Glow(plate, {1.0f, 0.72f, 0.25f, 0.55f}, soft);
    p.Fill(plate, {1.0f, 0.62f, 0.15f, 1});
    p.Fill(Ring(RoundRect(soft + 3, soft + 3, w - 2 * soft - 6, h - 2 * soft - 6, std::min(w, h) * 0.16f), 3),
           {1, 0.92f, 0.6f, 0.9f});
}

const std::map<std::string, Picture>& Pictures() {
    static const std::map<std::string, Picture> pictures = {
        {"Background", {192, 192, [](Paint& p) {
             // A warm wash, lighter towards the middle; smooth enough to stretch to any screen.
             const float c = p.w * 0.5f;
             p.Fill([](Vec2) { return -1.0f; }, [c, &p](Vec2 q) {
                 float d = std::min(1.0f, Len(q.x - c, q.y - p.h * 0.45f) / (p.w * 0.75f));
                 return Mix(Mix(kCream, kPeach, q.y / p.h), kPeach, d * d * 0.6f);
             });
         }}},
        {"Logo", {320, 220, [](Paint& p) {
             const float ang[] = {-14, 0, 14};
             for (int i = 0; i < 3; ++i) {
                 float cx = 100 + i * 60.0f, cy = 110 - (i == 1 ? 14 : 0);
                 float a = ang[i] * 3.14159265f / 180, c = std::cos(a), s = std::sin(a);
                 const Sdf tile = RoundRect(-45, -62, 90, 124, 14);
                 auto turnedAt = [=](float dy0) {
                     return Sdf{[=](Vec2 q) {
                                    float dx = q.x - cx, dy = q.y - dy0 - cy;
                                    return tile({dx * c + dy * s, -dx * s + dy * c});
                                },
                                cx - 80, cy + dy0 - 80, cx + 80, cy + dy0 + 80};
                 };
                 p.Fill(turnedAt(8), kJade);
                 p.Fill(turnedAt(0), Vertical(kIvory, {0.94f, 0.88f, 0.78f}, cy - 62, cy + 62));
             }
             p.Fill(Circle(100, 112, 22), kRed);
             p.Fill(Star(160, 92, 30, 13), kGold);
             p.Fill(Circle(220, 112, 22), kSky);
         }}},
        {"pb_style_mahjong", {160, 160, [](Paint& p) { ThemeButton(p, MahjongIcon); }}},
        {"pb_style_fruit", {160, 160, [](Paint& p) { ThemeButton(p, FruitIcon); }}},
        {"pb_style_gm", {160, 160, [](Paint& p) { ThemeButton(p, GemIcon); }}},
        {"pb_style_plant", {160, 160, [](Paint& p) { ThemeButton(p, PlantIcon); }}},
        {"PbEasy", {168, 88, [](Paint& p) { ColourButton(p, {0.47f, 0.72f, 0.38f}); }}},
        {"PbMedium", {168, 88, [](Paint& p) { ColourButton(p, {0.96f, 0.66f, 0.20f}); }}},
        {"PbExam", {168, 88, [](Paint& p) { ColourButton(p, {0.87f, 0.38f, 0.24f}); }}},
        {"PbLife", {168, 88, [](Paint& p) { ColourButton(p, {0.62f, 0.40f, 0.56f}); }}},
        {"PbLeson", {352, 88, [](Paint& p) {
             ColourButton(p, {0.90f, 0.56f, 0.28f});
             BookIcon(p, 50, 42, 62);
         }}},
        {"PbRandom", {352, 88, [](Paint& p) {
             ColourButton(p, {0.90f, 0.56f, 0.28f});
             DiceIcon(p, 50, 42, 62);
         }}},
        {"SelLightStyle", {170, 170, SelLight}},
        {"SelLightDiff", {196, 104, SelLight}},
        {"SelLightFun", {368, 104, SelLight}},
        {"ButtonPrimary", {390, 105, [](Paint& p) { Face(p, {1.0f, 0.64f, 0.26f}, kDeepOrange, 46); }}},
        {"ButtonSecondary", {220, 100, [](Paint& p) { Face(p, kIvory, {0.94f, 0.86f, 0.74f}, 40); }}},
        {"ButtonRound", {110, 110, [](Paint& p) {
             p.Glow(Circle(55, 58, 48), {0.35f, 0.18f, 0.05f, 0.22f}, 4);
             p.Fill(Circle(55, 54, 48), Vertical({1.0f, 0.70f, 0.35f}, kOrange, 6, 102));
         }}},
        {"Panel", {450, 380, [](Paint& p) {
             p.Glow(RoundRect(10, 14, 430, 356, 36), {0.30f, 0.15f, 0.05f, 0.25f}, 10);
             p.Fill(RoundRect(10, 10, 430, 356, 36), Vertical(kIvory, kCream, 10, 366));
             p.Fill(Ring(RoundRect(18, 18, 414, 340, 30), 3), kEdge);
         }}},
        {"Header", {480, 70, [](Paint& p) {
             p.Glow(RoundRect(6, 8, 468, 56, 24), {0.30f, 0.15f, 0.05f, 0.20f}, 6);
             p.Fill(RoundRect(6, 6, 468, 56, 24), Vertical({0.99f, 0.76f, 0.46f}, {0.96f, 0.60f, 0.30f}, 6, 62));
         }}},
        {"LessonButton", {300, 170, [](Paint& p) {
             Face(p, kIvory, {0.97f, 0.92f, 0.83f}, 30);
             p.Fill(Ring(RoundRect(12, 12, 276, 136, 22), 2), {0.90f, 0.78f, 0.62f, 0.8f});
         }}},
        {"Star", {64, 64, [](Paint& p) {
             p.Fill(Star(32, 34, 30, 13), kGoldDark);
             p.Fill(Star(32, 33, 26, 11), Vertical({1.0f, 0.92f, 0.45f}, kGold, 8, 56));
         }}},
    };
    return pictures;
}

}  // namespace

void RegisterMenuArt(Resources& res) {
    res.RegisterFactory<Sprite>("Menu/", [&res](const std::string& path) -> std::shared_ptr<Sprite> {
        // The splash shows the logo; share its pixels rather than paint them twice.
        if (path == "Menu/Splash") {
            auto logo = res.Load<Sprite>("Menu/Logo");
            if (!logo) return nullptr;
            auto s = std::make_shared<Sprite>(*logo);
            s->path = path;
            return s;
        }
        auto it = Pictures().find(path.substr(5));
        if (it == Pictures().end()) return nullptr;
        Paint p(it->second.w, it->second.h);
        it->second.paint(p);
        return p.ToSprite(path);
    });
}

}  // namespace lexi
