#include "art/ArtCache.h"

#include "art/Faces.h"
#include "art/Pictures.h"

namespace lexi {

namespace {

// A bitmap whose pixels went to a texture is drawn again for whoever needs its pixels.
bool Usable(const std::shared_ptr<const Bitmap>& b) { return b && !b->PixelsReleased(); }

}  // namespace

std::shared_ptr<const Bitmap> ArtCache::Face(int theme, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceTypeCount) return nullptr;
    const int number = ThemeOf(theme).number;
    auto& slot = faces[{number, faceIndex}];
    if (!Usable(slot)) slot = std::make_shared<const Bitmap>(DrawFaceBitmap(number, faceIndex));
    return slot;
}

Bitmap ArtCache::DrawPicture(const std::string& path) {
    return DrawPictureBitmap(path, [this](int theme, int faceIndex) { return Face(theme, faceIndex); });
}

std::shared_ptr<const Bitmap> ArtCache::Picture(const std::string& path) {
    auto it = pictures.find(path);
    if (it != pictures.end() && Usable(it->second)) return it->second;
    // The splash is the logo: one copy serves both.
    if (path == "Menu/Splash") return pictures[path] = Picture("Menu/Logo");
    Bitmap b = DrawPicture(path);
    if (b.width == 0) return nullptr;
    return pictures[path] = std::make_shared<const Bitmap>(std::move(b));
}

std::shared_ptr<const Bitmap> ArtCache::Plain(int colourIndex) {
    if (colourIndex < 0 || colourIndex >= kLetterColourCount) return nullptr;
    auto& slot = plains[static_cast<size_t>(colourIndex)];
    if (!slot) slot = std::make_shared<const Bitmap>(DrawPlainBitmap(colourIndex));
    return slot;
}

std::shared_ptr<const Bitmap> ArtCache::Body() {
    if (!body) body = std::make_shared<const Bitmap>(DrawBodyBitmap());
    return body;
}

}  // namespace lexi
