#pragma once
// A board on its own: an engine with the board's art, the three board objects and a MakeCube,
// driven the way the play controller drives it (ExamString, Start0, SeledObject, statics).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/Art.h"
#include "art/BoardPaths.h"
#include "board/BoardModel.h"
#include "board/MakeCube.h"
#include "layout/PathFollower.h"
#include "platform/BezierPath.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "scenes/SceneBuilders.h"
#include "state/SharedState.h"

namespace lexi::test {

constexpr float kDt = 1.0f / 60.0f;

struct Cell {
    int x, y, z;
    bool operator==(const Cell&) const = default;
};

class BoardRig {
public:
    explicit BoardRig(unsigned seed = 1, bool withArt = true) {
        Log::Get().SetEcho(false);
        engine.random().Seed(seed);
        if (withArt) RegisterBoardArt(engine.resources());
        BuildBoardObjects(engine);
        board = engine.Find("Scripts")->GetComponent<MakeCube>();
    }

    SharedState& State() { return Shared(engine); }
    MakeCubeStatics& st() { return Shared(engine).MakeCube; }

    // Intro paths whose flights outlast the intro and the start of play (the shipped shapes in
    // world units: about three seconds a flight), for a board whose letters are still flying
    // when it is played.
    void SlowFlights() {
        for (const std::string& id : BoardPathIds()) {
            auto prefab = std::make_shared<Prefab>();
            prefab->path = "Paths/Path" + id;
            prefab->make = [points = BoardPathPoints(id)](Engine& e) {
                GameObject* root = e.CreateObject("Path");
                root->AddComponent<BezierPath>()->SetPoints(points);
                return root;
            };
            engine.resources().Register<Prefab>(prefab->path, prefab);
        }
    }

    // Builds the word as the play controller does: ExamString, a step for start-up, Start0.
    void Build(const std::string& word, int style = 0, int level = 0) {
        State().PlayScript.ExamString = word;
        State().MenuScript.SelStyle = style;
        State().MenuScript.SelLevel[static_cast<size_t>(State().MenuScript.SelDiff)] = level;
        engine.Step(kDt);
        engine.Find("Scripts")->SendMessage("Start0", level);
    }
    // Steps until the board is in play (state 1005) or the time runs out; false on timeout.
    bool RunUntilPlayable(float maxSeconds = 30) {
        return StepUntil([this] { return board->RunStep == 1005; }, maxSeconds);
    }
    bool StepUntil(const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds / kDt); ++i) {
            if (done()) return true;
            engine.Step(kDt);
        }
        return done();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void Seconds(float s) { Steps(static_cast<int>(s / kDt + 0.5f)); }
    // Waits out the input lock.
    void Settle() { StepUntil([this] { return st().BusyTime <= 0; }, 10); }

    void Tap(const std::string& name) { engine.Find("Scripts")->SendMessage("SeledObject", name); }
    void TapCell(const Cell& c) { Tap(NameAt(c)); }

    std::string NameAt(const Cell& c) const {
        GameObject* t = TileAt(c);
        return t ? t->Name() : std::string();
    }
    GameObject* TileAt(const Cell& c) const { return board->TileAt(c.x, c.y, c.z); }
    const BoardModel& Model() const { return board->Model(); }

    // Live tiles of a letter, in scan order.
    std::vector<Cell> LiveCells(int letter) const {
        const BoardModel& m = Model();
        std::vector<Cell> out;
        for (int z = 0; z < m.DefMaxZ(); ++z)
            for (int y = 0; y < m.DefMaxY(); ++y)
                for (int x = 0; x < m.DefMaxX(); ++x)
                    if (m.Tile(x, y, z).childCubeObjIdx > 0 && m.Tile(x, y, z).childCubeObjMast == letter)
                        out.push_back({x, y, z});
        return out;
    }
    std::vector<Cell> FreeCells(int letter) const {
        std::vector<Cell> out;
        for (const Cell& c : LiveCells(letter))
            if (Model().CheckOneCanbeSelect(c.x, c.y, c.z) == 0) out.push_back(c);
        return out;
    }
    int Type(const Cell& c) const { return Model().Tile(c.x, c.y, c.z).childCubeObjType; }

    // Log lines written since the last call.
    static std::vector<std::string> TakeLog() { return Log::Get().TakeCaptured(); }
    static bool Logged(const std::vector<std::string>& lines, const std::string& start) {
        for (auto& l : lines)
            if (l.rfind(start, 0) == 0) return true;
        return false;
    }

    Engine engine;
    MakeCube* board = nullptr;
};

// Hand-made boards for the rules that look only at the grid: a letter's tiles set straight
// into the cells (no tile objects), inside an extent large enough for any test.
inline void PutTile(BoardModel& b, const Cell& c, int type, int letter = 0, int slot = 1) {
    b.Put({c.x, c.y, c.z}, {slot, letter, type});
}

inline void EmptyGrid(BoardModel& b, int maxX = 20, int maxY = 12, int maxZ = 50) { b.SetExtent(maxX, maxY, maxZ); }

// The board's rules with no engine at all: a model, its statics and its random numbers.
struct ModelRig {
    // A hand-made board starts from an empty grid of 20 x 12 x 50 cells; a word's layout from none.
    explicit ModelRig(unsigned seed = 1, bool emptyGrid = true) : rng(seed) {
        if (emptyGrid) EmptyGrid(model);
    }
    void Put(const Cell& c, int type, int letter = 0, int slot = 1) { PutTile(model, c, type, letter, slot); }
    // The tap of the tile standing in a cell, by its name as the scene would pass it.
    TapOutcome Tap(const Cell& c) {
        const BoardTile& t = model.Tile(c.x, c.y, c.z);
        const TileRef ref{t.childCubeObjIdx, {c.x, c.y, c.z}};
        return model.Tap(ref, BoardModel::TileName(ref));
    }

    MakeCubeStatics st;
    Random rng;
    BoardModel model{st, rng};
};

}  // namespace lexi::test
