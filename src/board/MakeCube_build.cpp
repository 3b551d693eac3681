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

// Turns the word to be played into a board in the scene. Start0 drives the work: it drops the
// previous board, has the BoardModel lay out the word, makes the letter sections, and then deals
// faces and creates tile objects letter by letter. The model decides slots, cells and positions,
// while the code here makes an object for each listed tile and keeps it in childCubeObj under its
// slot. The highlights are made once per board and are then only moved, shown and hidden.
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
    BoardModel& b = *board;
    b.InitValue();

    b.SetMastString(BoardModel::LayoutWord(Shared(engine()).PlayScript.ExamString));
    const int n = b.MastStringMax();
    if (n >= 1 && n < 3) b.ApplyLevelDefLoc(3, n);  // short words borrow the 3-letter table
    else b.InitLevelDefLoc(n);
    // Has to follow the layout step, whose positions and paths it reads from the letters, and
    // precede CreateCube, which parents the tiles to these sections.
    InitMastObjSec(n);
    CamTargetToCenter();
    b.StringToBuffer0(b.MastString());

    for (int s = 0; s < n; ++s) {
        // Faces are dealt before the letter's tiles are made, and letter 0 comes first because its
        // call starts a new face order.
        b.SetLevel0(s, st.CardEveryAmount[static_cast<size_t>(s)], SelLevel);
        CreateCube(s);
    }
    // Letters are numbered from 0, so -1 matches none and the tiles all take the plain-colour
    // branch.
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
    // These refer to the section objects already dropped above, so they are only emptied, not
    // destroyed again.
    for (auto& p : PathScripts) p = ObjRef();
    drop(childCubeMask0);
    drop(childCubeMask1);
    drop(childCubeHint0);
    drop(childCubeHint1);
    // A tile made while its letter had no section has no parent, so dropping the sections alone
    // would not reach it.
    for (auto& t : childCubeObj) drop(t);
    board->Clear();
    // A value left above zero would make SetHint refuse on the new board.
    ShowHintTime = 0;
    RunStep = 0;
    RunTime = 0;
    FinalDelayTime = -1;
    MaskCanbeSelectTime = 0;
    MjMastPathMaxDelay = 0;
    // An entry of 0 or less counts as free in StartupRemovedCube.
    childPreRemovedCubeIdx.fill(0);
    childPreRemovedCubeTime.fill(0);
    // Clearing the flag is enough: CreateShakeCube and step 0 of CheckShakeCube set the other
    // shake fields again.
    ShakeCubeExist.fill(false);
    quatAng = Quat::Identity();
    if (GameObject* root = MjMastObj.get()) root->SetActive(false);
    MakeCubeStatics& st = Statics();
    st.ReadyStartFlag = 0;
    st.SeledCount = 0;
    st.RepTime = 0;
    st.BusyTime = 0;
}

void MakeCube::CreateCube(int s) {
    std::vector<NewTile> tiles = board->CreateCube(s);
    if (s < 0 || s >= kLetterSlots) return;
    Engine& e = engine();
    auto prefab = e.resources().Load<Prefab>(kTilePrefab);
    GameObject* section = MjMastObjSec[static_cast<size_t>(s)].get();
    const Quat upright = Quat::Euler(270, 0, 0);
    for (const NewTile& t : tiles) {
        GameObject* tile = e.Instantiate(prefab.get());
        if (!tile) continue;
        tile->SetName(BoardModel::TileName(t.slot, t.cell.x, t.cell.y, t.cell.z));
        // The parent is set before the local position, which is measured from the section.
        if (section) tile->SetParent(section);
        tile->SetWorldRotation(upright);
        tile->SetLocalPosition(t.localPosition);
        childCubeObj[static_cast<size_t>(t.slot)] = tile;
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
    if (GameObject* target = CamTarget.get()) target->SetWorldPosition(board->CamTargetPosition());
}

void MakeCube::ShowMaskCube0(const Vec3& position) {
    GameObject* mask = childCubeMask0.get();
    if (!mask) return;
    // Without a SeledParentObj the highlight keeps the rotation it had last.
    if (GameObject* parent = SeledParentObj.get()) mask->SetLocalRotation(parent->LocalRotation());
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
