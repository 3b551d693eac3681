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
    if (!Usable(slot)) {
        Bitmap b = DrawFaceBitmap(number, faceIndex);
        b.painter = [number, faceIndex] { return DrawFaceBitmap(number, faceIndex).rgba; };
        slot = std::make_shared<const Bitmap>(std::move(b));
    }
    return slot;
}

std::shared_ptr<const Bitmap> ArtCache::FaceOnDemand(int theme, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceTypeCount) return nullptr;
    const int number = ThemeOf(theme).number;
    auto& slot = faceMaterials[{number, faceIndex}];
    if (!slot) {
        auto b = std::make_shared<Bitmap>();
        b->width = b->height = FacePictureSize();
        b->painter = [number, faceIndex] { return DrawFaceBitmap(number, faceIndex).rgba; };
        slot = std::move(b);
    }
    return slot;
}

bool ArtCache::PaintedOnDemand(const std::string& path) {
    // The play scene's backgrounds (its own gives way to the difficulty's before it is seen)
    // and its dialog, test and hint buttons.
    return path.rfind("Main/", 0) == 0 || path.rfind("Final/", 0) == 0;
}

void ArtCache::ReleaseUndrawn() {
    for (auto* cache : {&faces, &faceMaterials})
        for (auto& [key, b] : *cache)
            if (b && b->painter) std::vector<uint8_t>().swap(b->rgba);
    for (auto& [path, b] : pictures)
        if (b && b->painter) std::vector<uint8_t>().swap(b->rgba);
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
    // Should its pixels be handed back before it is drawn, the texture cache paints it then.
    b.painter = [this, path] { return DrawPicture(path).rgba; };
    return pictures[path] = std::make_shared<const Bitmap>(std::move(b));
}

std::shared_ptr<const Bitmap> ArtCache::PictureOnDemand(const std::string& path) {
    if (auto it = picturesOnDemand.find(path); it != picturesOnDemand.end()) return it->second;
    int w = 0, h = 0;
    if (!PictureSize(path, w, h)) return nullptr;
    auto b = std::make_shared<Bitmap>();
    b->width = w;
    b->height = h;
    b->painter = [this, path] { return DrawPicture(path).rgba; };
    // A big one goes to its texture band by band, with no copy of all of it.
    b->bandPainter = [this, path](const Bitmap::BandSink& sink) {
        DrawPictureBands(path, [this](int theme, int faceIndex) { return Face(theme, faceIndex); },
                         [&](int y, const Bitmap& band) { sink(y, band.height, band.rgba.data()); });
    };
    return picturesOnDemand[path] = b;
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
