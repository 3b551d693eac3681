// A tap on a tile: the board decides (switch the active letter, select, shake, match), and
// the scene follows.
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "state/SharedState.h"

namespace lexi {

// Resolves a tile name to its cell and slot, lets board->Tap decide what the tap means, then plays
// out the effects for each outcome. The position is read before Tap runs and reused by the
// highlight and match effects.
void MakeCube::SeledObject(const std::string& name) {
    MakeCubeStatics& st = Statics();
    TileRef ref;
    GameObject* hit = TileNamed(name, &ref);
    if (!hit || st.BusyTime > 0) return;
    // Only the slot its cell currently records as childCubeObjIdx reacts; a tap on another slot of
    // that cell ends here.
    if (board->Tile(ref.cell).childCubeObjIdx != ref.slot) return;
    const Vec3 pos = hit->WorldPosition();

    SeledParentObj = hit->Parent();
    const int s = board->Tile(ref.cell).childCubeObjMast;
    if (GameObject* target = CamTarget.get())
        if (GameObject* sec = s >= 0 && s < kLetterSlots ? MjMastObjSec[static_cast<size_t>(s)].get() : nullptr)
            target->SetWorldPosition(sec->WorldPosition());

    const TapOutcome tap = board->Tap(ref, name);
    switch (tap.kind) {
        case TapKind::Ignore: return;
        case TapKind::SwitchLetter:
            ChangeCubeMaterial(tap.letter, SelStyle);
            if (ShowHintTime > 0.3f) ShowHintTime = 0.01f;
            st.BusyTime = 0.3f;
            HideMaskCube0(0);
            HideMaskCube1(0);
            if (tap.noPair) st.RepTime = 0.01f;
            return;
        case TapKind::Shake: CreateShakeCube(tap.tapped.slot, tap.code); return;
        default: break;
    }
    // A free tile: a hint on show makes way.
    if (ShowHintTime > 0.3f) ShowHintTime = 0.3f;
    if (tap.kind == TapKind::Select) {
        // Kept across taps: when a second tile matches, CreateExp1 plays at this first position.
        SeledPos0 = pos;
        ShowMaskCube0(pos);
        HideMaskCube1(0);
        return;
    }
    if (tap.kind != TapKind::Match) return;
    CreateExp(pos);
    CreateExp1(SeledPos0);
    StartupRemovedCube(tap.selected.slot);
    StartupRemovedCube(tap.tapped.slot);
    HideMaskCube0(0);
    HideMaskCube1(0);
    // With cards left, the mask timer starts only if the matched letter still has a count. With
    // none left, the board locks for 0.5 and the final delay starts.
    if (st.CardAmount != 0) {
        if (st.CardEveryAmount[static_cast<size_t>(tap.letter)] != 0) MaskCanbeSelectTime = 0.01f;
    } else {
        st.enPairAmounmt = 0;
        st.BusyTime = 0.5f;
        FinalDelayTime = 2;
    }
}

}  // namespace lexi
