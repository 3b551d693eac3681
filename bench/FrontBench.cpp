// The front end's costs: opening the menu and the level list (340 lesson buttons with their
// captions and stars, built on the list's first frame), a frame of the idle list, and drawing
// the menu pictures on first use.
#include <benchmark/benchmark.h>

#include "art/Art.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "scenes/Game.h"

using namespace lexi;

namespace {

GameOptions Options() {
    GameOptions o;
    o.seed = 1;
    o.firstScene = "Menu";
    return o;
}

// The scene load and the frames until it stands ready.
void OpenScene(benchmark::State& st, const char* scene, int frames) {
    Log::Get().SetEcho(false);
    Game game(Options());
    game.Begin();
    for (auto _ : st) {
        game.engine().LoadSceneNow(scene);
        for (int i = 0; i < frames; ++i) game.Step();
    }
    Log::Get().ClearCaptured();
}

}  // namespace

static void BM_OpenMenu(benchmark::State& st) { OpenScene(st, "Menu", 1); }
BENCHMARK(BM_OpenMenu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_OpenLevelList(benchmark::State& st) { OpenScene(st, "Level", 2); }
BENCHMARK(BM_OpenLevelList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_LevelListIdleFrame(benchmark::State& st) {
    Log::Get().SetEcho(false);
    GameOptions o = Options();
    o.firstScene = "Level";
    Game game(o);
    game.Begin();
    for (int i = 0; i < 3; ++i) game.Step();
    for (auto _ : st) game.Step();
}
BENCHMARK(BM_LevelListIdleFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

static void BM_MenuPicturesFirstUse(benchmark::State& st) {
    Log::Get().SetEcho(false);
    const char* names[] = {"Background", "Logo", "pb_style_mahjong", "pb_style_fruit", "pb_style_gm",
                           "pb_style_plant", "PbEasy", "PbMedium", "PbExam", "PbLife", "PbLeson", "PbRandom",
                           "SelLightStyle", "SelLightDiff", "SelLightFun", "ButtonPrimary", "ButtonSecondary",
                           "ButtonRound", "Panel", "Header", "LessonButton", "Star", "Splash"};
    for (auto _ : st) {
        Resources res;
        RegisterMenuArt(res, std::make_shared<ArtCache>());
        for (const char* n : names) benchmark::DoNotOptimize(res.Load<Sprite>(std::string("Menu/") + n));
    }
}
BENCHMARK(BM_MenuPicturesFirstUse)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
