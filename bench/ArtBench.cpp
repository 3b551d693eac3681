// Generated art: drawing each theme's 34 faces, the plain tile looks and the pictures.
#include <benchmark/benchmark.h>

#include "art/ArtCache.h"
#include "art/Faces.h"
#include "art/Pictures.h"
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

// Every picture of the menus, dialogs, test and backgrounds drawn afresh (the faces some of
// them show are drawn once), and what they weigh.
static void BM_DrawAllPictures(benchmark::State& st) {
    Log::Get().SetEcho(false);
    ArtCache art;
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = 0;
        for (const std::string& path : PicturePaths()) bytes += art.DrawPicture(path).rgba.size();
    }
    st.counters["pictures"] = static_cast<double>(PicturePaths().size());
    st.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_DrawAllPictures)->Unit(benchmark::kMillisecond);

// What a first play scene asks for beyond the faces: one background, the dialog, test and
// hint buttons of one language, the marks, the plain looks and the body.
static void BM_FirstPlaySceneArt(benchmark::State& st) {
    Log::Get().SetEcho(false);
    const char* paths[] = {"Main/mainmenu1", "Main/mainmenu2", "Final/pb_hint", "Final/pb_hint1", "Final/Answer/AnswerNo",
                           "Final/done_correct", "Final/done_wrong", "Final/done_next_en", "Final/done_next_en1",
                           "Final/done_again_en", "Final/done_again_en1", "Final/done_home_en", "Final/done_home_en1",
                           "Final/done_submit_en", "Final/done_submit_en1"};
    ArtCache art;
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = 0;
        for (const char* p : paths) bytes += art.DrawPicture(p).rgba.size();
    }
    st.counters["KiB"] = static_cast<double>(bytes + 12 * art.Plain(0)->rgba.size() + art.Body()->rgba.size()) / 1024.0;
}
BENCHMARK(BM_FirstPlaySceneArt)->Unit(benchmark::kMillisecond);

// The menu's pictures drawn afresh (the first opening of the menu pays this, spread over the
// splash's frames).
static void BM_DrawMenuPictures(benchmark::State& st) {
    Log::Get().SetEcho(false);
    ArtCache art;
    size_t bytes = 0;
    for (auto _ : st) {
        bytes = 0;
        for (const std::string& path : PicturePaths())
            if (path.rfind("Menu/", 0) == 0 && path != "Menu/Splash") bytes += art.DrawPicture(path).rgba.size();
    }
    st.counters["KiB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_DrawMenuPictures)->Unit(benchmark::kMillisecond);
