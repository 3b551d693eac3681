// The play scene's costs: loading "MainGame" (the scene's objects, the word list read into the
// buffers and the board built by Start0, all in the scene's first frame), and one frame of play
// with the pointer idle. Words come from the shipped lists: the shortest word of the Easy list
// (argument 0) and the longest of the Hard list (argument 1). The host's change watch on the
// same board: a check of a still board, and a step followed by its check.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/Log.h"
#include "play/PlayScript.h"
#include "render/SceneWatch.h"
#include "scenes/Game.h"
#include "state/SharedState.h"
#include "state/WordList.h"

using namespace lexi;

namespace {

// A game whose first scene is the play scene, set to replay record `record` of a list.
std::unique_ptr<Game> PlayOn(int diff, int record) {
    Log::Get().SetEcho(false);
    GameOptions o;
    o.seed = 1;
    o.noAds = true;
    o.firstScene = "MainGame";
    auto g = std::make_unique<Game>(o);
    auto& m = g->State().MenuScript;
    m.SelDiff = diff;
    m.SelFun = 0;
    m.ExamRunIndex = 0;
    m.RestartMode = 1;  // replay the set in ExamSelIndex
    for (int k = 0; k < 3; ++k) m.ExamSelIndex[k] = record;
    return g;
}

// The record of a list whose word is the shortest (longest = false) or the longest.
int RecordOfLength(int diff, bool longest) {
    Engine e;
    e.resources().SetAssetsDir(Game::DefaultAssetsDir());
    Shared(e).MenuScript.SelDiff = diff;
    std::vector<std::string> strsm;
    int n = LoadLevelDataToBuffer(e, strsm);
    auto& words = Shared(e).MenuScript.BufferExamString;
    int best = 0;
    for (int r = 1; r < n; ++r) {
        size_t len = words[r].size(), bestLen = words[best].size();
        if (longest ? len > bestLen : len < bestLen) best = r;
    }
    return best;
}

void BM_PlaySceneLoad(benchmark::State& st) {
    int diff = st.range(0) != 0 ? 2 : 0;
    auto g = PlayOn(diff, RecordOfLength(diff, st.range(0) != 0));
    g->Begin();
    g->Step();
    std::string word = g->State().PlayScript.ExamString;
    for (auto _ : st) {
        g->engine().LoadSceneNow("MainGame");
        g->Step();  // start-up with the word-list load, then state 1000 sends Start0
        benchmark::DoNotOptimize(g->State().MakeCube.CardAmount);
    }
    st.SetLabel(word + ", " + std::to_string(g->State().MakeCube.CardAmount) + " tiles");
}
BENCHMARK(BM_PlaySceneLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A board in steady play (the letters landed, the clock running), or null with the error set.
std::unique_ptr<Game> SteadyBoard(benchmark::State& st) {
    int diff = st.range(0) != 0 ? 2 : 0;
    auto g = PlayOn(diff, RecordOfLength(diff, st.range(0) != 0));
    g->Begin();
    PlayScript* play = nullptr;
    for (int i = 0; i < 2000; ++i) {
        g->Step();
        GameObject* o = g->engine().Find("PlayScript");
        play = o ? o->GetComponent<PlayScript>() : nullptr;
        if (play && play->StartRunFlag) break;
    }
    if (!play || !play->StartRunFlag) {
        st.SkipWithError("the board never became playable");
        return nullptr;
    }
    for (int i = 0; i < 1200; ++i) g->Step();  // 20 s on: the letters have landed, play is steady
    return g;
}

std::string BoardLabel(Game& g) {
    return g.State().PlayScript.ExamString + ", " + std::to_string(g.State().MakeCube.CardAmount) + " tiles";
}

void BM_PlayFrameIdle(benchmark::State& st) {
    auto g = SteadyBoard(st);
    if (!g) return;
    for (auto _ : st) g->Step();
    st.SetLabel(BoardLabel(*g));
}
BENCHMARK(BM_PlayFrameIdle)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// What the host pays after each step to learn whether the screen changed.
void BM_WatchStillBoard(benchmark::State& st) {
    auto g = SteadyBoard(st);
    if (!g) return;
    SceneWatch watch;
    g->Step();
    watch.Check(g->engine());
    for (auto _ : st) benchmark::DoNotOptimize(watch.Check(g->engine()).world);
    st.SetLabel(BoardLabel(*g));
}
BENCHMARK(BM_WatchStillBoard)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

// A step and its check, as the hosts run them: against BM_PlayFrameIdle, the watch's share.
void BM_PlayFrameWatched(benchmark::State& st) {
    auto g = SteadyBoard(st);
    if (!g) return;
    SceneWatch watch;
    for (auto _ : st) {
        g->Step();
        benchmark::DoNotOptimize(watch.Check(g->engine()).world);
    }
    st.SetLabel(BoardLabel(*g));
}
BENCHMARK(BM_PlayFrameWatched)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
