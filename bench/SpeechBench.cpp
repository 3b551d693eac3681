// Pronunciation's costs. The latency is the one a player hears: from the step that takes the
// release of a tap on the word line to the first sample handed to the mixer, with the word
// prepared (a cache hit) and with nothing kept (every utterance a miss, synthesised on the
// worker), through the real play scene and espeak-ng. Then a miss on the longest example, and
// the cache's memory for a set's three words and three examples.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "platform/Log.h"
#include "platform/Ui.h"
#include "platform/SynthSpeech.h"
#include "scenes/Game.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"
#include "state/WordList.h"

using namespace lexi;

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the first clip arrives; resamples it to 48 kHz as the desktop mixer does, since
// that is part of the path.
class TimingMixer : public AudioOut {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlaySpeech(const AudioClip& clip, float volume) override {
        std::vector<float> out(clip.samples.size() * 48000 / std::max(1, clip.sampleRate) + 1);
        double step = static_cast<double>(clip.sampleRate) / 48000;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = clip.samples[std::min(clip.samples.size() - 1, static_cast<size_t>(i * step))] * volume;
        benchmark::DoNotOptimize(out.data());
        std::lock_guard<std::mutex> hold(m);
        arrived = Clock::now();
        got = true;
        cv.notify_all();
    }
    void Arm() {
        std::lock_guard<std::mutex> hold(m);
        got = false;
    }
    Clock::time_point Wait() {
        std::unique_lock<std::mutex> hold(m);
        cv.wait(hold, [this] { return got; });
        return arrived;
    }

private:
    std::mutex m;
    std::condition_variable cv;
    bool got = false;
    Clock::time_point arrived;
};

void BM_SpeechTapToMixer(benchmark::State& st) {
    const bool miss = st.range(0) != 0;
    Log::Get().SetEcho(false);
    GameOptions o;
    o.seed = 1;
    o.noAds = true;
    o.firstScene = "MainGame";
    Game g(o);
    TimingMixer mixer;
    auto speech = std::make_shared<SynthSpeech>(MakeEspeakSynth(), miss ? 0 : SynthSpeech::kDefaultCacheBytes);
    speech->SetOutput(&mixer);
    g.engine().Provide<Speech>(speech);
    g.State().MenuScript.SelFun = 1;
    g.Begin();
    auto line = [&] { return g.engine().Find(kWordLine)->GetComponent<Text>(); };
    for (int i = 0; i < 1200 && line()->GetText().empty(); ++i) g.Step();
    for (int i = 0; i < 30; ++i) g.Step();
    speech->WaitIdle();
    speech->TakeSpoken();
    Vec2 at = line()->ScreenRect().Center();
    InputQueue& q = g.engine().inputQueue();
    for (auto _ : st) {
        q.PointerMove(at);
        q.PointerDown(at);
        g.Step();
        g.Step();
        mixer.Arm();
        q.PointerUp(at);
        auto t0 = Clock::now();
        g.Step();
        auto t1 = mixer.Wait();
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        speech->WaitIdle();
        speech->TakeSpoken();
    }
    st.counters["word_letters"] = static_cast<double>(g.State().PlayScript.ExamString.size());
}
BENCHMARK(BM_SpeechTapToMixer)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

// The longest example of the shipped lists, never kept.
void BM_SpeechMissLongestExample(benchmark::State& st) {
    std::string longest;
    Engine e;
    e.resources().SetAssetsDir(Game::DefaultAssetsDir());
    for (int d = 0; d < 4; ++d) {
        auto text = e.resources().LoadText(WordListResource(d));
        if (!text) continue;
        for (auto& r : ParseWordList(text->text))
            if (r.example.size() > longest.size()) longest = r.example;
    }
    TimingMixer mixer;
    SynthSpeech speech(MakeEspeakSynth(), 0);
    speech.SetOutput(&mixer);
    for (auto _ : st) {
        mixer.Arm();
        auto t0 = Clock::now();
        speech.Speak(longest, "en-us", 0.7f);
        auto t1 = mixer.Wait();
        st.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        speech.TakeSpoken();
    }
    st.counters["chars"] = static_cast<double>(longest.size());
}
BENCHMARK(BM_SpeechMissLongestExample)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// What a set's three words and three examples take in the cache, over the first lessons of
// every list.
void BM_SpeechCacheOfASet(benchmark::State& st) {
    Engine e;
    e.resources().SetAssetsDir(Game::DefaultAssetsDir());
    std::vector<std::vector<std::string>> sets;
    for (int d = 0; d < 4; ++d) {
        auto text = e.resources().LoadText(WordListResource(d));
        if (!text) continue;
        auto records = ParseWordList(text->text);
        for (size_t r = 0; r + 2 < records.size() && r < 60; r += 3) {
            std::vector<std::string> set;
            for (size_t k = r; k < r + 3; ++k) set.push_back(records[k].word);
            for (size_t k = r; k < r + 3; ++k) set.push_back(records[k].example);
            sets.push_back(set);
        }
    }
    double most = 0, total = 0;
    for (auto _ : st) {
        for (auto& set : sets) {
            SynthSpeech speech(MakeEspeakSynth(), 64u << 20);
            speech.Prepare(set, "en-us");
            speech.WaitIdle();
            double b = static_cast<double>(speech.CacheBytes());
            most = std::max(most, b);
            total += b;
        }
    }
    st.counters["sets"] = static_cast<double>(sets.size());
    st.counters["mean_KiB"] = total / std::max<size_t>(1, sets.size()) / st.iterations() / 1024;
    st.counters["max_KiB"] = most / 1024;
    st.counters["limit_KiB"] = static_cast<double>(SynthSpeech::kDefaultCacheBytes) / 1024;
}
BENCHMARK(BM_SpeechCacheOfASet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
