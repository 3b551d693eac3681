// A tap on a tile: switch the active letter, select a free tile, or match two free tiles of
// the same face.
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Reads a run of decimal digits at s[at]; false unless there are between minDigits and
// maxDigits of them followed by `end` (or the end of the text when end is 0).
bool ReadField(const std::string& s, size_t& at, size_t maxDigits, char end, int& value) {
    size_t digits = 0;
    long long v = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
        if (++digits > maxDigits) return false;
        v = v * 10 + (s[at] - '0');
        ++at;
    }
    if (digits == 0) return false;
    if (end != 0) {
        if (at >= s.size() || s[at] != end) return false;
        ++at;
    } else if (at != s.size()) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

}  // namespace

bool MakeCube::GetTouchedIndexXY(const std::string& name) {
    // Only the exact tile form counts, so whatever name arrives no grid is read out of range.
    if (name.size() < 3 || name.compare(0, 3, "MJ:") != 0) return false;
    size_t at = 3;
    int slot = 0, x = 0, y = 0, z = 0;
    if (!ReadField(name, at, 9, ':', slot) || !ReadField(name, at, 2, ':', x) || !ReadField(name, at, 2, ':', y) ||
        !ReadField(name, at, 2, 0, z))
        return false;
    if (x < 1 || x >= DefMaxX || y < 1 || y >= DefMaxY || z < 0 || z >= DefMaxZ) return false;
    TouchLocXR = x;
    TouchLocYR = y;
    TouchLocZR = z;
    return true;
}

void MakeCube::SeledObject(const std::string& name) {
    Engine& e = engine();
    MakeCubeStatics& st = Statics();
    GameObject* hit = e.FindByName(name);
    if (!hit) return;  // gone since the tap was cast
    const Vec3 pos = hit->WorldPosition();
    if (st.BusyTime > 0) return;
    if (name.empty() || name[0] != 'M') return;
    if (!GetTouchedIndexXY(name)) return;
    const int x = TouchLocXR, y = TouchLocYR, z = TouchLocZR;
    // A name must still be the tile standing in its cell.
    const int tappedSlot = childCubeObjIdx(x, y, z);
    if (tappedSlot < 1 || TileObject(tappedSlot) != hit) return;

    SeledParentObj = hit->parent();
    const int s = childCubeObjMast(x, y, z);
    if (GameObject* target = CamTarget.get())
        if (GameObject* sec = s >= 0 && s < kLetterSlots ? MjMastObjSec[static_cast<size_t>(s)].get() : nullptr)
            target->SetWorldPosition(sec->WorldPosition());

    if (s != SeledMastId) {
        SeledMastId = s;
        ChangeCubeMaterial(s, SelStyle);
        if (ShowHintTime > 0.3f) ShowHintTime = 0.01f;
        st.BusyTime = 0.3f;
        HideMaskCube0(0);
        HideMaskCube1(0);
        st.SeledCount = 0;
        MaskCanbeSelect();
        if (CheckAllEnPair() == 0) st.RepTime = 0.01f;
        return;
    }

    const int code = CheckOneCanbeSelect(x, y, z, 0);
    if (code < 0) {
        CreateShakeCube(tappedSlot, code);
        return;
    }
    if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;

    const bool haveSelection = st.SeledCount == 1 && childCubeObjIdx(TouchLocX0, TouchLocY0, TouchLocZ0) >= 1;
    if (haveSelection) {
        if (name == SeledName0) return;
        TouchLocX1 = x, TouchLocY1 = y, TouchLocZ1 = z;
        const bool sameCell = x == TouchLocX0 && y == TouchLocY0 && z == TouchLocZ0;
        if (!sameCell && childCubeObjType(TouchLocX0, TouchLocY0, TouchLocZ0) == childCubeObjType(x, y, z)) {
            // A match.
            CreateExp(pos);
            CreateExp1(SeledPos0);
            st.CardEveryAmount[static_cast<size_t>(s)] -= 2;
            st.CardAmount -= 2;
            StartupRemovedCube(childCubeObjIdx(TouchLocX0, TouchLocY0, TouchLocZ0));
            StartupRemovedCube(tappedSlot);
            childCubeObjIdx(TouchLocX0, TouchLocY0, TouchLocZ0) = -1;
            childCubeObjType(TouchLocX0, TouchLocY0, TouchLocZ0) = -1;
            childCubeObjIdx(x, y, z) = -1;
            childCubeObjType(x, y, z) = -1;
            // The recorded pair may just have gone: no hint of it.
            enPairHitX1 = enPairHitY1 = enPairHitZ1 = enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
            HideMaskCube0(0);
            HideMaskCube1(0);
            st.SeledCount = 0;
            if (st.CardAmount != 0) {
                if (st.CardEveryAmount[static_cast<size_t>(s)] != 0) MaskCanbeSelectTime = 0.01f;
            } else {
                st.enPairAmounmt = 0;
                st.BusyTime = 0.5f;
                FinalDelayTime = 2;
            }
            return;
        }
    }
    // Select the tapped tile (nothing selected before, or another face).
    TouchLocX0 = x, TouchLocY0 = y, TouchLocZ0 = z;
    SeledName0 = name;
    SeledPos0 = pos;
    st.SeledCount = 1;
    ShowMaskCube0(pos);
    HideMaskCube1(0);
}

}  // namespace lexi
