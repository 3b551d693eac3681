/*
 * Turns a theme and face index into a finished picture: the theme's number picks one painter,
 * which draws on a fresh square canvas that is then converted to a bitmap.
 */
#include "art/Faces.h"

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

}  // namespace lexi
