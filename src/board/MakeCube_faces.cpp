// Tile materials: the active letter shows its faces, every other letter its plain colour.
#include "board/MakeCube.h"
#include "layout/Themes.h"
#include "platform/Engine.h"
#include "platform/Render.h"

namespace lexi {

void MakeCube::CacheMaterials(int style) {
    // Tiles share the materials loaded by path; loading them once per theme keeps the
    // hundreds of look-ups of a reshuffle out of the resource map.
    if (style == cachedStyle) return;
    cachedStyle = style;
    Resources& res = engine().resources();
    for (int l = 0; l < kFaceTypeCount; ++l)
        faceMats[static_cast<size_t>(l)] = res.Load<Material>(FaceMaterialPath(style, l));
    for (int c = 0; c < kLetterColourCount; ++c) plainMats[static_cast<size_t>(c)] = res.Load<Material>(PlainMaterialPath(c));
    bodyMat = res.Load<Material>(std::string(kBodyMaterialPath));
}

void MakeCube::ChangeCubeMaterial(int sid, int style) {
    CacheMaterials(style);
    const BoardModel& b = *board;
    int l = 0;
    for (int z = 0; z < b.DefMaxZ(); ++z)
        for (int y = 0; y < b.DefMaxY(); ++y)
            for (int x = 0; x < b.DefMaxX(); ++x) {
                const BoardTile& cell = b.Tile(x, y, z);
                if (cell.childCubeObjIdx < 1) continue;
                if (int face = FaceIndexOfType(cell.childCubeObjType); face >= 0) l = face;
                const int letter = cell.childCubeObjMast;
                std::shared_ptr<Material> slot0, slot1;
                if (letter == sid) {
                    slot0 = faceMats[static_cast<size_t>(l)];
                    slot1 = bodyMat;
                } else {
                    const int colour = b.ColorCard(letter);
                    slot0 = slot1 = colour >= 0 && colour < kLetterColourCount ? plainMats[static_cast<size_t>(colour)]
                                                                               : nullptr;
                }
                GameObject* tile = TileObject(cell.childCubeObjIdx);
                MeshRenderer* r = tile ? tile->GetComponent<MeshRenderer>() : nullptr;
                if (!r) continue;
                r->SetMaterial(0, std::move(slot0));
                r->SetMaterial(1, std::move(slot1));
            }
}

}  // namespace lexi
