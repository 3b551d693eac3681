#pragma once
// The generated pictures the scenes load as sprites: backgrounds per difficulty, dialog and
// test buttons (Chinese captions included) with their pressed versions, the test marks, the
// menu's buttons, highlights and panels, the level list's faces and stars, the logo and the
// splash, the application icon and the effect textures.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace lexi {

// Where a picture that shows tiles takes their faces from (theme number, face index).
using FaceSource = std::function<std::shared_ptr<const Bitmap>(int theme, int faceIndex)>;

// Draws the picture at a sprite path ("Main/mainmenu2", "Final/done_next_zh1", "Menu/Star",
// ...); an empty bitmap for a path that is none of them (ArtCache keeps the drawn ones).
Bitmap DrawPictureBitmap(const std::string& path, const FaceSource& faces);
// The size of the picture at a path; false for a path that is none of them.
bool PictureSize(const std::string& path, int& w, int& h);
// Paints a picture band by band (first row, the band's pixels), top to bottom, the same pixels
// as DrawPictureBitmap, so a big one is never held whole (a small one, or one with faces, is
// one band); false for a path that is none of them.
bool DrawPictureBands(const std::string& path, const FaceSource& faces,
                      const std::function<void(int y, const Bitmap& band)>& take);
// Every path DrawPictureBitmap draws, in a fixed order.
const std::vector<std::string>& PicturePaths();

// The application icon, px pixels square.
Bitmap AppIconBitmap(int px);

}  // namespace lexi
