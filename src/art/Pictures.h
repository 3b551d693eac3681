#pragma once
// The generated pictures the scenes load as sprites: backgrounds per difficulty, dialog and
// test buttons (Chinese captions included) with their pressed versions, the test marks, the
// menu's buttons, highlights and panels, the level list's faces and stars, the logo and the
// splash, the application icon and the effect textures.
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"

namespace lexi {

// The picture at a sprite path ("Main/mainmenu2", "Final/done_next_zh1", "Menu/Star", ...),
// drawn on first use and shared; null for a path that is none of them.
std::shared_ptr<const Bitmap> PictureBitmap(const std::string& path);
// Hands back the pixels of the pictures painted ahead that no texture has taken yet (those of
// a scene that was left before showing them); whoever draws one later paints it again.
void ReleaseUndrawnPictures();
// The same picture painted on demand: its size and a painter, no pixels until someone paints
// it (the texture cache, when it is first drawn). Shared; null for an unknown path.
std::shared_ptr<const Bitmap> PictureOnDemand(const std::string& path);
// Draws a picture afresh; an empty bitmap for an unknown path.
Bitmap DrawPictureBitmap(const std::string& path);
// Every path PictureBitmap answers, in a fixed order.
const std::vector<std::string>& PicturePaths();

// The application icon, px pixels square.
Bitmap AppIconBitmap(int px);

}  // namespace lexi
