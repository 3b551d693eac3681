// The "board" member of the driver's state answer: the word, the extent, the selection, the
// recorded pair, every letter's layout and every live tile.
#include "board/MakeCube.h"
#include "headless/Driver.h"
#include "platform/Json.h"
#include "scenes/SceneBuilders.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

void Triple(Json& j, double x, double y, double z) { j.BeginArray().Num(x).Num(y).Num(z).EndArray(); }
void Cell(Json& j, int x, int y, int z) { j.BeginArray().Int(x).Int(y).Int(z).EndArray(); }

void WriteBoard(Game& game, Json& j) {
    GameObject* scripts = game.engine().Find("Scripts");
    MakeCube* b = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    if (!b) return;
    const MakeCubeStatics& st = game.state().MakeCube;
    j.Key("board").BeginObject();
    j.Key("word").Str(b->MastString);
    j.Key("extent");
    Cell(j, b->DefMaxX, b->DefMaxY, b->DefMaxZ);
    j.Key("SeledMastId").Int(b->SeledMastId);
    j.Key("SeledCount").Int(st.SeledCount);
    j.Key("RunStep").Int(b->RunStep);
    // The name of the selected tile, so a client can tell a selection from a miss.
    j.Key("selected").Str(st.SeledCount == 1 ? b->SeledName0 : std::string());
    j.Key("pair").BeginObject();
    j.Key("enPairHit1");
    Cell(j, b->enPairHitX1, b->enPairHitY1, b->enPairHitZ1);
    j.Key("enPairHit2");
    Cell(j, b->enPairHitX2, b->enPairHitY2, b->enPairHitZ2);
    j.Key("enPairObjIdx1").Int(b->enPairHitX1 < 0 ? -1 : b->enPairObjIdx1);
    j.Key("enPairObjIdx2").Int(b->enPairHitX1 < 0 ? -1 : b->enPairObjIdx2);
    j.EndObject();

    j.Key("letters").BeginArray();
    for (int s = 0; s < b->MastStringMax && s < MakeCube::kLetterSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        const Vec3& p = b->MjMastObjSecPos[i];
        j.BeginObject();
        j.Key("pos");
        Triple(j, p.x, p.y, p.z);
        j.Key("path").Str(b->MjMastPathStr[i]);
        j.Key("speed").Num(b->MjMastPathSpeed[i]);
        j.Key("delay").Num(b->MjMastPathDelay[i]);
        j.Key("width").Int(b->MjMastObjSecMaxX[i]);
        j.Key("tiles").Int(i < st.CardEveryAmount.size() ? st.CardEveryAmount[i] : 0);
        j.EndObject();
    }
    j.EndArray();

    j.Key("tiles").BeginArray();
    for (int z = 0; z < b->DefMaxZ; ++z)
        for (int y = 0; y < b->DefMaxY; ++y)
            for (int x = 0; x < b->DefMaxX; ++x) {
                const int slot = b->childCubeObjIdx(x, y, z);
                if (slot < 1) continue;
                GameObject* tile = b->TileObject(slot);
                j.BeginObject();
                j.Key("name").Str(tile ? tile->name() : std::string());
                j.Key("slot").Int(slot);
                j.Key("cell");
                Cell(j, x, y, z);
                j.Key("letter").Int(b->childCubeObjMast(x, y, z));
                j.Key("type").Int(b->childCubeObjType(x, y, z));
                j.Key("free").Bool(b->CheckOneCanbeSelect(x, y, z) == 0);
                j.EndObject();
            }
    j.EndArray();
    j.EndObject();
}

}  // namespace

void RegisterBoardStateSection() { Driver::AddStateSection(WriteBoard); }

}  // namespace lexi
