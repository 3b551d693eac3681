// The hint that shows the recorded pair, and the reshuffle that moves tiles among the
// occupied cells of their own letter.
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// Shows the player a matching pair and carries a reshuffle over to the scene. SetHint places a
// marker at each tile of the pair the model recorded; SetReshuffle only spends a use and sets
// timers, while RandomStartup has the model shuffle its cells and then moves the objects to match.
// BusyTime is shared by both messages, so either one holds off the other while it is above zero.
constexpr const char* kHintPrefab = "MjCube/MjCubeBox__mask";

}  // namespace

void MakeCube::DestroyHints() {
    for (ObjRef* h : {&childCubeHint0, &childCubeHint1}) {
        if (GameObject* o = h->get()) engine().Destroy(o);
        *h = ObjRef();
    }
}

void MakeCube::SetHint(int /*i*/) {
    MakeCubeStatics& st = Statics();
    PlayScriptStatics& play = Shared(engine()).PlayScript;
    const BoardPair& pair = board->Pair();
    const int active = board->SeledMastId();
    // A refusal here or at the next check costs the player nothing, as HintCount drops only after
    // both.
    if (st.BusyTime > 0 || ShowHintTime > 0 || !pair.Exists() || active == -1) return;
    const int left = st.CardEveryAmount[static_cast<size_t>(std::min(active, kLetterSlots - 1))];
    LogLine("SetHint " + std::to_string(left));
    if (left <= 0 || play.HintCount <= 0) return;
    --play.HintCount;

    Engine& e = engine();
    const Quat upright = Quat::Euler(270, 0, 0);
    struct {
        int slot;
        ObjRef* hint;
    } marks[] = {{pair.enPairObjIdx1, &childCubeHint0}, {pair.enPairObjIdx2, &childCubeHint1}};
    for (auto& m : marks) {
        if (GameObject* old = m.hint->get()) e.Destroy(old);
        *m.hint = ObjRef();
        // CreateExpAt reads this member too, so effects made after a hint take this rotation until
        // ClearPreviousBoard resets it.
        quatAng = upright;
        GameObject* tile = TileObject(m.slot);
        if (!tile) continue;
        GameObject* hint = e.Instantiate(e.resources().Load<Prefab>(kHintPrefab).get(), {}, quatAng);
        if (!hint) continue;
        // The marker hangs beside the tile under the same parent, so it moves with the letter
        // section, and the tile's local position is valid for it as well.
        hint->SetParent(tile->Parent());
        hint->SetLocalRotation(upright);
        hint->SetLocalPosition(tile->LocalPosition());
        *m.hint = hint;
    }
    HideMaskCube0(0);
    HideMaskCube1(0);
    // The highlights have just been hidden, so the selection they showed is dropped with them.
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
    // Longer than RepTime, so both messages are still refused when the 0.5 has run out.
    st.BusyTime = 1.2f;
    HideMaskCube0(0);
    HideMaskCube1(0);
    st.SeledCount = 0;
    // The markers stand at fixed places and would not follow tiles that change cells.
    DestroyHints();
}

void MakeCube::RandomStartup() {
    board->RandomStartup();
    PlaceTilesOnCells();
}

void MakeCube::PlaceTilesOnCells() {
    MakeCubeStatics& st = Statics();
    const BoardModel& b = *board;
    // Tiles change cells: no shake may carry one off its new place.
    ShakeCubeExist.fill(false);
    for (int z = 0; z < b.DefMaxZ(); ++z)
        for (int y = 0; y < b.DefMaxY(); ++y)
            for (int x = 0; x < b.DefMaxX(); ++x) {
                const BoardTile& cell = b.Tile(x, y, z);
                const int slot = cell.childCubeObjIdx;
                if (slot <= 0) continue;
                GameObject* tile = TileObject(slot);
                if (!tile) continue;
                const int s = cell.childCubeObjMast;
                if (s >= 0 && s < kLetterSlots)
                    if (GameObject* sec = MjMastObjSec[static_cast<size_t>(s)].get(); sec && tile->Parent() != sec)
                        tile->SetParent(sec);
                // Set after the parent, because the position is relative to the letter's section.
                tile->SetLocalPosition(b.PlayPosition(x, y, z, s));
                // The name holds the slot and the cell, so a moved tile needs a new one for
                // TileNamed to find it.
                std::string name = BoardModel::TileName(slot, x, y, z);
                if (tile->Name() != name) tile->SetName(std::move(name));
            }
    // Materials are chosen from the cells, so they are applied again once the cells have changed.
    ChangeCubeMaterial(b.SeledMastId(), SelStyle);
    // A selection names the tile in its cell; after the shuffle that is another tile.
    if (st.SeledCount == 1) {
        const BoardCell& c = b.TouchLoc0();
        if (GameObject* now = TileAt(c.x, c.y, c.z)) {
            // The highlight stays where it is, and the selection takes the name of the tile now in
            // that cell.
            board->KeepSelection(now->Name());
        } else {
            st.SeledCount = 0;
            HideMaskCube0(0);
            HideMaskCube1(0);
        }
    }
}

}  // namespace lexi
