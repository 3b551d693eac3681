#pragma once
// Fonts for the generated art, rasterised with FreeType: Traditional Chinese (sans and serif)
// for tile characters and captions, and the colour emoji of the fruit and plant faces.
// Fonts are found at their Debian paths (through fontconfig otherwise) and opened on first use.
// A missing font logs one line and the caller draws something else.
#include <memory>
#include <string>
#include <string_view>

#include "art/Painter.h"

namespace lexi::art {

enum class Font { Sans, SansBold, SerifBold, Emoji };

bool HasFont(Font f);

// Where a font is: Debian's file when it is there (the same pixels on every machine), else the
// file fontconfig matches under the font's own family; an empty path when neither has it. The
// interface fonts of the hosts are found here too.
struct FontFile {
    std::string path;
    int index = 0;  // face in a collection: 3 is Traditional Chinese
};
FontFile FindFontFile(Font f);

// Coverage of one line of text, cropped to its ink.
struct Ink {
    Mask mask;
    float left = 0, top = 0;  // ink box relative to the pen origin on the baseline (top is up)
    float advance = 0;        // pen travel of the whole line
};
// False when the font is missing or no glyph of the text has ink.
bool RenderLine(Font f, std::string_view utf8, float pixelSize, Ink& out);

enum class Align { Centre, Left };
// Scales the text so its ink fills box (keeping its shape) and adds it to a canvas-sized
// mask. False when nothing could be set.
bool FitTextMask(Mask& mask, Font f, std::string_view utf8, Box box, Align align = Align::Centre);
bool FitText(Canvas& c, Font f, std::string_view utf8, Box box, const Paint& paint, Align align = Align::Centre);
// Sets the text at a fixed size with its ink centred on a point (glyphs of one set then
// keep one size, whatever their shape).
bool CentreTextMask(Mask& mask, Font f, std::string_view utf8, float pixelSize, Pt centre);

// The colour emoji of a code point as a straight-alpha bitmap (136x128), or null.
std::shared_ptr<const Bitmap> Emoji(char32_t codePoint);

// Closes the fonts until they are needed again: once a scene's art is painted, the parts of
// the font files FreeType read and its own tables need not stay in memory.
void ReleaseFonts();

// Tests pretend the machine has no fonts to exercise the drawn fallbacks.
void SetFontsDisabled(bool disabled);

}  // namespace lexi::art
