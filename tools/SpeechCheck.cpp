// lexitiles --check-speech [--examples] FILE...: says every word of the lists (and with
// --examples every example) in both accents through the game's synthesiser and reports what
// it could not say, what came out implausibly short or long, and the words it spelled out
// letter by letter instead of saying them. Exit code 1 when a text gave no sound.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Speech.h"
#include "state/WordList.h"
#include "tools_entry.h"

namespace lexi {

namespace {

constexpr const char* kVoices[] = {"en-us", "en-gb"};
// Said at the game's 150 words a minute, a word of n letters takes roughly 60 to 120 ms a
// letter; these bounds leave room on both sides and catch the broken cases.
constexpr double kShortestMs = 150;
constexpr double kLongestMsPerLetter = 400;
// A word that lasts this much of its own letters said one by one was spelled, not said.
constexpr double kSpelledShare = 0.8;

double Ms(const AudioClip& c) { return 1000.0 * c.samples.size() / std::max(1, c.sampleRate); }

size_t Letters(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](unsigned char c) { return std::isalpha(c); }));
}

std::string SpelledOut(const std::string& word) {
    std::string out;
    for (unsigned char c : word) {
        if (!std::isalpha(c)) continue;
        if (!out.empty()) out += ' ';
        out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

int RunSpeechCheck(const std::vector<std::string>& args) {
    bool examples = false;
    std::vector<std::string> files;
    for (auto& a : args) {
        if (a == "--examples") examples = true;
        else files.push_back(a);
    }
    if (files.empty()) {
        std::fputs("usage: lexitiles --check-speech [--examples] FILE...\n", stderr);
        return 2;
    }
    Log::Get().SetEcho(false);
    std::set<std::string> words, sentences;
    for (auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            std::printf("%s: cannot be read\n", path.c_str());
            return 2;
        }
        std::ostringstream ss;
        ss << in.rdbuf();
        for (auto& r : ParseWordList(ss.str())) {
            words.insert(r.word);
            if (examples) sentences.insert(r.example);
        }
    }
    Log::Get().ClearCaptured();

    auto synth = MakeEspeakSynth();
    int silent = 0, odd = 0;
    for (const char* voice : kVoices) {
        std::vector<double> perLetter, durations;
        double synthMs = 0;
        auto say = [&](const std::string& text, AudioClip& clip) {
            std::string why;
            auto t0 = std::chrono::steady_clock::now();
            bool ok = synth->Synthesize(text, voice, clip, why);
            synthMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (!ok || clip.samples.empty()) {
                std::printf("%s: no sound for \"%s\": %s\n", voice, text.c_str(), why.c_str());
                ++silent;
                return false;
            }
            return true;
        };
        for (const std::string& w : words) {
            AudioClip clip;
            if (!say(w, clip)) continue;
            double ms = Ms(clip);
            size_t n = std::max<size_t>(1, Letters(w));
            durations.push_back(ms);
            perLetter.push_back(ms / n);
            if (ms < kShortestMs || ms / n > kLongestMsPerLetter) {
                std::printf("%s: implausible length for \"%s\": %.0f ms\n", voice, w.c_str(), ms);
                ++odd;
            }
            AudioClip spelled;
            std::string why;
            if (n > 1 && synth->Synthesize(SpelledOut(w), voice, spelled, why) && ms >= kSpelledShare * Ms(spelled)) {
                std::printf("%s: spelled out letter by letter: \"%s\" (%.0f ms; its letters one by one %.0f ms)\n",
                            voice, w.c_str(), ms, Ms(spelled));
                ++odd;
            }
        }
        for (const std::string& s : sentences) {
            AudioClip clip;
            if (!say(s, clip)) continue;
            double ms = Ms(clip);
            if (ms / std::max<size_t>(1, Letters(s)) > kLongestMsPerLetter || ms < kShortestMs) {
                std::printf("%s: implausible length for the example \"%s\": %.0f ms\n", voice, s.c_str(), ms);
                ++odd;
            }
        }
        std::sort(durations.begin(), durations.end());
        std::sort(perLetter.begin(), perLetter.end());
        if (!durations.empty())
            std::printf("%s: %zu words, %zu examples; word length %.0f / %.0f / %.0f ms (min / median / max), "
                        "%.0f ms a letter (median); synthesis %.1f s in all\n",
                        voice, words.size(), sentences.size(), durations.front(), durations[durations.size() / 2],
                        durations.back(), perLetter[perLetter.size() / 2], synthMs / 1000);
    }
    for (auto& line : Log::Get().TakeCaptured()) std::printf("%s\n", line.c_str());
    std::printf("%d without sound, %d to look at\n", silent, odd);
    return silent ? 1 : 0;
}

}  // namespace lexi
