// lexitiles: the game window, the headless driver (--headless) and the word-list checker.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "headless/Driver.h"
#include "platform/Log.h"
#include "scenes/Game.h"
#include "tools_entry.h"

namespace {

void Usage() {
    std::puts(
        "usage: lexitiles [options]\n"
        "  --headless            run without a window, driver commands from stdin (or --script)\n"
        "  --script FILE         driver commands from FILE\n"
        "  --size WxH            window or headless screen size (default 1280x720)\n"
        "  --fullscreen          full-screen window\n"
        "  --lang en|zh-TW       interface language instead of the system's\n"
        "  --seed N              random seed\n"
        "  --data-dir DIR        settings and log folder\n"
        "  --assets DIR          word lists folder\n"
        "  --no-ads              no ads shown\n"
        "  --no-sound            headless: play as a machine without a sound device\n"
        "  --ad-close-after S    the test interstitial closes itself after S seconds\n"
        "  --screenshot-dir DIR  where screenshot commands write relative files\n"
        "  --check-words [--strict] FILE...   check word list files and exit\n"
        "  --check-speech [--examples] FILE...  say every word of the lists and report the odd ones");
}

}  // namespace

int main(int argc, char** argv) {
    lexi::GameOptions opts;
    opts.persistentPrefs = true;
    std::string script, screenshotDir;
    bool headless = false, fullscreen = false;
    bool adCloseSet = false;
    std::vector<std::string> rest(argv + 1, argv + argc);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        auto next = [&](std::string& out) {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            out = rest[++i];
        };
        std::string v;
        if (a == "--headless") headless = true;
        else if (a == "--script") next(script);
        else if (a == "--size") {
            next(v);
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 16 || h < 16 || w > 16384 || h > 16384) {
                std::fprintf(stderr, "--size WxH: bad size %s\n", v.c_str());
                return 2;
            }
            opts.width = w;
            opts.height = h;
        } else if (a == "--fullscreen") fullscreen = true;
        else if (a == "--lang") next(opts.lang);
        else if (a == "--seed") { next(v); opts.seed = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10)); }
        else if (a == "--data-dir") next(opts.dataDir);
        else if (a == "--assets") next(opts.assetsDir);
        else if (a == "--no-ads") opts.noAds = true;
        else if (a == "--no-sound") opts.soundDevice = false;
        else if (a == "--ad-close-after") { next(v); opts.adCloseAfter = std::strtof(v.c_str(), nullptr); adCloseSet = true; }
        else if (a == "--screenshot-dir") next(screenshotDir);
        else if (a == "--check-words") {
            std::vector<std::string> files(rest.begin() + static_cast<long>(i) + 1, rest.end());
            return lexi::RunWordCheck(files);
        } else if (a == "--check-speech") {
            std::vector<std::string> files(rest.begin() + static_cast<long>(i) + 1, rest.end());
            return lexi::RunSpeechCheck(files);
        } else if (a == "--art-sheet") {
            next(v);
            return lexi::RunArtSheet(v);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    opts.headless = headless;
    if (headless && !adCloseSet) opts.adCloseAfter = 1.0f;

    // The log also goes to a file beside the settings, so a player's report can carry it.
    {
        std::string dir = opts.dataDir.empty() ? lexi::Game::DefaultDataDir() : opts.dataDir;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        if (!ec) {
            // One run a file; the previous run's stays beside it.
            std::filesystem::rename(dir + "/lexitiles.log", dir + "/lexitiles.log.1", ec);
            lexi::Log::Get().OpenFile(dir + "/lexitiles.log");
        }
    }
    if (!headless) return lexi::RunWindow(opts, script, screenshotDir, fullscreen);

    lexi::Log::Get().SetEcho(false);
    lexi::Game game(opts);
    lexi::Driver driver(game);
    game.Begin();
    std::ifstream file;
    std::istream* in = &std::cin;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::fprintf(stderr, "cannot read script %s\n", script.c_str());
            return 2;
        }
        in = &file;
    }
    std::string line;
    while (!driver.quitRequested() && !game.engine().QuitRequested() && std::getline(*in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::cout << driver.Execute(line) << '\n' << std::flush;
    }
    return 0;
}
