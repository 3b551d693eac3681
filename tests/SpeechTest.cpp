// Pronunciation: the cache's bound and order, the synthesising speech's promise never to hold
// the caller and to let the newest utterance win, and the play scene saying the word, the
// example and the test's words at the moments the game gives them, headless through the real
// synthesiser. Speech must change nothing else the game does.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "FrontFixture.h"
#include "PlayFixture.h"
#include "learn/SpeechSettings.h"
#include "platform/SpeechCache.h"
#include "platform/SynthSpeech.h"

using namespace lexi;
using namespace lexi::test;

namespace {

std::shared_ptr<const AudioClip> ClipOf(size_t samples) {
    auto c = std::make_shared<AudioClip>();
    c->samples.assign(samples, 0.1f);
    return c;
}

// A synthesiser that makes one sample per character at 1 kHz, so a text's length is its
// duration in ms; it can be held to show that nobody waits for it.
class FakeSynth : public SpeechSynth {
public:
    struct Gate {
        std::mutex m;
        std::condition_variable cv;
        bool open = true;
        std::atomic<int> calls{0};
        std::string refuse;  // this text cannot be said
    };
    explicit FakeSynth(std::shared_ptr<Gate> g) : gate(std::move(g)) {}
    bool Synthesize(const std::string& text, const std::string&, AudioClip& out, std::string& why) override {
        ++gate->calls;
        std::unique_lock<std::mutex> hold(gate->m);
        gate->cv.wait(hold, [this] { return gate->open; });
        if (text == gate->refuse) {
            why = "cannot say it";
            return false;
        }
        out.sampleRate = 1000;
        out.samples.assign(text.size(), 0.2f);
        return true;
    }
    std::shared_ptr<Gate> gate;
};

// Records what reached it and on which thread.
class RecordingMixer : public AudioOut {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlaySpeech(const AudioClip& clip, float) override {
        std::lock_guard<std::mutex> hold(m);
        played.push_back(clip.samples.size());
        threads.push_back(std::this_thread::get_id());
    }
    void StopSpeech() override {
        std::lock_guard<std::mutex> hold(m);
        ++stops;
    }
    std::mutex m;
    std::vector<size_t> played;
    std::vector<std::thread::id> threads;
    int stops = 0;
};

struct SpeechRig {
    std::shared_ptr<FakeSynth::Gate> gate = std::make_shared<FakeSynth::Gate>();
    RecordingMixer mixer;
    SynthSpeech speech{std::make_unique<FakeSynth>(gate)};
    SpeechRig() { speech.SetOutput(&mixer); }
    void Hold() {
        std::lock_guard<std::mutex> hold(gate->m);
        gate->open = false;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> hold(gate->m);
            gate->open = true;
        }
        gate->cv.notify_all();
    }
};

int CountLines(const std::vector<std::string>& log, const std::string& start) {
    int n = 0;
    for (const std::string& l : log) n += l.rfind(start, 0) == 0;
    return n;
}

}  // namespace

// ---- The cache

TEST(SpeechCache, KeepsTheMostRecentlyUsedWithinItsBound) {
    const size_t unit = SpeechCache::SizeOf(*ClipOf(100));
    SpeechCache cache(unit * 3);
    cache.Put("en-us", "a", ClipOf(100));
    cache.Put("en-us", "b", ClipOf(100));
    cache.Put("en-us", "c", ClipOf(100));
    ASSERT_TRUE(cache.Find("en-us", "a"));  // a is now the freshest; b the oldest
    cache.Put("en-us", "d", ClipOf(100));
    EXPECT_FALSE(cache.Contains("en-us", "b"));
    for (const char* kept : {"a", "c", "d"}) EXPECT_TRUE(cache.Contains("en-us", kept)) << kept;
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_LE(cache.Bytes(), cache.Limit());

    // The same text in the other accent is another entry; putting a text again replaces it.
    EXPECT_FALSE(cache.Contains("en-gb", "a"));
    cache.Put("en-us", "a", ClipOf(100));
    EXPECT_EQ(cache.Count(), 3u);
    EXPECT_EQ(cache.Bytes(), unit * 3);

    // A clip larger than the whole cache is not kept and drops nothing.
    cache.Put("en-us", "huge", ClipOf(1000));
    EXPECT_FALSE(cache.Contains("en-us", "huge"));
    EXPECT_EQ(cache.Count(), 3u);
}

// ---- The synthesising speech

TEST(SynthSpeech, PreparedTextGoesToTheMixerOnTheCallersThread) {
    SpeechRig rig;
    rig.speech.Prepare({"apple", "sun"}, "en-us");
    rig.speech.WaitIdle();
    int made = rig.gate->calls;
    rig.speech.Speak("apple", "en-us", 0.7f);
    ASSERT_EQ(rig.mixer.played.size(), 1u);  // already there when Speak returns
    EXPECT_EQ(rig.mixer.threads[0], std::this_thread::get_id());
    EXPECT_EQ(rig.gate->calls, made);
    auto said = rig.speech.TakeSpoken();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "apple");
    EXPECT_EQ(said[0].voice, "en-us");
    EXPECT_EQ(said[0].durationMs, 5);
    EXPECT_TRUE(said[0].heard);
}

TEST(SynthSpeech, ASpeakNeverWaitsAndTheNewestUtteranceWins) {
    SpeechRig rig;
    rig.Hold();
    auto before = std::chrono::steady_clock::now();
    rig.speech.Speak("the first sentence", "en-us", 0.7f);
    rig.speech.Speak("second", "en-gb", 0.7f);
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(200));
    EXPECT_TRUE(rig.mixer.played.empty());
    EXPECT_EQ(rig.mixer.stops, 2);  // each miss silenced what played before it
    rig.Release();
    auto said = rig.speech.TakeSpoken();
    rig.speech.WaitIdle();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_FALSE(said[0].heard);
    EXPECT_TRUE(said[1].heard);
    EXPECT_EQ(said[1].durationMs, 6);
    std::lock_guard<std::mutex> hold(rig.mixer.m);
    EXPECT_EQ(rig.mixer.played, std::vector<size_t>{6});
}

TEST(SynthSpeech, NoDeviceOrNoVoiceIsOneLogLineAndSpeechGoesOn) {
    Log::Get().SetEcho(false);
    {
        Log::Get().ClearCaptured();
        SpeechRig rig;
        rig.speech.SetOutput(nullptr);
        for (const char* w : {"cat", "sun", "red"}) rig.speech.Speak(w, "en-us", 0.7f);
        auto said = rig.speech.TakeSpoken();
        ASSERT_EQ(said.size(), 3u);
        for (auto& u : said) EXPECT_FALSE(u.heard) << u.text;
        EXPECT_EQ(rig.gate->calls, 0);  // nothing is synthesised for nobody
        EXPECT_EQ(CountLines(Log::Get().TakeCaptured(), "No sound device"), 1);
    }
    {
        SpeechRig rig;
        rig.gate->refuse = "zzz";
        for (int i = 0; i < 3; ++i) {
            rig.speech.Speak("zzz", "en-us", 0.7f);
            auto said = rig.speech.TakeSpoken();
            ASSERT_EQ(said.size(), 1u);
            EXPECT_FALSE(said[0].heard);
        }
        rig.speech.Speak("ok", "en-us", 0.7f);
        EXPECT_TRUE(rig.speech.TakeSpoken().at(0).heard);
        EXPECT_EQ(CountLines(Log::Get().TakeCaptured(), "Cannot speak \"zzz\""), 1);
    }
}

TEST(EspeakSynth, SaysAWordInBothAccents) {
    auto synth = MakeEspeakSynth();
    for (const char* voice : {"en-us", "en-gb"}) {
        AudioClip clip;
        std::string why;
        ASSERT_TRUE(synth->Synthesize("discrimination", voice, clip, why)) << why;
        double seconds = static_cast<double>(clip.samples.size()) / clip.sampleRate;
        EXPECT_GT(seconds, 0.4) << voice;
        EXPECT_LT(seconds, 2.5) << voice;
        float peak = 0;
        for (float s : clip.samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.05f) << voice;
    }
    AudioClip clip;
    std::string why;
    EXPECT_FALSE(synth->Synthesize("apple", "xx-nowhere", clip, why));
    EXPECT_FALSE(why.empty());
}

// ---- The play scene

namespace {

constexpr const char* kWordLine = "UiGroup/Canvas/TextMessages/TextWord";
constexpr const char* kExampleLine = "UiGroup/Canvas/TextMessages/TextExample";

std::vector<std::string> Texts(const std::vector<Utterance>& said) {
    std::vector<std::string> out;
    for (auto& u : said) out.push_back(u.text);
    return out;
}

struct SpeakingGame : PlayGame {
    explicit SpeakingGame(Options o = {}, std::vector<std::pair<const char*, int>> stored = {})
        : PlayGame(std::move(o)) {
        // Before the scene's first step, when the components read them.
        for (auto& [k, v] : stored) engine().prefs().SetInt(k, v);
    }
    std::vector<Utterance> Said() { return engine().Service<Speech>()->TakeSpoken(); }
    Vec2 CentreOf(const std::string& path) { return engine().Find(path)->GetComponent<Widget>()->ScreenRect().Center(); }
    void TapAt(Vec2 p) { Do("tap " + std::to_string(p.x) + " " + std::to_string(p.y)); }
    // Until the example line shows the English example (5 s after the word).
    void UntilExample() {
        StepUntil([&] { return !UiText(kExampleLine).empty(); }, 600);
    }
};

}  // namespace

TEST(PlaySpeech, TheWordOnceWhenItsLineAppearsAgainOnATapAndTheExampleOnATap) {
    SpeakingGame g;
    int before = g.StepUntil([&] { return !g.UiText(kWordLine).empty(); });
    ASSERT_GE(before, 0);
    g.Step();
    auto said = g.Said();
    ASSERT_EQ(Texts(said), std::vector<std::string>{"cat"});
    EXPECT_EQ(said[0].voice, "en-us");
    EXPECT_GT(said[0].durationMs, 100);
    EXPECT_TRUE(said[0].heard);
    g.Step(120);
    EXPECT_TRUE(g.Said().empty()) << "said once a board";

    g.TapAt(g.CentreOf(kWordLine));
    EXPECT_EQ(Texts(g.Said()), std::vector<std::string>{"cat"});

    // Before the example shows, its line says nothing; then it says the English example.
    g.TapAt(g.CentreOf(kExampleLine));
    EXPECT_TRUE(g.Said().empty());
    g.UntilExample();
    g.TapAt(g.CentreOf(kExampleLine));
    said = g.Said();
    ASSERT_EQ(Texts(said), std::vector<std::string>{"The cat sleeps on the mat."});
    EXPECT_GT(said[0].durationMs, 800);

    // A drag that starts on the line is the board's, not a tap.
    Vec2 c = g.CentreOf(kWordLine);
    g.Do("press " + std::to_string(c.x) + " " + std::to_string(c.y));
    g.Do("move " + std::to_string(c.x + 200) + " " + std::to_string(c.y - 150));
    g.Do("release " + std::to_string(c.x + 200) + " " + std::to_string(c.y - 150));
    EXPECT_TRUE(g.Said().empty());
}

TEST(PlaySpeech, ChineseInterfaceSaysTheEnglishTextsInTheBritishAccent) {
    PlayGame::Options o;
    o.before = [](SharedState& s) { s.StartScript.LangZhFlag = true; };
    SpeakingGame g(o, {{kSpeechAccentKey, 1}});
    g.StepUntil([&] { return !g.UiText(kWordLine).empty(); });
    g.Step();
    EXPECT_EQ(g.UiText(kWordLine), "cat - 貓");
    auto said = g.Said();
    ASSERT_EQ(Texts(said), std::vector<std::string>{"cat"});
    EXPECT_EQ(said[0].voice, "en-gb");
    // The example line alternates with the Chinese example; a tap on either says the English.
    g.UntilExample();
    g.Step(300);
    ASSERT_EQ(g.UiText(kExampleLine), "貓睡在墊子上。");
    g.TapAt(g.CentreOf(kExampleLine));
    EXPECT_EQ(Texts(g.Said()), std::vector<std::string>{"The cat sleeps on the mat."});
}

namespace {

PlayGame::Options LastBoard() {
    PlayGame::Options o;
    o.before = [](SharedState& s) {
        s.MenuScript.ExamRunIndex = 2;
        const char* words[] = {"apple", "sun", "red"};
        const char* examples[] = {"I eat an apple every day.", "The sun is hot today.", "She has a red hat."};
        for (int k = 0; k < 3; ++k) {
            s.MenuScript.ExamString[k] = words[k];
            s.MenuScript.ExamExampleString[k] = examples[k];
        }
    };
    return o;
}

// Clears the last board, answers and submits; returns what was said at each step of the
// reveal that said anything, with the step's number counted from the submission.
std::vector<std::pair<int, std::vector<std::string>>> RevealSpeech(SpeakingGame& g) {
    EXPECT_TRUE(g.UntilPlay());
    g.State().MakeCube.FinalFlag = true;
    g.StepUntil([&] { return g.Active("UiGroup/Canvas/ExamPanel"); });
    g.Said();
    g.Do("click UiGroup/Canvas/ExamPanel/PbSubmit");
    std::vector<std::pair<int, std::vector<std::string>>> out;
    for (int step = 0; step < 240; ++step) {
        g.Step();
        auto said = Texts(g.Said());
        if (!said.empty()) out.push_back({step, said});
    }
    return out;
}

}  // namespace

TEST(PlaySpeech, TheRevealSaysTheTestsWordsInQuestionOrderAtThePaceOfTheMarks) {
    SpeakingGame g(LastBoard());
    auto reveal = RevealSpeech(g);
    PlayScript* play = g.play();
    const auto& words = g.State().MenuScript.ExamString;
    // The seed shuffles the questions, so question order and set order differ here.
    ASSERT_NE(std::vector<int>(play->FinalExamOrder.begin(), play->FinalExamOrder.begin() + 3),
              (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(reveal.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reveal[i].second, std::vector<std::string>{words[play->FinalExamOrder[i]]}) << "question " << i;
        if (i > 0) {
            EXPECT_NEAR(reveal[i].first - reveal[i - 1].first, 30, 1) << "half a second after the last mark";
        }
    }
}

TEST(PlaySpeech, SpeechOffSaysNothingAndChangesNothingElse) {
    // The same board and test played with speech on and off end in the same game.
    auto play = [](bool on) {
        SpeakingGame g(LastBoard(), {{kSpeechOffKey, on ? 0 : 1}});
        auto reveal = RevealSpeech(g);
        g.TapAt(g.CentreOf(kWordLine));
        std::string state = g.Do("state full");
        // Everything but what was said (and the log, which has no speech lines here).
        state.erase(state.find("\"speech\":"));
        return std::make_pair(reveal.size(), state);
    };
    auto [saidOn, stateOn] = play(true);
    auto [saidOff, stateOff] = play(false);
    EXPECT_EQ(saidOn, 3u);
    EXPECT_EQ(saidOff, 0u);
    EXPECT_EQ(stateOn, stateOff);

    SpeakingGame g({}, {{kSpeechOffKey, 1}});
    g.StepUntil([&] { return !g.UiText(kWordLine).empty(); });
    g.TapAt(g.CentreOf(kWordLine));
    EXPECT_TRUE(g.Said().empty());
}

TEST(PlaySpeech, NoSoundDeviceLogsOneLineAndThePlayGoesOn) {
    PlayGame::Options o;
    o.soundDevice = false;
    SpeakingGame g(o);
    g.StepUntil([&] { return !g.UiText(kWordLine).empty(); });
    g.Step();
    g.TapAt(g.CentreOf(kWordLine));
    g.TapAt(g.CentreOf(kWordLine));
    std::string state = g.Do("state");
    EXPECT_NE(state.find("\"speech\":[{\"text\":\"cat\",\"voice\":\"en-us\",\"ms\":0,\"heard\":false}"),
              std::string::npos)
        << state;
    size_t at = state.find("No sound device");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(state.find("No sound device", at + 1), std::string::npos) << "one line";
    // The board is cleared and the next word's scene follows as always.
    g.State().MakeCube.FinalFlag = true;
    EXPECT_GE(g.StepUntil([&] { return g.State().MenuScript.ExamRunIndex == 1; }), 0);
}

// ---- The settings on the selection page

TEST(SpeechMenu, ChoicesAreStoredUnderTheirOwnKeysInBothLanguages) {
    struct Case {
        const char* lang;
        const char* root;
        const char* title;
    } cases[] = {{"en", "MenuGroup/Canvas/MenuEn/", "Pronunciation"}, {"zh-TW", "MenuGroup/Canvas/MenuZh/", "單字發音"}};
    for (const Case& c : cases) {
        FrontGame g(c.lang, "Menu");
        g.Begin();
        g.State().StartScript.LangZhFlag = std::string(c.lang) != "en";  // no start scene to decide it
        g.Run("step 1");
        g.Run("click " + std::string(c.root) + "MainMenu/PbStart");
        g.Wait(0.6f);
        const std::string dialog = std::string(c.root) + "SpeechDialog";
        EXPECT_FALSE(g.Active(dialog));
        g.Run("click " + std::string(c.root) + "SelMenu/PbSpeech");
        ASSERT_TRUE(g.Active(dialog)) << c.lang;
        EXPECT_EQ(g.TextAt(dialog + "/Panel/SpeechTitle"), c.title);
        auto before = g.engine().prefs().All();

        g.Run("click " + dialog + "/Panel/PbAccentUk");
        g.Run("click " + dialog + "/Panel/PbSpeechOff");
        EXPECT_EQ(g.engine().prefs().GetInt(kSpeechOffKey), 1);
        EXPECT_EQ(g.engine().prefs().GetInt(kSpeechAccentKey), 1);
        auto after = g.engine().prefs().All();
        EXPECT_EQ(after.size(), before.size() + 2) << "two new keys, nothing else";
        // The chosen value is shown at full strength.
        EXPECT_LT(g.Get<Image>(dialog + "/Panel/PbSpeechOn")->GetColor().a, 1.0f);
        EXPECT_EQ(g.Get<Image>(dialog + "/Panel/PbSpeechOff")->GetColor().a, 1.0f);
        auto said = g.engine().Service<Speech>()->TakeSpoken();
        ASSERT_EQ(said.size(), 1u) << "the accent's sample; speech off says nothing";
        EXPECT_EQ(said[0].voice, "en-gb");

        g.Run("click " + dialog + "/Panel/PbDone");
        EXPECT_FALSE(g.Active(dialog));
        SpeechSettings read = SpeechSettings::Read(g.engine().prefs());
        EXPECT_FALSE(read.on);
        EXPECT_EQ(read.Voice(), "en-gb");
    }
}
