// Pairs of the active letter, the hint that shows one, and the reshuffle that moves tiles
// among the occupied cells of their own letter.
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

constexpr const char* kHintPrefab = "MjCube/MjCubeBox__mask";

}  // namespace

int MakeCube::CheckAllEnPair() {
    enPairHitX1 = enPairHitY1 = enPairHitZ1 = enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
    int count = 0;
    // Only the layers MaskCanbeSelect marked can hold a candidate; the scan order is kept.
    const int z0 = std::max(0, enChkZBegin), z1 = std::min(DefMaxZ, enChkZEnd);
    for (int z = z0; z < z1; ++z)
        for (int y = 1; y < DefMaxY; ++y)
            for (int x = 1; x < DefMaxX; ++x)
                if (childCubeObjIdx(x, y, z) > 0 && childCubeObjEnChk(x, y, z) != 0 && childCubeObjTempB(x, y, z) != 1)
                    count += CheckGropEnPair(x, y, z);
    Statics().enPairAmounmt = count;
    return count;
}

int MakeCube::CheckGropEnPair(int x, int y, int z) {
    const int type = childCubeObjType(x, y, z);
    const int z0 = std::max(0, enChkZBegin), z1 = std::min(DefMaxZ, enChkZEnd);
    for (int cz = z0; cz < z1; ++cz)
        for (int cy = 1; cy < DefMaxY; ++cy)
            for (int cx = 1; cx < DefMaxX; ++cx) {
                if (cx == x && cy == y && cz == z) continue;
                if (childCubeObjTempB(cx, cy, cz) == 1 || childCubeObjEnChk(cx, cy, cz) == 0 ||
                    childCubeObjIdx(cx, cy, cz) <= 0 || childCubeObjType(cx, cy, cz) != type)
                    continue;
                childCubeObjTempB(cx, cy, cz) = 1;
                childCubeObjTempB(x, y, z) = 1;
                enPairObjIdx1 = childCubeObjIdx(cx, cy, cz);
                enPairObjIdx2 = childCubeObjIdx(x, y, z);
                enPairHitX1 = cx, enPairHitY1 = cy, enPairHitZ1 = cz;
                enPairHitX2 = x, enPairHitY2 = y, enPairHitZ2 = z;
                return 1;
            }
    return 0;
}

void MakeCube::DestroyHints() {
    for (ObjRef* h : {&childCubeHint0, &childCubeHint1}) {
        if (GameObject* o = h->get()) engine().Destroy(o);
        *h = ObjRef();
    }
}

void MakeCube::SetHint(int /*i*/) {
    MakeCubeStatics& st = Statics();
    PlayScriptStatics& play = Shared(engine()).PlayScript;
    if (st.BusyTime > 0 || ShowHintTime > 0 || enPairHitX1 < 0 || SeledMastId == -1) return;
    const int left = st.CardEveryAmount[static_cast<size_t>(std::min(SeledMastId, kLetterSlots - 1))];
    LogLine("SetHint " + std::to_string(left));
    if (left <= 0 || play.HintCount <= 0) return;
    --play.HintCount;

    Engine& e = engine();
    const Quat upright = Quat::Euler(270, 0, 0);
    struct {
        int slot;
        ObjRef* hint;
    } marks[] = {{enPairObjIdx1, &childCubeHint0}, {enPairObjIdx2, &childCubeHint1}};
    for (auto& m : marks) {
        if (GameObject* old = m.hint->get()) e.Destroy(old);
        *m.hint = ObjRef();
        quatAng = upright;
        GameObject* tile = TileObject(m.slot);
        if (!tile) continue;
        GameObject* hint = e.Instantiate(e.resources().Load<Prefab>(kHintPrefab).get(), {}, quatAng);
        if (!hint) continue;
        hint->SetParent(tile->parent());
        hint->localRotation = upright;
        hint->localPosition = tile->localPosition;
        *m.hint = hint;
    }
    HideMaskCube0(0);
    HideMaskCube1(0);
    st.SeledCount = 0;
    ShowHintTime = 10.5f;
    st.BusyTime = 0.35f;
    play.PlayAudioIndex = 10;
}

void MakeCube::SetReshuffle(int /*i*/) {
    MakeCubeStatics& st = Statics();
    PlayScriptStatics& play = Shared(engine()).PlayScript;
    if (st.BusyTime > 0 || play.ReshuffleCount <= 0) return;
    --play.ReshuffleCount;
    st.RepTime = 0.5f;
    st.BusyTime = 1.2f;
    HideMaskCube0(0);
    HideMaskCube1(0);
    st.SeledCount = 0;
    DestroyHints();
}

void MakeCube::RandomStartup() {
    CollectCells();
    for (int s = 0; s < std::clamp(MastStringMax, 0, kLetterSlots); ++s) ShuffleLetter(s);
    PlaceTilesOnCells();
}

void MakeCube::CollectCells() {
    const int letters = std::clamp(MastStringMax, 0, kLetterSlots);
    shuffleStart.fill(0);
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x)
                if (childCubeObjIdx(x, y, z) > 0) {
                    const int s = childCubeObjMast(x, y, z);
                    if (s >= 0 && s < letters) ++shuffleStart[static_cast<size_t>(s) + 1];
                }
    for (int s = 0; s < kLetterSlots; ++s) shuffleStart[static_cast<size_t>(s) + 1] += shuffleStart[static_cast<size_t>(s)];
    const size_t total = static_cast<size_t>(shuffleStart[kLetterSlots]);
    shuffleCells.resize(total);
    shuffleSlots.resize(total);
    shuffleTypes.resize(total);
    std::array<int, kLetterSlots> fill{};
    for (int s = 0; s < kLetterSlots; ++s) fill[static_cast<size_t>(s)] = shuffleStart[static_cast<size_t>(s)];
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x)
                if (childCubeObjIdx(x, y, z) > 0) {
                    const int s = childCubeObjMast(x, y, z);
                    if (s < 0 || s >= letters) continue;
                    const size_t i = static_cast<size_t>(fill[static_cast<size_t>(s)]++);
                    shuffleCells[i] = {x, y, z};
                    shuffleSlots[i] = childCubeObjIdx(x, y, z);
                    shuffleTypes[i] = childCubeObjType(x, y, z);
                }
}

void MakeCube::ShuffleLetter(int s) {
    if (s < 0 || s >= kLetterSlots) return;
    const int base = shuffleStart[static_cast<size_t>(s)];
    const int n = shuffleStart[static_cast<size_t>(s) + 1] - base;
    int* slots = shuffleSlots.data() + base;
    int* types = shuffleTypes.data() + base;
    Random& rng = engine().random();
    // 300 swaps of a slot and its face together (an empty letter draws nothing).
    for (int i = 0; i < 300 && n > 0; ++i) {
        const int b = rng.Range(0, n), c = rng.Range(0, n);
        std::swap(slots[b], slots[c]);
        std::swap(types[b], types[c]);
    }
    for (int i = 0; i < n; ++i) {
        const auto& cell = shuffleCells[static_cast<size_t>(base + i)];
        childCubeObjIdx(cell[0], cell[1], cell[2]) = slots[i];
        childCubeObjType(cell[0], cell[1], cell[2]) = types[i];
    }
}

void MakeCube::PlaceTilesOnCells() {
    MakeCubeStatics& st = Statics();
    // Tiles change cells: no shake may carry one off its new place.
    ShakeCubeExist.fill(false);
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x) {
                const int slot = childCubeObjIdx(x, y, z);
                if (slot <= 0) continue;
                GameObject* tile = TileObject(slot);
                if (!tile) continue;
                const int s = childCubeObjMast(x, y, z);
                if (s >= 0 && s < kLetterSlots)
                    if (GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get(); sec && tile->parent() != sec)
                        tile->SetParent(sec);
                tile->localPosition = PlayPosition(x, y, z, s);
                std::string name = TileName(slot, x, y, z);
                if (tile->name() != name) tile->SetName(std::move(name));
            }
    ChangeCubeMaterial(SeledMastId, SelStyle);
    // A selection names the tile in its cell; after the shuffle that is another tile.
    if (st.SeledCount == 1) {
        GameObject* now = TileObject(childCubeObjIdx(TouchLocX0, TouchLocY0, TouchLocZ0));
        if (now) {
            SeledName0 = now->name();
        } else {
            st.SeledCount = 0;
            HideMaskCube0(0);
            HideMaskCube1(0);
        }
    }
}

}  // namespace lexi
