#include "board/MakeCube.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/Difficulty.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

MakeCube::MakeCube() = default;
MakeCube::~MakeCube() = default;

MakeCubeStatics& MakeCube::Statics() { return Shared(engine()).MakeCube; }

void MakeCube::Awake() {
    board = std::make_unique<BoardModel>(Statics(), engine().random());
    OnMessage("Start0", [this](const MessageArg& a) { Start0(ArgInt(a)); });
    OnMessage("SeledObject", [this](const MessageArg& a) { SeledObject(ArgString(a)); });
    OnMessage("SetHint", [this](const MessageArg& a) { SetHint(ArgInt(a)); });
    OnMessage("SetReshuffle", [this](const MessageArg& a) { SetReshuffle(ArgInt(a)); });
}

void MakeCube::Start() { StartUp(); }

void MakeCube::StartUp() {
    // A Start0 that arrives before the engine's start-up step runs it itself; once is enough.
    if (startedUp) return;
    startedUp = true;
    Engine& e = engine();
    CamTarget = e.FindByName(kCamTargetPath);
    MjMastObj = e.FindByName(kBoardRootPath);
    if (!CamTarget) LogLine("MakeCube: no \"CamTarget\" in the scene");
    if (!MjMastObj) LogLine("MakeCube: no \"MjMastObj\" in the scene");
    MakeCubeStatics& st = Statics();
    st.ReadyStartFlag = 0;
    MjMastPathMaxDelay = 0;
    const MenuScriptStatics& menu = Shared(e).MenuScript;
    SelStyle = menu.SelStyle;
    // Unlike the controller, a difficulty without a slot of its own draws as lesson 0.
    const int slot = DifficultyRow(menu.SelDiff, kLessonSlotCount, -1);
    SelLevel = slot >= 0 ? menu.SelLevel[static_cast<size_t>(slot)] : 0;
    FinalDelayTime = -1;
    st.FinalFlag = false;
    st.SeledCount = 0;
    // A board left mid-reshuffle or mid-lock must not act on this one.
    st.RepTime = 0;
    st.BusyTime = 0;
    st.enPairAmounmt = 0;
}

void MakeCube::Update(float dt) {
    MakeCubeStatics& st = Statics();
    PreRemovedCubeProc();
    CheckShakeCube(dt);
    UpdateMastObjSecMoveToPos();
    FollowSelection();

    if (st.ReadyStartFlag == 1 && MjMastPathMaxDelay > 0) {
        MjMastPathMaxDelay -= dt;
        if (MjMastPathMaxDelay <= 0) st.ReadyStartFlag = 2;
    }
    if (FinalDelayTime > 0) {
        FinalDelayTime -= dt;
        if (FinalDelayTime <= 0) st.FinalFlag = true;
    }
    if (ShowHintTime > 0) {
        ShowHintTime -= dt;
        if (ShowHintTime <= 0) DestroyHints();
    }
    if (st.BusyTime >= 0) st.BusyTime -= dt;
    if (st.RepTime > 0) {
        st.RepTime -= dt;
        if (st.RepTime <= 0) RunPendingReshuffle();
    }
    if (MaskCanbeSelectTime > 0) {
        MaskCanbeSelectTime -= dt;
        if (MaskCanbeSelectTime <= 0) RunPendingRecount();
    }
    if (RunTime > 0) RunTime -= dt;
    // These timers change the board on screen when they end: a still screen wakes for them.
    for (float left : {st.RepTime, FinalDelayTime, ShowHintTime, MaskCanbeSelectTime})
        if (left > 0) engine().WakeIn(left);
    StepStartMachine();
}

void MakeCube::FollowSelection() {
    // A letter may still be flying in when play opens: the highlight and the remembered
    // position stay on the selected tile (at rest this changes nothing).
    if (Statics().SeledCount != 1) return;
    const BoardCell& c = board->TouchLoc0();
    GameObject* tile = TileAt(c.x, c.y, c.z);
    GameObject* mask = childCubeMask0.get();
    if (!tile || !mask || !mask->ActiveSelf()) return;
    SeledPos0 = tile->WorldPosition();
    mask->SetWorldPosition(SeledPos0);
}

void MakeCube::RunPendingReshuffle() {
    MakeCubeStatics& st = Statics();
    // Up to 130 reshuffles inside one frame on the cells alone; the tile objects are placed
    // once, after the last round.
    const int pairs = board->ReshufflePending();
    PlaceTilesOnCells();
    if (pairs == 0) {
        // No event may come to ask again; try again a second later while the letter has tiles.
        if (st.CardEveryAmount[static_cast<size_t>(board->ActiveLetter())] > 0) st.RepTime = 1.0f;
    }
}

void MakeCube::RunPendingRecount() {
    MakeCubeStatics& st = Statics();
    if (board->MaskCanbeSelect() == 1) {
        st.BusyTime = 0.5f;
        return;
    }
    if (board->CheckAllEnPair() == 0) {
        if (ShowHintTime > 0.1f) ShowHintTime = 0.1f;
        st.RepTime = 1.5f;
        st.BusyTime = 2;
    }
}

void MakeCube::StepStartMachine() {
    MakeCubeStatics& st = Statics();
    switch (RunStep) {
        case 1000:
            RunTime = 0.1f;
            RunStep = 1001;
            break;
        case 1001:
            if (RunTime > 0) break;
            LogLine("Start 1000");
            RunTime = 0.51f;
            RunStep = 1002;
            break;
        case 1002:
            if (RunTime > 0) break;
            if (GameObject* root = MjMastObj.get()) root->SetActive(true);
            Shared(engine()).PlayScript.PlayAudioIndex = 1;
            st.RepTime = 0.01f;  // the first reshuffle also puts every tile on its play position
            StartMastObjSecMoveToPos();
            RunStep = 1003;
            break;
        case 1003:
            if (st.ReadyStartFlag != 2) break;
            RunTime = 1.5f;
            RunStep = 1004;
            break;
        case 1004:
            if (RunTime > 0) break;
            board->MaskCanbeSelect();
            if (board->CheckAllEnPair() == 0) st.RepTime = 0.3f;
            RunStep = 1005;
            break;
        default: break;  // 0 before Start0; 1005 in play
    }
}

GameObject* MakeCube::TileObject(int slot) const {
    if (slot < 1 || slot >= kTileSlots) return nullptr;
    return childCubeObj[static_cast<size_t>(slot)].get();
}

GameObject* MakeCube::TileAt(int x, int y, int z) const { return TileObject(board->Tile(x, y, z).childCubeObjIdx); }

GameObject* MakeCube::TileNamed(const std::string& name, TileRef* ref) const {
    const std::optional<TileRef> t = board->GetTouchedIndexXY(name);
    if (!t) return nullptr;
    GameObject* tile = TileObject(t->slot);
    if (!tile || tile->Destroyed() || tile->Name() != name) return nullptr;
    if (ref) *ref = *t;
    return tile;
}

}  // namespace lexi
