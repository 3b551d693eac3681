/*
 * Turns text into coverage masks and emoji into RGBA bitmaps by way of FreeType. Each font is
 * resolved to a file and opened on first use by one shared FontLibrary, which remembers failures
 * as well as open faces. All text goes through RenderLine; FitTextMask and CentreTextMask place
 * its ink in a mask, and FitText paints such a mask on a canvas. Emoji reads the colour face
 * directly. Failure comes back as false or null so that callers can draw something else. The open
 * faces and their current size are shared without a lock, so concurrent calls must be kept apart
 * by the caller.
 */
#include "art/Fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#ifdef LEXI_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "platform/Log.h"
#include "platform/Utf8.h"

namespace lexi::art {

namespace {

struct FontSource {
    Font font;
    const char* pattern;  // fontconfig pattern
    const char* family;   // what the match must be called
    const char* path;     // Debian's file when fontconfig is absent
    int index;            // face in a collection: 3 is Traditional Chinese
};

constexpr std::array<FontSource, 4> kSources = {{
    {Font::Sans, "Noto Sans CJK TC:style=Regular", "Noto Sans CJK TC",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 3},
    {Font::SansBold, "Noto Sans CJK TC:style=Bold", "Noto Sans CJK TC",
     "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 3},
    {Font::SerifBold, "Noto Serif CJK TC:style=Bold", "Noto Serif CJK TC",
     "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", 3},
    {Font::Emoji, "Noto Color Emoji", "Noto Color Emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", 0},
}};

// Falls back to the first row for a value not in the table, so the reference is valid for any
// input.
const FontSource& SourceOf(Font f) {
    for (const auto& s : kSources)
        if (s.font == f) return s;
    return kSources[0];
}

#ifdef LEXI_HAVE_FONTCONFIG
// Set once FindFontFile has started fontconfig, so the destructor shuts it down only if it was
// used.
bool usedFontconfig = false;
#endif

// Owns the FreeType library and every open face. In the map, a missing key means the font was
// never tried, and a null value means it was tried and failed.
class FontLibrary {
public:
    static FontLibrary& Get() {
        static FontLibrary lib;
        return lib;
    }
    ~FontLibrary() {
        // Faces go before the library that owns them; once the library is gone their pointers are
        // dead.
        CloseFaces();
        if (library) FT_Done_FreeType(library);
#ifdef LEXI_HAVE_FONTCONFIG
        // Hands back fontconfig's cache at exit, so leak checkers see nothing of ours.
        if (usedFontconfig) FcFini();
#endif
    }

    FT_Face Face(Font f) {
        // Tested before the cache, so disabling fonts hides open faces without closing them, and
        // enabling fonts again brings back the same ones.
        if (disabled) return nullptr;
        auto it = faces.find(f);
        if (it != faces.end()) return it->second;
        FT_Face face = Open(f);
        // Null is stored too, which keeps a missing font from being searched for and logged on
        // every call.
        faces[f] = face;
        return face;
    }

    // Open faces close (and open again on their next use); a font found missing stays known
    // as missing, so it is not looked for and reported again.
    void CloseFaces() {
        for (auto it = faces.begin(); it != faces.end();) {
            if (!it->second) {
                ++it;
                continue;
            }
            FT_Done_Face(it->second);
            // The erased iterator is no longer valid, so the loop goes on from the one that erase
            // returns.
            it = faces.erase(it);
        }
    }

    bool disabled = false;

private:
    FontLibrary() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            LogLine("Art: FreeType did not start; text and emoji are drawn without fonts");
        }
    }

    FT_Face Open(Font f) {
        if (!library) return nullptr;
        const FontFile file = FindFontFile(f);
        FT_Face face = nullptr;
        if (file.path.empty() || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) {
            LogLine(std::string("Art: font \"") + SourceOf(f).family + "\" not found; drawing without it");
            return nullptr;
        }
        // The bitmap size is chosen once, at opening. Emoji relies on it and sets no size itself,
        // and RenderLine refuses this font, so nothing here changes it later.
        if (f == Font::Emoji) {
            // The colour emoji font has one bitmap size (136x128).
            if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
                LogLine("Art: the emoji font has no bitmap size; drawing without it");
                // The caller receives only null, so the face must be closed here or it would stay
                // open until the library ends.
                FT_Done_Face(face);
                return nullptr;
            }
        }
        return face;
    }

    FT_Library library = nullptr;
    std::map<Font, FT_Face> faces;
};

}  // namespace

// Asking opens the font if it is not open yet, so the first call may search the disk and log a
// miss. It answers false while fonts are disabled.
bool HasFont(Font f) { return FontLibrary::Get().Face(f) != nullptr; }

FontFile FindFontFile(Font f) {
    const FontSource& src = SourceOf(f);
    std::error_code ec;
    // The fixed path wins whenever the file exists, and fontconfig is asked only after that. The
    // error code overload reports trouble as "not there" instead of throwing.
    if (std::filesystem::exists(src.path, ec)) return {src.path, src.index};
    FontFile found;
#ifdef LEXI_HAVE_FONTCONFIG
    if (!FcInit()) return found;
    usedFontconfig = true;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(src.pattern));
    // Both substitutions fill in the pattern from the configuration and defaults, and fontconfig
    // expects them before a match.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    // These will point into the match, not to copies, so the path is copied into a string before
    // the match is destroyed.
    FcChar8 *file = nullptr, *family = nullptr;
    // fontconfig always answers with something; only the font's own family will do.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
        std::string(reinterpret_cast<char*>(family)).find(src.family) != std::string::npos) {
        found.path = reinterpret_cast<char*>(file);
        // The table's index is only a starting value; the index reported by the match replaces it,
        // since the file found may be arranged differently.
        found.index = src.index;
        int idx = 0;
        if (FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) found.index = idx;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pat);
#endif
    return found;
}

void SetFontsDisabled(bool disabled) { FontLibrary::Get().disabled = disabled; }

// Masks and bitmaps already made hold their own pixels and stay usable afterwards.
void ReleaseFonts() { FontLibrary::Get().CloseFaces(); }

// Renders one line at a given size into a mask cut tight to its ink. On failure it returns before
// touching out.
bool RenderLine(Font f, std::string_view utf8, float pixelSize, Ink& out) {
    FT_Face face = FontLibrary::Get().Face(f);
    if (!face || f == Font::Emoji || pixelSize < 1) return false;
    // A width of 0 means the same as the height. The size is set on every call because the face is
    // shared and an earlier call may have left another one.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::lround(pixelSize)));
    std::vector<uint32_t> cps = DecodeUtf8(std::string(utf8));
    // Two passes: the ink box first, then the glyphs into a mask of that size.
    struct Placed {
        int x, y, w, h;
        std::vector<uint8_t> cover;
    };
    std::vector<Placed> glyphs;
    int pen = 0;
    // The box starts inside out, so the first glyph's edges replace all four values.
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
    for (uint32_t cp : cps) {
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        // A character the font lacks is skipped before the pen moves, so it leaves no gap.
        if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
        FT_GlyphSlot g = face->glyph;
        const FT_Bitmap& bm = g->bitmap;
        // A space has no bitmap and adds no ink, but it still reaches the pen advance below.
        if (bm.width > 0 && bm.rows > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            // FreeType measures bitmap_top upwards from the baseline, while y grows downwards
            // here, hence the minus: a top of 20 becomes y = -20.
            Placed p{pen + g->bitmap_left, -g->bitmap_top, static_cast<int>(bm.width), static_cast<int>(bm.rows), {}};
            // The coverage is copied because the next load reuses the face's glyph slot. Rows are
            // copied one at a time since the pitch can be larger than the width.
            p.cover.resize(static_cast<size_t>(p.w) * p.h);
            for (int r = 0; r < p.h; ++r)
                std::copy_n(bm.buffer + static_cast<ptrdiff_t>(r) * bm.pitch, p.w, p.cover.begin() + r * p.w);
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x + p.w);
            y1 = std::max(y1, p.y + p.h);
            glyphs.push_back(std::move(p));
        }
        // Advances come in 64ths of a pixel. The shift keeps whole pixels, so 845 moves the pen by
        // 13.
        pen += static_cast<int>(g->advance.x >> 6);
    }
    // A line of nothing but spaces or unknown characters has no ink and counts as a failure.
    if (glyphs.empty()) return false;
    out.mask = Mask(x1 - x0, y1 - y0);
    for (const Placed& p : glyphs)
        for (int r = 0; r < p.h; ++r)
            for (int c = 0; c < p.w; ++c) {
                // Where neighbouring glyphs overlap, the stronger coverage wins, so the overlap
                // does not add up past full.
                float& d = out.mask.Ref(p.x - x0 + c, p.y - y0 + r);
                d = std::max(d, p.cover[static_cast<size_t>(r) * p.w + c] / 255.0f);
            }
    // Left is measured from the pen's start, and top upwards from the baseline, so a caller can
    // line up the ink with other text.
    out.left = static_cast<float>(x0);
    out.top = static_cast<float>(-y0);
    out.advance = static_cast<float>(pen);
    return true;
}

// Lays a rendered line over the mask at (ox, oy), keeping the stronger coverage per pixel.
static void StampInk(Mask& mask, const Ink& ink, int ox, int oy) {
    for (int y = 0; y < ink.mask.Height(); ++y)
        for (int x = 0; x < ink.mask.Width(); ++x) {
            int mx = x + ox, my = y + oy;
            // Ink that falls outside the mask is dropped, so text may hang over an edge.
            if (mx < 0 || my < 0 || mx >= mask.Width() || my >= mask.Height()) continue;
            float& d = mask.Ref(mx, my);
            d = std::max(d, ink.mask.At(x, y));
        }
}

// Renders twice: once at the box height to measure the ink, then at the size that fits. In a 100 x
// 40 box, a probe of 160 x 30 gives a scale of 0.625, so the text is drawn at 25 pixels.
bool FitTextMask(Mask& mask, Font f, std::string_view utf8, Box box, Align align) {
    Ink probe;
    if (!RenderLine(f, utf8, std::max(8.0f, box.H()), probe)) return false;
    float scale = std::min(box.W() / static_cast<float>(probe.mask.Width()),
                           box.H() / static_cast<float>(probe.mask.Height()));
    Ink ink;
    // The inner maximum must repeat the probe's size, since the scale is relative to it. The floor
    // of 4 pixels means a very long line can still come out wider than the box.
    if (!RenderLine(f, utf8, std::max(4.0f, std::max(8.0f, box.H()) * scale), ink)) return false;
    int ox = align == Align::Centre ? static_cast<int>(std::lround(box.Centre().x - ink.mask.Width() * 0.5f))
                                    : static_cast<int>(std::lround(box.x0));
    // Centring goes by the ink, not the baseline, so lines with and without descenders in equal
    // boxes do not share a baseline.
    int oy = static_cast<int>(std::lround(box.Centre().y - ink.mask.Height() * 0.5f));
    StampInk(mask, ink, ox, oy);
    return true;
}

// Uses the size as given, with no fitting; whatever does not fit in the mask is cut off.
bool CentreTextMask(Mask& mask, Font f, std::string_view utf8, float pixelSize, Pt centre) {
    Ink ink;
    if (!RenderLine(f, utf8, pixelSize, ink)) return false;
    const int ox = static_cast<int>(std::lround(centre.x - ink.mask.Width() * 0.5f));
    const int oy = static_cast<int>(std::lround(centre.y - ink.mask.Height() * 0.5f));
    StampInk(mask, ink, ox, oy);
    return true;
}

bool FitText(Canvas& c, Font f, std::string_view utf8, Box box, const Paint& paint, Align align) {
    // A mask the size of the box keeps big canvases cheap.
    const int ox = static_cast<int>(std::floor(box.x0)) - 2, oy = static_cast<int>(std::floor(box.y0)) - 2;
    // The mask starts two pixels or a little more before the box, and the five extra pixels leave
    // a margin on the far side. A box from 10.5 to 50.5 gets a mask of 45 pixels starting at 8.
    Mask m(static_cast<int>(std::ceil(box.W())) + 5, static_cast<int>(std::ceil(box.H())) + 5);
    const float fx = static_cast<float>(ox), fy = static_cast<float>(oy);
    // The box is moved into the mask's own coordinates here, and the offset given to FillMask
    // moves the result back.
    if (!FitTextMask(m, f, utf8, {box.x0 - fx, box.y0 - fy, box.x1 - fx, box.y1 - fy}, align)) return false;
    c.FillMask(m, paint, 1, ox, oy);
    return true;
}

// Each call builds a new bitmap with its own pixels, so the result outlives the glyph slot and the
// face.
std::shared_ptr<const Bitmap> Emoji(char32_t codePoint) {
    FT_Face face = FontLibrary::Get().Face(Font::Emoji);
    if (!face) return nullptr;
    FT_UInt gi = FT_Get_Char_Index(face, codePoint);
    // Without the colour flag FreeType would not hand over the BGRA bitmap that the next check
    // demands.
    if (gi == 0 || FT_Load_Glyph(face, gi, FT_LOAD_COLOR) != 0) return nullptr;
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return nullptr;
    auto out = std::make_shared<Bitmap>();
    out->width = static_cast<int>(bm.width);
    out->height = static_cast<int>(bm.rows);
    out->rgba.resize(static_cast<size_t>(out->width) * out->height * 4);
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x) {
            const uint8_t* s = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch + x * 4;
            uint8_t* d = &out->rgba[(static_cast<size_t>(y) * out->width + x) * 4];
            // Premultiplied BGRA to straight RGBA.
            int a = s[3];
            // Divides the alpha back out, adding half of it to round: value 64 at alpha 128 gives
            // 128. Alpha 0 would divide by zero, so it yields 0, and the cap at 255 stops a value
            // above its alpha from wrapping round in a byte.
            auto un = [a](int v) { return static_cast<uint8_t>(a ? std::min(255, (v * 255 + a / 2) / a) : 0); };
            d[0] = un(s[2]);
            d[1] = un(s[1]);
            d[2] = un(s[0]);
            d[3] = static_cast<uint8_t>(a);
        }
    return out;
}

}  // namespace lexi::art
