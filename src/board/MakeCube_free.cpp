// The free-tile rule: a tile can be taken unless both its depth neighbours or both its side
// neighbours hold tiles. Tiles above and below never block.
#include "board/MakeCube.h"

namespace lexi {

bool MakeCube::HoldsTile(int x, int y, int z) const {
    // Outside the grid nothing is held, so a cell at the edge is never read past.
    return CellGrid<int>::Inside(x, y, z) && childCubeObjType(x, y, z) >= 1;
}

int MakeCube::CheckOneCanbeSelect(int x, int y, int z, int /*c*/) const {
    if (HoldsTile(x, y, z - 1) && HoldsTile(x, y, z + 1)) return -2;
    if (HoldsTile(x - 1, y, z) && HoldsTile(x + 1, y, z)) return -1;
    return 0;
}

int MakeCube::MaskCanbeSelect() {
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x) {
                childCubeObjEnChk(x, y, z) = 0;
                childCubeObjTempB(x, y, z) = 0;
            }
    const int s = ActiveLetter();
    int count = 0;
    enChkZBegin = DefMaxZ;
    enChkZEnd = 0;
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 1; y < DefMaxY; ++y)
            for (int x = 1; x < DefMaxX; ++x) {
                // The live-tile test comes first, so only a tile's neighbours are read.
                if (childCubeObjMast(x, y, z) != s || childCubeObjIdx(x, y, z) <= 0) continue;
                if (CheckOneCanbeSelect(x, y, z, 0) != 0) continue;
                childCubeObjEnChk(x, y, z) = 1;
                enChkZBegin = std::min(enChkZBegin, z);
                enChkZEnd = std::max(enChkZEnd, z + 1);
                ++count;
            }
    return count;
}

}  // namespace lexi
