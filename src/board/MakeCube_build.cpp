// Building the board for a word: Start0, the tiles, the selection highlights and the camera
// target.
#include "board/MakeCube.h"
#include "layout/PathFollower.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

constexpr const char* kTilePrefab = "MjCube/MjCubeBox_Space";
constexpr const char* kHighlightPrefab = "MjCube/MjCubeBox__hint";

}  // namespace

void MakeCube::Start0(int rel) {
    StartUp();
    LogLine("Start0 " + std::to_string(rel));
    ClearPreviousBoard();
    MakeCubeStatics& st = Statics();
    st.FinalFlag = false;
    SelStyle = Shared(engine()).MenuScript.SelStyle;
    InitValue();

    MastString = LayoutWord(Shared(engine()).PlayScript.ExamString);
    MastStringMax = static_cast<int>(MastString.size());
    const int n = MastStringMax;
    if (n >= 1 && n < 3) ApplyLevelDefLoc(3, n);  // short words borrow the 3-letter table
    else InitLevelDefLoc(n);
    InitMastObjSec(n);
    CamTargetToCenter();
    StringToBuffer0(MastString);

    childCubeObjMax = 0;
    for (int s = 0; s < n; ++s) {
        SetLevel0(s, st.CardEveryAmount[static_cast<size_t>(s)], SelLevel);
        CreateCube(s);
    }
    ChangeCubeMaterial(-1, SelStyle);
    CreateMaskCube();
    RunStep = 1000;
    boardBuilt = true;

    if (st.CardDefAmount == 0) {
        // Nothing to play (an empty word, or spaces only): the set must still go on.
        LogLine("Word \"" + Shared(engine()).PlayScript.ExamString + "\" makes no tile: counted as cleared");
        st.enPairAmounmt = 0;
        st.FinalFlag = true;
    }
}

void MakeCube::ClearPreviousBoard() {
    if (!boardBuilt) return;
    // A repeated Start0 builds from scratch: drop the last word's objects and cells.
    Engine& e = engine();
    auto drop = [&e](ObjRef& r) {
        if (GameObject* o = r.get()) e.Destroy(o);
        r = ObjRef();
    };
    for (auto& sec : MjMastObjSec) drop(sec);
    for (auto& p : pathInstances) drop(p);
    pathInstances.clear();
    for (auto& p : PathScripts) p = ObjRef();
    drop(childCubeMask0);
    drop(childCubeMask1);
    drop(childCubeHint0);
    drop(childCubeHint1);
    for (auto& t : childCubeObj) drop(t);
    for (int z = 0; z <= std::min(DefMaxZ, LOCMAXZ - 1); ++z)
        for (int y = 0; y <= std::min(DefMaxY, LOCMAXY - 1); ++y)
            for (int x = 0; x <= std::min(DefMaxX, LOCMAXX - 1); ++x) {
                childCubeObjIdx(x, y, z) = -1;
                childCubeObjMast(x, y, z) = 0;
                childCubeObjType(x, y, z) = 0;
                childCubeObjEnChk(x, y, z) = 0;
                childCubeObjTempB(x, y, z) = 0;
            }
    DefMaxX = DefMaxY = DefMaxZ = 0;
    childCubeObjMax = 0;
    MjMastObjSecMaxX.fill(0);
    SeledMastId = -1;
    SeledName0.clear();
    enPairHitX1 = enPairHitY1 = enPairHitZ1 = enPairHitX2 = enPairHitY2 = enPairHitZ2 = -1;
    ShowHintTime = 0;
    RunStep = 0;
    RunTime = 0;
    FinalDelayTime = -1;
    MaskCanbeSelectTime = 0;
    MjMastPathMaxDelay = 0;
    childPreRemovedCubeIdx.fill(0);
    childPreRemovedCubeTime.fill(0);
    ShakeCubeExist.fill(false);
    quatAng = Quat::Identity();
    if (GameObject* root = MjMastObj.get()) root->SetActive(false);
    MakeCubeStatics& st = Statics();
    st.ReadyStartFlag = 0;
    st.SeledCount = 0;
    st.RepTime = 0;
    st.BusyTime = 0;
}

void MakeCube::InitValue() {
    MakeCubeStatics& st = Statics();
    st.CardDefAmount = 0;
    st.CardAmount = 0;
    childCubeObjLoc.Fill(0);
    for (int i = 0; i < 24; ++i) ColorCardTable[static_cast<size_t>(i)] = i % 12;
    Random& rng = engine().random();
    for (int i = 0; i < 300; ++i) {
        int a = rng.Range(0, 24), b = rng.Range(0, 24);
        std::swap(ColorCardTable[static_cast<size_t>(a)], ColorCardTable[static_cast<size_t>(b)]);
    }
}

void MakeCube::CreateCube(int s) {
    MakeCubeStatics& st = Statics();
    if (s == 0) {
        for (int z = 0; z <= std::min(DefMaxZ, LOCMAXZ - 1); ++z)
            for (int y = 0; y <= std::min(DefMaxY, LOCMAXY - 1); ++y)
                for (int x = 0; x <= std::min(DefMaxX, LOCMAXX - 1); ++x) childCubeObjIdx(x, y, z) = -1;
    }
    if (s < 0 || s >= kLetterSlots) return;
    Engine& e = engine();
    auto prefab = e.resources().Load<Prefab>(kTilePrefab);
    GameObject* section = MjMastObjSec[static_cast<size_t>(s)].get();
    const Quat upright = Quat::Euler(270, 0, 0);
    const int h = MjMastObjSecMaxX[static_cast<size_t>(s)] / 2;
    // The layout counts no more tiles than fit the slots; create exactly those.
    const int quota = st.CardEveryAmount[static_cast<size_t>(s)];
    int k = 0;
    for (int z = 0; z < DefMaxZ; ++z)
        for (int y = 0; y < DefMaxY; ++y)
            for (int x = 0; x < DefMaxX; ++x) {
                const int mark = childCubeObjLoc(x, y, z) - 48;
                if (mark < 0 || mark > 14 || mark != s) continue;
                if (k >= quota || childCubeObjMax >= kTileSlots - 1) return;
                const int slot = childCubeObjMax + 1;
                const int type = TabDefBuf[static_cast<size_t>(k)];
                if (GameObject* tile = e.Instantiate(prefab.get())) {
                    tile->SetName(TileName(slot, x, y, z));
                    if (section) tile->SetParent(section);
                    tile->SetWorldRotation(upright);
                    tile->localPosition = {static_cast<float>(x - h), static_cast<float>(y + 99),
                                           static_cast<float>(z - 3 * s)};
                    childCubeObj[static_cast<size_t>(slot)] = tile;
                }
                childCubeObjIdx(x, y, z) = slot;
                childCubeObjType(x, y, z) = type;
                childCubeObjMast(x, y, z) = s;
                ++k;
                ++childCubeObjMax;
                if (childCubeObjMax >= st.CardDefAmount) return;
            }
}

void MakeCube::CreateMaskCube() {
    Engine& e = engine();
    auto prefab = e.resources().Load<Prefab>(kHighlightPrefab);
    GameObject* root = MjMastObj.get();
    struct {
        ObjRef* ref;
        const char* name;
        Quat rot;
    } masks[] = {{&childCubeMask0, "MJMask0", Quat::Euler(270, 0, 0)}, {&childCubeMask1, "MJMask1", Quat::Identity()}};
    for (auto& m : masks) {
        GameObject* o = e.Instantiate(prefab.get(), {0, -1, 0}, m.rot);
        if (!o) continue;
        o->SetName(m.name);
        if (root) o->SetParent(root, true);
        o->SetActive(false);
        *m.ref = o;
    }
}

void MakeCube::CamTargetToCenter() {
    GameObject* target = CamTarget.get();
    if (!target) return;
    const int n = MastStringMax;
    const int t = std::clamp(MjMastInitTargetIdx, 0, kLetterSlots - 2);
    const int a = t + 1 < n ? t : 0;
    const Vec3 P = MjMastObjSecPos[static_cast<size_t>(a)];
    float X = P.x, Z = P.z;
    if ((n % 2 == 0 && n <= 8) || n == 11 || n == 12)
        X = 0.5f * (MjMastObjSecPos[static_cast<size_t>(a)].x + MjMastObjSecPos[static_cast<size_t>(a + 1)].x);
    if (n >= 9) Z += 0.5f * (MjMastObjSecPos[static_cast<size_t>(n - 1)].z - MjMastObjSecPos[static_cast<size_t>(t)].z);
    target->SetWorldPosition({X, P.y, Z});
}

void MakeCube::ShowMaskCube0(const Vec3& position) {
    GameObject* mask = childCubeMask0.get();
    if (!mask) return;
    if (GameObject* parent = SeledParentObj.get()) mask->localRotation = parent->localRotation;
    mask->SetWorldPosition(position);
    mask->SetActive(true);
}

void MakeCube::HideMaskCube0(int /*i*/) {
    if (GameObject* mask = childCubeMask0.get()) mask->SetActive(false);
}

void MakeCube::HideMaskCube1(int /*i*/) {
    if (GameObject* mask = childCubeMask1.get()) mask->SetActive(false);
}

}  // namespace lexi
