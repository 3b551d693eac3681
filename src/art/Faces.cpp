#include "art/Faces.h"

#include <map>
#include <utility>

#include "art/FaceKit.h"
#include "art/Fonts.h"
#include "layout/Themes.h"

namespace lexi {

int FacePictureSize() { return art::kFacePx; }

Bitmap DrawFaceBitmap(int theme, int faceIndex) {
    using namespace art;
    Canvas c(kFacePx, kFacePx);
    const int number = ThemeOf(theme).number;
    switch (number) {
        case 1: DrawFruitFace(c, faceIndex); break;
        case 2: DrawGemFace(c, faceIndex); break;
        case 3: DrawPlantFace(c, faceIndex); break;
        case 4: DrawOracleFace(c, faceIndex); break;
        default: DrawMahjongFace(c, faceIndex); break;
    }
    return c.ToBitmap();
}

namespace {

std::map<std::pair<int, int>, std::shared_ptr<const Bitmap>>& MadeFaces() {
    static std::map<std::pair<int, int>, std::shared_ptr<const Bitmap>> made;
    return made;
}

}  // namespace

std::shared_ptr<const Bitmap> FaceBitmap(int theme, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceTypeCount) return nullptr;
    const int number = ThemeOf(theme).number;
    auto& slot = MadeFaces()[{number, faceIndex}];
    // A face whose pixels went to a texture is painted again for whoever needs its pixels.
    if (!slot || slot->PixelsReleased()) {
        Bitmap b = DrawFaceBitmap(number, faceIndex);
        b.painter = [number, faceIndex] { return DrawFaceBitmap(number, faceIndex).rgba; };
        slot = std::make_shared<const Bitmap>(std::move(b));
    }
    return slot;
}

std::shared_ptr<const Bitmap> FaceOnDemand(int theme, int faceIndex) {
    if (faceIndex < 0 || faceIndex >= kFaceTypeCount) return nullptr;
    const int number = ThemeOf(theme).number;
    static std::map<std::pair<int, int>, std::shared_ptr<const Bitmap>> made;
    auto& slot = made[{number, faceIndex}];
    if (!slot) {
        auto b = std::make_shared<Bitmap>();
        b->width = b->height = FacePictureSize();
        b->painter = [number, faceIndex] { return DrawFaceBitmap(number, faceIndex).rgba; };
        slot = std::move(b);
    }
    return slot;
}

void ReleaseUndrawnFaces() {
    for (auto& [key, b] : MadeFaces())
        if (b && b->painter) std::vector<uint8_t>().swap(b->rgba);
}

}  // namespace lexi
