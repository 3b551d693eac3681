// Generated art: drawing each theme's 34 faces, the plain tile looks and the pictures.
#include <benchmark/benchmark.h>

#include "art/Faces.h"
#include "platform/Log.h"

using namespace lexi;

// One theme's faces drawn afresh (what the first board of a theme costs at most).
static void BM_DrawThemeFaces(benchmark::State& st) {
    Log::Get().SetEcho(false);
    const int theme = static_cast<int>(st.range(0));
    DrawFaceBitmap(theme, 0);  // fonts opened outside the timing
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = 0;
        for (int i = 0; i < 34; ++i) bytes += DrawFaceBitmap(theme, i).rgba.size();
    }
    st.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_DrawThemeFaces)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
