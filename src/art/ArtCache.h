#pragma once
// What the generated art of one game has drawn: the tile faces of each theme, the pictures,
// the plain letter looks and the tile body. Each is drawn on first use and then shared by
// every material and sprite that shows it; one whose pixels went to a texture is drawn again
// for whoever asks for its pixels. The factories a game registers with its resources own the
// cache, so it lives and goes with that game's resources.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "layout/Themes.h"
#include "platform/Resources.h"

namespace lexi {

class ArtCache {
public:
    // The face of a theme number (unlisted numbers are Mahjong) and face index 0..33; null
    // for other indices.
    std::shared_ptr<const Bitmap> Face(int theme, int faceIndex);
    // The same face for a tile's material: its size and a painter, no pixels until the texture
    // cache paints it as it is first drawn (a board shows a few of a theme's 34).
    std::shared_ptr<const Bitmap> FaceOnDemand(int theme, int faceIndex);
    // The picture at a sprite path ("Main/mainmenu2", "Final/done_next_zh1", "Menu/Star",
    // ...); null for a path that is none of them.
    std::shared_ptr<const Bitmap> Picture(const std::string& path);
    // The same picture without pixels, with a painter: the texture cache paints it when it is
    // first drawn. The sprites of pictures a scene may never show, or shows for a moment, have
    // these (PaintedOnDemand); the others (the menus') are painted ahead, behind the splash.
    std::shared_ptr<const Bitmap> PictureOnDemand(const std::string& path);
    static bool PaintedOnDemand(const std::string& path);
    // Hands back the pixels no texture has taken yet (the pictures of a scene left before it
    // showed them, the faces painted for other pictures); whoever draws one paints it again.
    void ReleaseUndrawn();
    // Draws a picture afresh, with the faces of this cache; an empty bitmap for an unknown path.
    Bitmap DrawPicture(const std::string& path);
    // The plain look of letter colour 0..11, null for others; the ivory body of a tile.
    std::shared_ptr<const Bitmap> Plain(int colourIndex);
    std::shared_ptr<const Bitmap> Body();

private:
    std::map<std::pair<int, int>, std::shared_ptr<const Bitmap>> faces, faceMaterials;
    std::map<std::string, std::shared_ptr<const Bitmap>> pictures, picturesOnDemand;
    std::array<std::shared_ptr<const Bitmap>, kLetterColourCount> plains;
    std::shared_ptr<const Bitmap> body;
};

}  // namespace lexi
