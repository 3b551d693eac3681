// Any bytes as the names of tapped objects, against a board in play. The first byte picks the
// word, every further line is one name sent to the board as "SeledObject", the way a tap cast
// through the camera arrives. Checked for each name:
//  - the cell reader accepts exactly MJ:<slot>:<x>:<y>:<z> (slot of 1 to 9 digits, x, y, z of one
//    or two) with the cell inside the board's extent, and reads that cell;
//  - a name it refuses changes nothing on the board, not even the camera target;
//  - after a tap the board still agrees with itself: counts, selection, and every live cell's
//    tile carries that cell's name.
// A name that was refused leaves the board as built, so the board is rebuilt (same word, same
// seed) only after an input that changed it, and every input starts from the same board.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "art/Art.h"
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/SceneBuilders.h"
#include "state/SharedState.h"

using namespace lexi;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr size_t kMaxTaps = 24;

// A short word, a middling one, the longest layout and one that borrows the 3-letter table.
constexpr std::array<const char*, 4> kWords = {"cat", "window", "understandings", "ox"};

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// The tile-name form, read independently of the board's reader.
struct ParsedName {
    bool wellFormed = false;
    int x = 0, y = 0, z = 0;
};

ParsedName ParseTileName(const std::string& s) {
    ParsedName p;
    if (s.rfind("MJ:", 0) != 0) return p;
    std::vector<std::string> fields;
    std::string cur;
    for (size_t i = 3; i < s.size(); ++i) {
        if (s[i] == ':') {
            fields.push_back(cur);
            cur.clear();
        } else {
            cur += s[i];
        }
    }
    fields.push_back(cur);
    if (fields.size() != 4) return p;
    const size_t maxLen[4] = {9, 2, 2, 2};
    int values[4] = {};
    for (size_t f = 0; f < 4; ++f) {
        if (fields[f].empty() || fields[f].size() > maxLen[f]) return p;
        for (char c : fields[f]) {
            if (c < '0' || c > '9') return p;
            values[f] = values[f] * 10 + (c - '0');
        }
    }
    p.wellFormed = true;
    p.x = values[1];
    p.y = values[2];
    p.z = values[3];
    return p;
}

// A well-formed name whose cell lies inside the board's extent (x and y from 1, z from 0).
bool NamesACell(const ParsedName& p, const MakeCube& b) {
    const BoardModel& m = b.Model();
    return p.wellFormed && p.x >= 1 && p.x < m.DefMaxX() && p.y >= 1 && p.y < m.DefMaxY() && p.z < m.DefMaxZ();
}

// Everything a refused name must leave as it was.
struct BoardSnapshot {
    int SeledMastId, SeledCount, CardAmount, enPairAmounmt;
    float BusyTime, RepTime, ShowHintTime, MaskCanbeSelectTime;
    BoardCell TouchLoc0;
    std::string SeledName0;
    GameObject* SeledParentObj;
    Vec3 camTarget;
    bool mask0Shown;
    std::array<bool, MakeCube::kShakeSlots> shakes;

    bool operator==(const BoardSnapshot&) const = default;
};

struct Rig {
    Engine engine;
    MakeCube* board = nullptr;
    int word = -1;
    bool dirty = true;

    Rig() {
        Log::Get().SetEcho(false);
        RegisterBoardArt(engine.resources());
        BuildBoardObjects(engine);
        board = engine.Find("Scripts")->GetComponent<MakeCube>();
    }

    MakeCubeStatics& st() { return Shared(engine).MakeCube; }

    void Build(int w) {
        engine.random().Seed(1);
        Shared(engine).PlayScript.ExamString = kWords[static_cast<size_t>(w)];
        engine.Step(kDt);
        engine.Find("Scripts")->SendMessage("Start0", 0);
        for (int i = 0; i < 1200 && (board->RunStep != 1005 || st().RepTime > 0 || st().BusyTime > 0); ++i)
            engine.Step(kDt);
        Check(board->RunStep == 1005);
        word = w;
        dirty = false;
    }

    BoardSnapshot Snapshot() {
        const MakeCube& b = *board;
        GameObject* target = b.CamTarget.get();
        GameObject* mask = b.childCubeMask0.get();
        return {b.Model().SeledMastId(), st().SeledCount, st().CardAmount, st().enPairAmounmt, st().BusyTime, st().RepTime,
                b.ShowHintTime, b.MaskCanbeSelectTime, b.Model().TouchLoc0(), b.Model().SeledName0(), b.SeledParentObj.get(),
                target ? target->WorldPosition() : Vec3{}, mask && mask->ActiveSelf(), b.ShakeCubeExist};
    }

    // The cell reader on its own: accepts exactly the well-formed names inside the extent, with
    // the cell it read.
    void CheckReader(const std::string& name) {
        const ParsedName p = ParseTileName(name);
        const std::optional<TileRef> read = board->Model().GetTouchedIndexXY(name);
        Check(read.has_value() == NamesACell(p, *board));
        if (read) Check(read->cell == (BoardCell{p.x, p.y, p.z}));
    }

    // The board agrees with itself after a tap.
    void CheckConsistent() {
        const MakeCube& b = *board;
        Check(st().SeledCount == 0 || st().SeledCount == 1);
        Check(st().CardAmount >= 0);
        // Entries past the word's letters keep an earlier word's counts (nothing reads them).
        int sum = 0;
        for (int letter = 0; letter < std::min(b.Model().MastStringMax(), MakeCube::kLetterSlots); ++letter) {
            const int c = st().CardEveryAmount[static_cast<size_t>(letter)];
            Check(c >= 0);
            sum += c;
        }
        Check(sum == st().CardAmount);
        int live = 0;
        for (int z = 0; z < b.Model().DefMaxZ(); ++z)
            for (int y = 0; y < b.Model().DefMaxY(); ++y)
                for (int x = 0; x < b.Model().DefMaxX(); ++x) {
                    const int slot = b.Model().Tile(x, y, z).childCubeObjIdx;
                    if (slot < 1) continue;
                    ++live;
                    const GameObject* tile = b.TileObject(slot);
                    Check(tile != nullptr);
                    Check(tile->Name() == BoardModel::TileName(slot, x, y, z));
                }
        Check(live == st().CardAmount);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Rig rig;
    if (size == 0) return 0;
    const int word = data[0] % static_cast<int>(kWords.size());
    if (rig.dirty || rig.word != word) rig.Build(word);

    std::vector<std::string> names(1);
    for (size_t i = 1; i < size && names.size() <= kMaxTaps; ++i) {
        if (data[i] == '\n') names.emplace_back();
        else names.back() += static_cast<char>(data[i]);
    }
    if (names.size() > kMaxTaps) names.pop_back();

    for (const std::string& name : names) {
        rig.CheckReader(name);
        // Taps come as fast as the board's input lock allows.
        rig.st().BusyTime = 0;
        const BoardSnapshot before = rig.Snapshot();
        const bool namesACell = NamesACell(ParseTileName(name), *rig.board);
        rig.engine.Find("Scripts")->SendMessage("SeledObject", name);
        if (!namesACell) {
            Check(rig.Snapshot() == before);
            continue;
        }
        rig.dirty = true;
        rig.CheckConsistent();
        // Let the timers a tap arms (recount, reshuffle, removal) run, then look again.
        for (int i = 0; i < 3; ++i) rig.engine.Step(kDt);
        rig.CheckConsistent();
    }
    Log::Get().ClearCaptured();
    return 0;
}
