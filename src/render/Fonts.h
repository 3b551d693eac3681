#pragma once
// The interface fonts: Noto Sans CJK TC baked by FreeType into one ImGui atlas that holds
// only the glyphs in use (the word lists, the interface texts seen so far, ASCII). Text below
// kDisplayUnits is drawn from the body font, larger text from the display fonts, all scaled
// from their baked size; the atlas is mipmapped, so scaling down stays clean.
#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

#include "render/Gl.h"

struct ImFont;

namespace lexi {

class FontAtlas {
public:
    enum Tier { Body, Display, DisplayBold, kTiers };

    // Reference units at which the tiers are baked, and where display text begins.
    static constexpr float kBodyUnits = 56, kDisplayUnits = 80, kDisplayBakeUnits = 128;

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Must run before the ImGui context is made (see Fonts.cpp).
    static void InstallAllocator();
    // Maps the font files (the Debian path first, fontconfig when it is missing).
    void Open();
    // Adds what every screen may print (ASCII, Latin-1, common marks) to the body font.
    void WantBase();
    // Marks every character of the text as needed in a tier; new ones make the atlas dirty.
    void Want(Tier tier, std::string_view utf8);
    // Pixels per reference unit of the screen; a change beyond a few percent rebakes.
    void SetScale(float pixelsPerUnit);
    bool Dirty() const { return dirty; }
    // Rebuilds the atlas and its texture; returns the milliseconds it took.
    double Build();
    // Rebuilds the atlas on the CPU only (before there is a GL context); Upload makes the
    // texture later. Pixels are there between the two.
    double Bake();
    void Upload();
    bool UploadPending() const { return uploadPending; }
    const unsigned char* Pixels(int& width, int& height) const;

    ImFont* Font(Tier tier) const { return fonts[tier]; }
    GLuint Texture() const { return texture; }
    size_t TextureBytes() const { return textureBytes; }
    size_t GlyphCount() const;

    static Tier TierFor(float fontUnits, bool bold);

private:
    struct File {
        std::string path;
        int index = 0;
        void* data = nullptr;
        size_t size = 0;
    };
    void MapFile(File& f, bool bold);

    File regular, bold;
    std::bitset<65536> want[kTiers];
    std::bitset<65536> baked[kTiers];
    ImFont* fonts[kTiers] = {};
    float scale = 0, bakedScale = 0;
    bool dirty = true;
    bool uploadPending = false;
    GLuint texture = 0;
    size_t textureBytes = 0;
};

// Reads the character at byte i of UTF-8 text and moves i past it; a bad byte reads as
// itself, as DecodeUtf8 does. Allocation-free: it runs for every visible text of every frame.
inline unsigned DecodeOne(std::string_view s, size_t& i) {
    unsigned c = static_cast<unsigned char>(s[i]);
    int extra = c >= 0xF0 && c < 0xF8 ? 3 : c >= 0xE0 && c < 0xF0 ? 2 : c >= 0xC0 && c < 0xE0 ? 1 : 0;
    if (i + extra >= s.size()) extra = 0;
    unsigned cp = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    for (int k = 1; k <= extra; ++k) {
        unsigned b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return c;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += 1 + extra;
    return cp;
}

template <class Fn>
void ForEachCodepoint(std::string_view s, Fn fn) {
    for (size_t i = 0; i < s.size();) fn(DecodeOne(s, i));
}

}  // namespace lexi
