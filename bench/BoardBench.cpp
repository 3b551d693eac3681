// The board's costly moments: laying out and building a 14-letter word, the worst pending
// reshuffle (all 130 rounds inside one frame), and an ordinary frame of play.
#include <benchmark/benchmark.h>

#include <memory>

#include "art/Art.h"
#include "board/MakeCube.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "scenes/SceneBuilders.h"
#include "state/SharedState.h"

using namespace lexi;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kLongWord = "characteristic";  // 14 letters, 392 tiles

// A bare engine with the board's art and objects and no Game around it. The word enters the shared
// state before the first step; benchmarks that need a built board then call Start0 themselves.
// cube points into engine, so it must not outlive its Board.
struct Board {
    Engine engine;
    MakeCube* cube = nullptr;
    explicit Board(const std::string& word, unsigned seed = 1) {
        Log::Get().SetEcho(false);
        engine.random().Seed(seed);
        RegisterBoardArt(engine.resources());
        BuildBoardObjects(engine);
        cube = engine.Find("Scripts")->GetComponent<MakeCube>();
        Shared(engine).PlayScript.ExamString = word;
        engine.Step(kDt);
    }
    // The step count is truncated: 1/60 as a float is slightly too large, so Play(12) computes
    // 719.9999 and runs 719 steps.
    void Play(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) engine.Step(kDt);
    }
};

// Drives the model directly, without Start0. One model serves all iterations, so each pass begins
// with InitValue, and the tile counts are read from the shared state only after the layout calls.
void BM_LayoutWord14WithFaces(benchmark::State& st) {
    Board b(kLongWord);
    MakeCube& c = *b.cube;
    const std::string word = kLongWord;
    for (auto _ : st) {
        c.Model().InitValue();
        c.Model().SetMastString(word);
        c.Model().InitLevelDefLoc(14);
        c.Model().StringToBuffer0(word);
        const auto& counts = Shared(b.engine).MakeCube.CardEveryAmount;
        for (int s = 0; s < 14; ++s) c.Model().SetLevel0(s, counts[static_cast<size_t>(s)], 0);
        benchmark::DoNotOptimize(c.Model().TabDefBuf().data());
    }
    Log::Get().ClearCaptured();
}
BENCHMARK(BM_LayoutWord14WithFaces)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_Start0Word14(benchmark::State& st) {
    std::unique_ptr<Board> b;
    for (auto _ : st) {
        st.PauseTiming();
        // Frees the old board first, as make_unique alone would build the new one beside it.
        // Teardown and set-up both fall inside the pause, leaving only Start0 timed.
        b.reset();
        b = std::make_unique<Board>(kLongWord);
        st.ResumeTiming();
        b->cube->Start0(0);
        benchmark::DoNotOptimize(b->cube->Model().childCubeObjMax());
    }
    b.reset();
    Log::Get().ClearCaptured();
}
BENCHMARK(BM_Start0Word14)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_WorstPendingReshuffle(benchmark::State& st) {
    Board b(kLongWord);
    b.cube->Start0(0);
    b.Play(12);
    MakeCube& c = *b.cube;
    // Letter 0 gets only distinct faces: no round can find a pair, so all 130 run.
    BoardModel& m = c.Model();
    int type = 100;
    for (int z = 0; z < m.DefMaxZ(); ++z)
        for (int y = 0; y < m.DefMaxY(); ++y)
            for (int x = 0; x < m.DefMaxX(); ++x) {
                BoardTile t = m.Tile(x, y, z);
                if (t.childCubeObjIdx <= 0 || t.childCubeObjMast != 0) continue;
                // Faces run 100, 101, 102 and so on, so no two match. t is a copy, hence the Put
                // that follows.
                t.childCubeObjType = type++;
                m.Put({x, y, z}, t);
            }
    auto& statics = Shared(b.engine).MakeCube;
    const int before = c.Model().reshuffleGiveUps;
    for (auto _ : st) {
        // Set again on each pass, to far less than one step (0.0001 s against about 0.0167 s), so
        // that every Step has a reshuffle to run.
        statics.RepTime = 1e-4f;
        b.engine.Step(kDt);
    }
    // The counter is cumulative, hence the difference: 100 iterations must add exactly 100
    // give-ups, or some step did not time the worst case.
    if (c.Model().reshuffleGiveUps - before != static_cast<int>(st.iterations())) st.SkipWithError("a round found a pair");
    Log::Get().ClearCaptured();
}
BENCHMARK(BM_WorstPendingReshuffle)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The board component's own step in play (no timer running out).
void BM_BoardLoopFrame(benchmark::State& st) {
    Board b(kLongWord);
    b.cube->Start0(0);
    b.Play(12);
    // Calls the component directly, leaving out the rest of the engine's step, which
    // BM_BoardSceneFrame includes.
    for (auto _ : st) b.cube->Update(kDt);
    Log::Get().ClearCaptured();
}
BENCHMARK(BM_BoardLoopFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A whole engine step of the board's objects in play: the board and 14 resting letters.
void BM_BoardSceneFrame(benchmark::State& st) {
    Board b(kLongWord);
    b.cube->Start0(0);
    b.Play(12);
    for (auto _ : st) b.engine.Step(kDt);
    Log::Get().ClearCaptured();
}
BENCHMARK(BM_BoardSceneFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
