/*
 * Turns face types, theme numbers and colour indexes into table positions and material paths,
 * using the tables in the header.
 */
#include "layout/Themes.h"

namespace lexi {

int FaceIndexOfType(int type) {
    // Stops before the closing 0, so type 0 gives -1.
    for (int l = 0; l < kFaceTypeCount; ++l)
        if (TabDefInit[static_cast<size_t>(l)] == type) return l;
    return -1;
}

const ThemeInfo& ThemeOf(int style) {
    for (const ThemeInfo& t : kThemes)
        if (t.number == style) return t;
    return kThemes[0];
}

std::string FaceMaterialPath(int style, int faceIndex) {
    const ThemeInfo& t = ThemeOf(style);
    // The limit is the theme's own table: index 40 has a path in Gem but not in Mahjong.
    if (faceIndex < 0 || faceIndex >= static_cast<int>(t.mats.size())) return {};
    return std::string(t.folder) + std::string(t.mats[static_cast<size_t>(faceIndex)]);
}

std::string PlainMaterialPath(int colourIndex) {
    return std::string(kPlainMaterialPrefix) + std::to_string(colourIndex);
}

}  // namespace lexi
