#include "board/MakeCube.h"

#include <charconv>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/SharedState.h"

namespace lexi {

MakeCube::MakeCube() = default;
MakeCube::~MakeCube() = default;

MakeCubeStatics& MakeCube::Statics() const { return Shared(engine()).MakeCube; }

void MakeCube::Awake() {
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
    CamTarget = e.FindByName("CamTarget");
    MjMastObj = e.FindByName("MjMastObj");
    if (!CamTarget) LogLine("MakeCube: no \"CamTarget\" in the scene");
    if (!MjMastObj) LogLine("MakeCube: no \"MjMastObj\" in the scene");
    MakeCubeStatics& st = Statics();
    st.ReadyStartFlag = 0;
    MjMastPathMaxDelay = 0;
    const MenuScriptStatics& menu = Shared(e).MenuScript;
    SelStyle = menu.SelStyle;
    const int diff = menu.SelDiff;
    SelLevel = diff >= 0 && diff < static_cast<int>(menu.SelLevel.size()) ? menu.SelLevel[static_cast<size_t>(diff)] : 0;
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
    GameObject* tile = TileObject(childCubeObjIdx(TouchLocX0, TouchLocY0, TouchLocZ0));
    GameObject* mask = childCubeMask0.get();
    if (!tile || !mask || !mask->activeSelf()) return;
    SeledPos0 = tile->WorldPosition();
    mask->SetWorldPosition(SeledPos0);
}

void MakeCube::RunPendingReshuffle() {
    MakeCubeStatics& st = Statics();
    // Up to 130 reshuffles inside one frame, each followed by a count of the active letter's
    // pairs. Only the count looks at the rounds' results, so the rounds reshuffle the active
    // letter alone and on the grid alone; the other letters get their reshuffle once, and the
    // tile objects are placed once, after the last round.
    const int active = ActiveLetter();
    CollectCells();
    int rounds = 0, pairs = 0;
    while (rounds < kReshuffleRounds) {
        ++rounds;
        ShuffleLetter(active);
        MaskCanbeSelect();
        pairs = CheckAllEnPair();
        if (pairs > 0) break;
    }
    for (int s = 0; s < std::clamp(MastStringMax, 0, kLetterSlots); ++s)
        if (s != active) ShuffleLetter(s);
    PlaceTilesOnCells();
    reshuffleMostRounds = std::max(reshuffleMostRounds, rounds);
    if (pairs == 0) {
        ++reshuffleGiveUps;
        // No event may come to ask again; try again a second later while the letter has tiles.
        if (st.CardEveryAmount[static_cast<size_t>(ActiveLetter())] > 0) st.RepTime = 1.0f;
    }
}

void MakeCube::RunPendingRecount() {
    MakeCubeStatics& st = Statics();
    if (MaskCanbeSelect() == 1) {
        st.BusyTime = 0.5f;
        return;
    }
    if (CheckAllEnPair() == 0) {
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
            MaskCanbeSelect();
            if (CheckAllEnPair() == 0) st.RepTime = 0.3f;
            RunStep = 1005;
            break;
        default: break;  // 0 before Start0; 1005 in play
    }
}

std::string MakeCube::TileName(int slot, int x, int y, int z) {
    char buf[48] = "MJ:";
    char* p = buf + 3;
    char* end = buf + sizeof buf;
    const int parts[4] = {slot, x, y, z};
    for (int i = 0; i < 4; ++i) {
        if (i > 0) *p++ = ':';
        p = std::to_chars(p, end, parts[i]).ptr;
    }
    return std::string(buf, p);
}

Vec3 MakeCube::PlayPosition(int x, int y, int z, int s) const {
    const int h = s >= 0 && s < kLetterSlots ? MjMastObjSecMaxX[static_cast<size_t>(s)] / 2 : 0;
    return {static_cast<float>(x - h), static_cast<float>(y - 1), static_cast<float>(z - 2 - 3 * s)};
}

GameObject* MakeCube::TileObject(int slot) const {
    if (slot < 1 || slot >= kTileSlots) return nullptr;
    return childCubeObj[static_cast<size_t>(slot)].get();
}

}  // namespace lexi
