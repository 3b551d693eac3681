#pragma once
// The tile faces of the five themes and the plain tile looks, as pictures for materials.
#include <memory>

#include "platform/Resources.h"

namespace lexi {

// Side of a face picture in pixels.
int FacePictureSize();

// The face picture of a theme number (unlisted numbers are Mahjong) and face index 0..33,
// drawn on first use and shared by every material that shows it; null for other indices.
std::shared_ptr<const Bitmap> FaceBitmap(int theme, int faceIndex);
// The same face painted on demand: its size and a painter, no pixels until the texture cache
// paints it as it is first drawn (a board shows a few of a theme's 34). Shared.
std::shared_ptr<const Bitmap> FaceOnDemand(int theme, int faceIndex);
// Hands back the pixels of the faces no texture has taken yet (a theme's faces are made
// together, a board shows some); whoever draws one later paints it again.
void ReleaseUndrawnFaces();
// Draws a face afresh, bypassing the shared copy.
Bitmap DrawFaceBitmap(int theme, int faceIndex);

// The plain look of letter colour 0..11 (the colour and a faint pattern of its own, so
// letters differ in lightness and texture, not only in hue), and its colour.
std::shared_ptr<const Bitmap> PlainBitmap(int colourIndex);
void PlainColour(int colourIndex, float rgba[4]);
// The ivory body of a tile.
std::shared_ptr<const Bitmap> BodyBitmap();

}  // namespace lexi
