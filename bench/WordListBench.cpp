// Loading a word list of about a thousand records, as every play-scene start does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/WordList.h"

using namespace lexi;

// Writes its own list of 1000 four-field records to a temporary assets folder, then times only the
// repeated loads from it; writing and removing the folder stay outside the loop.
static void BM_LoadWordList1000(benchmark::State& st) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "lexi-bench-words";
    fs::create_directories(dir / "LevelTab");
    {
        // The enclosing block matters: the stream's destructor flushes and closes the file there,
        // so the loader cannot meet a list with its tail still buffered.
        std::ofstream out(dir / "LevelTab" / "GameLevelCEDef.txt");
        for (int i = 0; i < 1000; ++i)
            out << "{\"word" << i << "\", \"This is the example sentence for word" << i
                << " in a lesson.\", \"中文詞語\", \"這是一個用來測試讀取速度的中文例句。\"}+\n";
    }
    Log::Get().SetEcho(false);
    Engine engine;
    engine.resources().SetAssetsDir(dir.string());
    std::vector<std::string> strsm;
    for (auto _ : st) {
        int n = LoadLevelDataToBuffer(engine, strsm);
        benchmark::DoNotOptimize(n);
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadWordList1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
