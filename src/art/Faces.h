#pragma once
// The tile faces of the five themes and the plain tile looks, as pictures for materials.
#include <memory>

#include "platform/Resources.h"

namespace lexi {

// Side of a face picture in pixels.
int FacePictureSize();

// Draws the face picture of a theme number (unlisted numbers are Mahjong) and face index
// 0..33 (ArtCache keeps the drawn ones).
Bitmap DrawFaceBitmap(int theme, int faceIndex);

// Draws the plain look of letter colour 0..11 (the colour and a faint pattern of its own, so
// letters differ in lightness and texture, not only in hue); its colour.
Bitmap DrawPlainBitmap(int colourIndex);
void PlainColour(int colourIndex, float rgba[4]);
// Draws the ivory body of a tile.
Bitmap DrawBodyBitmap();

}  // namespace lexi
