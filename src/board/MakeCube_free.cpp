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
    // Runs up to 130 times in a frame: rows and bounds are taken once, so writes to the
    // flag grids need not reload them.
    const int maxX = DefMaxX, maxY = DefMaxY, maxZ = DefMaxZ;
    for (int z = 0; z < maxZ; ++z)
        for (int y = 0; y < maxY; ++y) {
            std::fill_n(childCubeObjEnChk.Row(y, z), maxX, std::int8_t{0});
            std::fill_n(childCubeObjTempB.Row(y, z), maxX, std::int8_t{0});
        }
    const int s = ActiveLetter();
    int count = 0;
    int zBegin = maxZ, zEnd = 0;
    for (int z = 0; z < maxZ; ++z)
        for (int y = 1; y < maxY; ++y) {
            const int* mast = childCubeObjMast.Row(y, z);
            const int* idx = childCubeObjIdx.Row(y, z);
            std::int8_t* mark = childCubeObjEnChk.Row(y, z);
            for (int x = 1; x < maxX; ++x) {
                // The live-tile test comes first, so only a tile's neighbours are read.
                if (mast[x] != s || idx[x] <= 0) continue;
                if (CheckOneCanbeSelect(x, y, z, 0) != 0) continue;
                mark[x] = 1;
                zBegin = std::min(zBegin, z);
                zEnd = std::max(zEnd, z + 1);
                ++count;
            }
        }
    enChkZBegin = zBegin;
    enChkZEnd = zEnd;
    return count;
}

}  // namespace lexi
