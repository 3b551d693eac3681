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
    int l = 0;
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x) {
                const int slot = childCubeObjIdx(x, y, z);
                if (slot < 1) continue;
                if (int face = FaceIndexOfType(childCubeObjType(x, y, z)); face >= 0) l = face;
                const int letter = childCubeObjMast(x, y, z);
                std::shared_ptr<Material> slot0, slot1;
                if (letter == sid) {
                    slot0 = faceMats[static_cast<size_t>(l)];
                    slot1 = bodyMat;
                } else {
                    const int colour = letter >= 0 && letter < 31 ? ColorCardTable[static_cast<size_t>(letter)] : 0;
                    slot0 = slot1 = colour >= 0 && colour < kLetterColourCount ? plainMats[static_cast<size_t>(colour)]
                                                                               : nullptr;
                }
                GameObject* tile = TileObject(slot);
                MeshRenderer* r = tile ? tile->GetComponent<MeshRenderer>() : nullptr;
                if (!r) continue;
                r->materials[0] = std::move(slot0);
                r->materials[1] = std::move(slot1);
            }
}

}  // namespace lexi
