// The "board" member of the driver's state answer: the word, the extent, the selection, the
// recorded pair, every letter's layout and every live tile.
#include "board/MakeCube.h"
#include "headless/Driver.h"
#include "headless/DriverSections.h"
#include "platform/Json.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

void Triple(Json& j, double x, double y, double z) { j.BeginArray().Num(x).Num(y).Num(z).EndArray(); }
// Integer twin of Triple, so that cell coordinates go out through Int and not Num.
void Cell(Json& j, int x, int y, int z) { j.BeginArray().Int(x).Int(y).Int(z).EndArray(); }

void WriteBoard(Game& game, Json& j) {
    GameObject* scripts = game.engine().Find(kBoardPath);
    const MakeCube* cube = scripts ? scripts->GetComponent<MakeCube>() : nullptr;
    // Leaving before the key is opened means a scene without the board object has no "board"
    // member at all, which a client can tell from a board with no tiles.
    if (!cube) return;
    const BoardModel& b = cube->Model();
    const MakeCubeStatics& st = game.State().MakeCube;
    j.Key("board").BeginObject();
    j.Key("word").Str(b.MastString());
    j.Key("extent");
    Cell(j, b.DefMaxX(), b.DefMaxY(), b.DefMaxZ());
    j.Key("SeledMastId").Int(b.SeledMastId());
    j.Key("SeledCount").Int(st.SeledCount);
    j.Key("RunStep").Int(cube->RunStep);
    // The name of the selected tile, so a client can tell a selection from a miss.
    j.Key("selected").Str(st.SeledCount == 1 ? b.SeledName0() : std::string());
    const BoardPair& pair = b.Pair();
    j.Key("pair").BeginObject();
    j.Key("enPairHit1");
    Cell(j, pair.enPairHit1.x, pair.enPairHit1.y, pair.enPairHit1.z);
    j.Key("enPairHit2");
    Cell(j, pair.enPairHit2.x, pair.enPairHit2.y, pair.enPairHit2.z);
    // Both indices read -1 when no pair exists. The two cells above are written either way, so
    // test the indices before using the cells.
    j.Key("enPairObjIdx1").Int(pair.Exists() ? pair.enPairObjIdx1 : -1);
    j.Key("enPairObjIdx2").Int(pair.Exists() ? pair.enPairObjIdx2 : -1);
    j.EndObject();

    j.Key("letters").BeginArray();
    // The word's length and the number of letter slots both bound the loop, so a word longer than
    // kLetterSlots is listed only up to the last slot.
    for (int s = 0; s < b.MastStringMax() && s < BoardModel::kLetterSlots; ++s) {
        const size_t i = static_cast<size_t>(s);
        const BoardLetter& letter = b.Letter(s);
        const Vec3& p = letter.MjMastObjSecPos;
        j.BeginObject();
        j.Key("pos");
        Triple(j, p.x, p.y, p.z);
        j.Key("path").Str(letter.MjMastPathStr);
        j.Key("speed").Num(letter.MjMastPathSpeed);
        j.Key("delay").Num(letter.MjMastPathDelay);
        j.Key("width").Int(letter.MjMastObjSecMaxX);
        // CardEveryAmount lives in the shared statics and has its own length, so it is checked
        // separately; a letter past its end reports 0 tiles.
        j.Key("tiles").Int(i < st.CardEveryAmount.size() ? st.CardEveryAmount[i] : 0);
        j.EndObject();
    }
    j.EndArray();

    j.Key("tiles").BeginArray();
    // Tiles come out with x running fastest and z slowest. In a 2 by 2 by 1 extent the cells are
    // visited as (0,0,0), (1,0,0), (0,1,0), (1,1,0).
    for (int z = 0; z < b.DefMaxZ(); ++z)
        for (int y = 0; y < b.DefMaxY(); ++y)
            for (int x = 0; x < b.DefMaxX(); ++x) {
                const BoardTile& t = b.Tile(x, y, z);
                // An index below 1 marks a cell without a tile. Such cells are skipped, so the
                // array holds fewer entries than the extent has cells whenever there are gaps, and
                // a client must read "cell" instead of counting positions.
                if (t.childCubeObjIdx < 1) continue;
                GameObject* tile = cube->TileObject(t.childCubeObjIdx);
                j.BeginObject();
                // A tile whose object cannot be found keeps its row, with an empty name.
                j.Key("name").Str(tile ? tile->Name() : std::string());
                j.Key("slot").Int(t.childCubeObjIdx);
                j.Key("cell");
                Cell(j, x, y, z);
                j.Key("letter").Int(t.childCubeObjMast);
                j.Key("type").Int(t.childCubeObjType);
                // The check answers 0 for a tile that can be selected, hence the comparison with
                // 0.
                j.Key("free").Bool(b.CheckOneCanbeSelect(x, y, z) == 0);
                j.EndObject();
            }
    j.EndArray();
    j.EndObject();
}

}  // namespace

void AddBoardSection(Driver& driver) { driver.AddStateSection(WriteBoard); }

}  // namespace lexi
