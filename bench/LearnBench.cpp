// The learning features' costs: one played set reaching the deck and the history (a durable
// transaction on the settings file, as the game writes it), drawing a review set from a large
// deck, the Review buttons' count, and the progress page's figures for a full list (every lesson
// passed, a deck of 300 words and a year of history).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "learn/LearnStore.h"
#include "learn/Learning.h"
#include "learn/Progress.h"
#include "platform/Calendar.h"
#include "platform/Log.h"
#include "play/Records.h"
#include "scenes/Game.h"

using namespace lexi;
namespace fs = std::filesystem;

namespace {

const int kToday = DayFromDate(2024, 5, 20);

// A game on the settings file in a fresh folder, removed with it.
struct FileGame {
    fs::path dir;
    std::unique_ptr<Game> game;
    FileGame() {
        Log::Get().SetEcho(false);
        dir = fs::temp_directory_path() / ("lexi-learnbench-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        GameOptions o;
        o.noAds = true;
        o.persistentPrefs = true;
        o.dataDir = dir.string();
        o.firstScene = "Menu";
        game = std::make_unique<Game>(o);
    }
    ~FileGame() {
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    LearnStore& Store() { return LearningOf(game->engine())->Store(); }
};

// 300 words in the Easy deck, due over the last 100 days, and a year of history, 3 sets a day.
void FillTables(LearnStore& store) {
    for (int r = 0; r < 300; ++r) {
        SetOutcome o;
        o.answers = {{r * 3, false}};
        store.RecordSet(o, kToday - 1 - r % 100);
    }
    for (int day = 0; day < 365; ++day)
        for (int k = 0; k < 3; ++k) store.RecordSet(SetOutcome{}, kToday - day);
}

void BM_LearnRecordSet(benchmark::State& st) {
    FileGame g;
    int n = 0;
    for (auto _ : st) {
        SetOutcome o;
        o.kind = SetKind::Lesson;
        o.lesson = n % 334;
        o.answers = {{(3 * n) % 1002, false}, {(3 * n + 1) % 1002, true}, {(3 * n + 2) % 1002, true}};
        benchmark::DoNotOptimize(g.Store().RecordSet(o, kToday));
        ++n;
    }
}
BENCHMARK(BM_LearnRecordSet)->Unit(benchmark::kMillisecond);

void BM_LearnDrawReviewSet(benchmark::State& st) {
    FileGame g;
    FillTables(g.Store());
    Engine& e = g.game->engine();
    e.Service<Calendar>()->SetToday(kToday);
    Learning& l = *LearningOf(e);
    for (auto _ : st) {
        benchmark::DoNotOptimize(l.ArmReviewSet(e, -1, "Menu"));
        l.EndReview(e);
    }
}
BENCHMARK(BM_LearnDrawReviewSet)->Unit(benchmark::kMicrosecond);

void BM_LearnDueCount(benchmark::State& st) {
    FileGame g;
    FillTables(g.Store());
    for (auto _ : st) benchmark::DoNotOptimize(g.Store().DueCount(kToday));
}
BENCHMARK(BM_LearnDueCount)->Unit(benchmark::kMicrosecond);

void BM_LearnProgressOfAFullList(benchmark::State& st) {
    FileGame g;
    FillTables(g.Store());
    Engine& e = g.game->engine();
    for (int n = 0; n < 334; ++n) {
        e.prefs().SetInt(RecordCountKey(0, n), 2);
        e.prefs().SetFloat(RecordTimeKey(0, n), 30.0f + n % 97);
    }
    for (auto _ : st) benchmark::DoNotOptimize(ReadListProgress(e, g.Store(), 0, kToday));
}
BENCHMARK(BM_LearnProgressOfAFullList)->Unit(benchmark::kMillisecond);

}  // namespace
