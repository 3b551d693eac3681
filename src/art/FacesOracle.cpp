// Oracle faces: 34 pictographs cut into bone. Each glyph is a list of knife strokes on a
// 100 x 100 grid, written as text: strokes split by '|', points "x,y" split by spaces;
// a stroke that starts with '~' is a smooth curve, with 'o' a smooth closed loop, and a
// lone point is a drilled dot.
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "art/FaceKit.h"

namespace lexi::art {

namespace {

// Both views point at string literals, so the table owns nothing and can be built at compile time.
struct Pictograph {
    std::string_view meaning;
    std::string_view strokes;
};

// A row's position is the face number that DrawOracleFace looks up, so moving a row changes which
// glyph a face shows. The array size is fixed: if a row is removed without lowering 34, the last
// entry becomes an empty stroke list and its face is bare bone.
constexpr std::array<Pictograph, 34> kPictographs = {{
    {"sun", "o50,12 80,22 88,50 78,80 50,88 22,80 12,50 20,22|38,50 62,50"},
    {"moon", "~62,8 38,18 26,50 38,82 62,92|~62,8 52,30 50,50 52,70 62,92|38,44 42,58"},
    {"mountain", "8,84 20,40 34,70 50,12 66,70 80,40 92,84|8,84 92,84"},
    {"water", "~50,6 40,26 58,44 42,62 56,80 48,94|22,20 28,30|18,46 24,56|22,72 28,82|78,20 72,30|82,46 76,56|78,72 72,82"},
    {"fire", "~12,58 22,82 50,92 78,82 88,58|~50,86 42,62 50,36 52,10|~32,80 24,58 28,36|~68,80 76,58 72,36|20,24|80,24"},
    {"tree", "50,6 50,94|50,42 18,12|50,42 82,12|50,68 18,94|50,68 82,94"},
    {"person", "~60,6 56,30 44,62 20,94|~55,36 68,56 80,70"},
    {"mouth", "8,28 20,28 22,70 30,78 70,78 78,70 80,28 92,28"},
    {"eye", "o8,50 32,28 62,26 92,50 62,74 32,72|o50,36 64,50 50,64 36,50"},
    {"ear", "~34,8 66,12 80,36 72,64 54,92|~34,8 30,44 38,74 54,92|44,30 66,34|44,54 64,58"},
    {"hand", "~26,92 42,64 52,42|52,42 36,12|52,42 60,8|52,42 80,20"},
    {"foot", "28,90 78,90|~36,90 32,52 26,14|~38,62 54,40 60,16|~52,90 66,60 86,32"},
    {"field", "12,14 88,14 88,86 12,86 12,14|50,14 50,86|12,50 88,50"},
    {"rain", "6,12 94,12|22,26 22,40|50,26 50,40|78,26 78,40|36,50 36,64|64,50 64,64|22,74 22,88|50,74 50,88|78,74 78,88"},
    {"gate", "8,10 92,10|22,10 22,94|78,10 78,94|22,30 42,30 42,74 22,74|78,30 58,30 58,74 78,74"},
    {"horse", "~64,8 42,10 36,30 38,62 30,94|~64,8 68,20 56,28|o46,16 53,20 46,24 40,20|38,30 16,22|38,44 14,38|38,58 16,54|~40,64 64,60 72,76|~34,84 60,80 64,96"},
    {"ox", "~16,8 22,32 50,38 78,32 84,8|26,52 50,64 74,52|50,38 50,94"},
    {"sheep", "~50,32 42,14 30,6 18,14 22,30 32,32|~50,32 58,14 70,6 82,14 78,30 68,32|26,56 50,74 74,56|50,32 50,94"},
    {"fish", "o50,8 72,30 72,60 50,76 28,60 28,30|36,32 64,58|64,32 36,58|28,44 10,52|72,44 90,52|30,94 50,76 70,94"},
    {"bird", "o28,20 40,10 50,20 40,30|28,20 10,26|~44,30 64,42 74,66 64,86|~34,30 36,58 50,78 64,86|50,46 78,40|54,60 84,58|64,86 88,96|46,72 40,94"},
    {"turtle", "o50,22 74,34 78,58 50,78 22,58 26,34|50,22 50,78|24,48 76,48|50,22 50,6|30,32 12,18|70,32 88,18|28,66 10,82|72,66 90,82|50,78 50,94"},
    {"cart", "10,62 90,62|o16,40 25,62 16,84 7,62|o84,40 93,62 84,84 75,62|38,50 62,50 62,74 38,74 38,50|50,50 50,14|24,16 76,16|24,16 18,28|76,16 82,28"},
    {"boat", "~32,6 24,50 32,94|~68,6 76,50 68,94|32,6 68,6|32,94 68,94|28,30 72,30|26,52 74,52|28,74 72,74"},
    {"knife", "~42,6 42,66 50,84 66,94|~42,6 64,26 68,60 66,94|26,24 56,24"},
    {"bow", "~72,6 50,12 38,32 50,50 38,68 50,88 72,94|72,6 72,94|30,50 46,50"},
    {"arrow", "50,6 50,94|34,24 50,6 66,24|34,94 50,78 66,94|34,56 66,56"},
    {"child", "o50,6 66,18 50,32 34,18|~50,32 52,62 44,94|~12,44 50,50 88,38"},
    {"woman", "~46,6 38,38 52,64 38,94|~16,32 48,46 72,64|~76,30 46,52 24,62|38,94 80,84"},
    {"big", "50,8 50,58|12,42 50,30 88,42|50,58 20,94|50,58 80,94"},
    {"small", "50,14 50,52|28,48 22,80|72,48 78,80"},
    {"up", "~10,70 50,76 90,70|32,40 68,40"},
    {"down", "~10,30 50,24 90,30|32,60 68,60"},
    {"heart", "~30,14 16,50 28,80 50,90 72,80 84,50 70,14|~40,28 42,56 50,68 58,56 60,28"},
    {"grain", "50,22 50,94|~50,22 64,8 80,12 88,30|70,10 66,26|82,18 76,32|50,52 26,42|50,52 74,42|50,74 28,92|50,74 72,92"},
}};

// The points are already placed on the canvas and smoothed, ready to cut. The dot flag tells the
// drawing loop to drill a hole instead of running a blade along a path.
struct GlyphStroke {
    std::vector<Pt> pts;
    bool dot = false;
};

// Cuts the text at the bars and keeps the strokes in written order. Each point becomes origin plus
// point times scale, so "38,50" with origin 14,14 and scale 1 lands on 52,64. A malformed point
// ends its own stroke, keeps the points read before it, and leaves the later strokes alone.
std::vector<GlyphStroke> Parse(std::string_view text, Pt origin, float scale) {
    std::vector<GlyphStroke> out;
    size_t start = 0;
    // The test lets start equal the text's length, so an empty text or a closing bar gives one
    // empty part, which is dropped below. The loop normally leaves through the break once no bar
    // is left.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        std::string_view part = text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start);
        bool smooth = false, loop = false;
        if (!part.empty() && part[0] == '~') smooth = true;
        if (!part.empty() && part[0] == 'o') loop = true;
        if (smooth || loop) part.remove_prefix(1);
        std::vector<Pt> pts;
        // The copy gives strtof a terminating zero. The view has none of its own and runs straight
        // on into the next stroke's text.
        std::string token(part);
        const char* p = token.c_str();
        while (*p) {
            char* end;
            float x = std::strtof(p, &end);
            // When strtof reads no number it leaves end at p, so without this break the loop would
            // stand still for ever.
            if (end == p || *end != ',') break;
            float y = std::strtof(end + 1, &end);
            pts.push_back(origin + Pt{x, y} * scale);
            p = end;
            while (*p == ' ') ++p;
        }
        GlyphStroke s;
        // Counted on the points as written, before any smoothing, so the flag depends on the text
        // alone.
        s.dot = pts.size() == 1;
        s.pts = loop ? Smooth(pts, true, 6) : smooth ? Smooth(pts, false, 6) : pts;
        if (!s.pts.empty()) out.push_back(std::move(s));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

// A bone ground: warm, mottled, with a few hairline cracks.
void BoneGround(Canvas& c, uint32_t seed) {
    // One seed feeds the ground, the mottling and the cracks, so the three vary together from face
    // to face. They are laid in that order, with the cracks on top.
    IvoryGround(c, seed, Hex(0xEFE3C4), Hex(0xD9C69C));
    // The mottling is soft, so it is worked out on a quarter-size grid and spread.
    const int gw = c.Width() / 4 + 2, gh = c.Height() / 4 + 2;
    // The two spare cells keep the ix + 1 and iy + 1 reads below inside the grid. At width 128
    // there are 34 columns, and the last pixel, 127, reads columns 31 and 32.
    std::vector<float> grid(static_cast<size_t>(gw) * gh);
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x) grid[static_cast<size_t>(y) * gw + x] = Fbm(x / 6.5f, y / 6.5f, seed);
    Mask mottle(c.Width(), c.Height());
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            // Position in grid cells: the whole part picks the cell and the fraction blends its
            // four corners. Pixel 10 gives 2.5, halfway between columns 2 and 3.
            float gx = x / 4.0f, gy = y / 4.0f;
            int ix = static_cast<int>(gx), iy = static_cast<int>(gy);
            float tx = gx - ix, ty = gy - iy;
            auto g = [&](int i, int j) { return grid[static_cast<size_t>(j) * gw + i]; };
            float v = (g(ix, iy) * (1 - tx) + g(ix + 1, iy) * tx) * (1 - ty) + (g(ix, iy + 1) * (1 - tx) + g(ix + 1, iy + 1) * tx) * ty;
            // Noise up to 0.48 leaves the bone plain, and above that the stain grows in
            // proportion: 0.73 gives 0.4.
            mottle.Ref(x, y) = std::clamp((v - 0.48f) * 1.6f, 0.0f, 1.0f);
        }
    c.FillMask(mottle, Solid(Hex(0xA8895A)), 0.35f);
    Rng rng(seed);
    for (int k = 0; k < 3; ++k) {
        // A crack is a short random walk of six steps, each 4 to 9 long, so it runs 24 to 54 along
        // its path. The heading is nudged by at most 0.7 radians a step, not drawn afresh, which
        // keeps it a wandering line. Every draw advances the same generator, so adding or
        // reordering one changes all the cracks after it.
        std::vector<Pt> crack{{rng.Range(12, 116), rng.Range(12, 116)}};
        float a = rng.Range(0, 6.28f);
        for (int i = 0; i < 6; ++i) {
            a += rng.Range(-0.7f, 0.7f);
            crack.push_back(crack.back() + Pt{std::cos(a), std::sin(a)} * rng.Range(4, 9));
        }
        c.Fill(TaperedStroke(crack, 0.55f, 0.15f), Hex(0x6E5430), 0.35f);
    }
}

}  // namespace

// The glyph wraps round after 34 faces but the seed does not: face 34 is the sun again, on a
// ground seeded with 942 instead of 500.
void DrawOracleFace(Canvas& c, int face) {
    const uint32_t seed = 500u + static_cast<uint32_t>(face) * 13u;
    BoneGround(c, seed);
    const auto& glyph = kPictographs[static_cast<size_t>(face) % kPictographs.size()];
    // Knife strokes: full in the middle, thinning to the ends where the blade entered and left.
    Mask cut(c.Width(), c.Height());
    // Full width of a cut. The profile below gives half of it, 2.1, at the ends and all 4.2 in the
    // middle, and the square root keeps the stroke broad for most of its length. The constant
    // 3.14159 lies just under pi on purpose of range: the sine stays at or above zero at t = 1,
    // where a value past pi would put a negative number under the root.
    const float w = 4.2f;
    // The origin moves the 0 to 100 grid to 14 to 114, which centres it on a face 128 wide.
    for (const GlyphStroke& s : Parse(glyph.strokes, {14, 14}, 1.0f)) {
        // A single point has no length to run a blade along, so it becomes a circle of radius
        // 5.25.
        if (s.dot) cut.Add(Circle(s.pts[0], w * 1.25f));
        else
            cut.Add(WidthStroke(s.pts, [w](float t) { return w * (0.5f + 0.5f * std::sqrt(std::sin(3.14159f * t))); }, w));
    }
    // The groove: a dark fill, its upper-left wall in shadow and its lower-right wall lit,
    // and a faint bright lip outside where the bone was pressed.
    c.FillMask(cut, Solid(Hex(0x6A2C18)));
    Mask relief = cut.Relief(1.6f);
    // Copied only to get masks of the right size; the loop overwrites every pixel of both.
    Mask inside = relief, lip = relief;
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            float m = cut.At(x, y);
            // The relief is shared out by coverage, with its sign flipped inside because a groove
            // catches light on the side opposite to a raised shape. With relief 0.4 and coverage
            // 0.75, the groove gets -0.3 and the lip 0.1, so an edge pixel blends both.
            inside.Ref(x, y) = -relief.At(x, y) * m;
            lip.Ref(x, y) = relief.At(x, y) * (1 - m);
        }
    c.Light(inside, 0.9f, Hex(0xC7835A), Hex(0x2A0E04));
    c.Light(lip, 0.5f, Hex(0xFFF8E6), Hex(0x7A5E36));
}

}  // namespace lexi::art
