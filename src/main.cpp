// lexitiles: the game window, the headless driver (--headless) and the word-list checker.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "art/ArtSheet.h"
#include "headless/Driver.h"
#include "platform/Log.h"
#include "scenes/Game.h"
#include "tools_entry.h"

namespace {

// A whole word read as a number of the option's type; anything else is refused.
bool ReadUnsigned(const std::string& v, unsigned& out) {
    // Ten digits at most keep stoull from overflowing, and the digit test refuses the signs and
    // spaces it would accept. 4294967296 also has ten digits and is caught by the range check
    // below.
    if (v.empty() || v.size() > 10 || v.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long n = std::stoull(v);
    if (n > 0xFFFFFFFFull) return false;
    out = static_cast<unsigned>(n);
    return true;
}

bool ReadSeconds(const std::string& v, float& out) {
    if (v.empty()) return false;
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // strtod stops at the first character it cannot use, so "5s" leaves end at the s and is
    // refused. The finite test turns away "inf" and "nan", which strtod does accept. The upper
    // limit is one day.
    if (*end != '\0' || !std::isfinite(d) || d < 0 || d > 86400) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadSize(const std::string& v, int& w, int& h) {
    // Split at the first x: "1280x720" gives 1280 and 720. In "1280x720x2" the second half still
    // holds an x and is refused, as is an empty half.
    const size_t x = v.find('x');
    unsigned uw = 0, uh = 0;
    if (x == std::string::npos || !ReadUnsigned(v.substr(0, x), uw) || !ReadUnsigned(v.substr(x + 1), uh)) return false;
    // w and h are written only after both numbers pass, so a refused size leaves the defaults as
    // they were.
    if (uw < 16 || uh < 16 || uw > 16384 || uh > 16384) return false;
    w = static_cast<int>(uw);
    h = static_cast<int>(uh);
    return true;
}

// What the command line fills in. adCloseSet remembers that --ad-close-after was given, so the
// headless default in main does not replace the chosen time.
struct Settings {
    lexi::GameOptions opts;
    std::string script, screenshotDir;
    bool headless = false, fullscreen = false, adCloseSet = false;
};

// One row an option: its name, the value it takes (empty: none), what it does, and how it is
// read; a reader that refuses its value makes the program stop with exit code 2.
struct Option {
    const char* name;
    const char* value;
    const char* help;
    std::function<bool(Settings&, const std::string&)> read;
};

const std::vector<Option>& Options() {
    // Built on the first call and kept, so main can hold a pointer to a row; Usage prints the rows
    // in this order. A flag's reader returns the value it has just set, which is true. --no-sound
    // stores false, so it negates the result, or the option would count as refused.
    static const std::vector<Option> options = {
        {"--headless", "", "run without a window, driver commands from stdin (or --script)",
         [](Settings& s, const std::string&) { return s.headless = true; }},
        {"--script", "FILE", "driver commands from FILE", [](Settings& s, const std::string& v) { s.script = v; return true; }},
        {"--size", "WxH", "window or headless screen size (default 1280x720)",
         [](Settings& s, const std::string& v) { return ReadSize(v, s.opts.width, s.opts.height); }},
        {"--fullscreen", "", "full-screen window", [](Settings& s, const std::string&) { return s.fullscreen = true; }},
        {"--lang", "en|zh-TW", "interface language instead of the system's",
         [](Settings& s, const std::string& v) { s.opts.lang = v; return true; }},
        {"--seed", "N", "random seed (a whole number, 1 to 4294967295; 0 or none: from the clock)",
         [](Settings& s, const std::string& v) { return ReadUnsigned(v, s.opts.seed); }},
        {"--data-dir", "DIR", "settings and log folder",
         [](Settings& s, const std::string& v) { s.opts.dataDir = v; return true; }},
        {"--assets", "DIR", "word lists folder", [](Settings& s, const std::string& v) { s.opts.assetsDir = v; return true; }},
        {"--no-ads", "", "no ads shown", [](Settings& s, const std::string&) { return s.opts.noAds = true; }},
        {"--no-sound", "", "headless: play as a machine without a sound device",
         [](Settings& s, const std::string&) { return !(s.opts.soundDevice = false); }},
        {"--ad-close-after", "S", "the test interstitial closes itself after S seconds",
         [](Settings& s, const std::string& v) { return s.adCloseSet = ReadSeconds(v, s.opts.adCloseAfter); }},
        {"--screenshot-dir", "DIR", "where screenshot commands write relative files",
         [](Settings& s, const std::string& v) { s.screenshotDir = v; return true; }},
    };
    return options;
}

void Usage() {
    std::puts("usage: lexitiles [options]");
    for (const Option& o : Options()) {
        std::string left = std::string(o.name) + (*o.value ? std::string(" ") + o.value : std::string());
        std::printf("  %-21s %s\n", left.c_str(), o.help);
    }
    std::puts("  --check-words [--strict] FILE...   check word list files and exit\n"
              "  --check-speech [--examples] FILE...  say every word of the lists and report the odd ones\n"
              "  --art-sheet DIR       write every generated picture as PNG under DIR and exit");
}

}  // namespace

int main(int argc, char** argv) {
    Settings set;
    lexi::GameOptions& opts = set.opts;
    opts.persistentPrefs = true;
    std::vector<std::string> rest(argv + 1, argv + argc);
    // Words are read from left to right. The tool modes and --help end the program where they are
    // met, so options before them must still be valid, while those after them are not read as
    // options here.
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        if (a == "--check-words") {
            // Everything after the option is handed on, --strict included; the checker sorts it
            // out.
            std::vector<std::string> files(rest.begin() + static_cast<long>(i) + 1, rest.end());
            return lexi::RunWordCheck(files);
        }
        if (a == "--check-speech") {
            std::vector<std::string> files(rest.begin() + static_cast<long>(i) + 1, rest.end());
            return lexi::RunSpeechCheck(files);
        }
        if (a == "--art-sheet") {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr, "--art-sheet needs a value\n");
                return 2;
            }
            return lexi::RunArtSheet(rest[i + 1]);
        }
        if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        }
        const Option* option = nullptr;
        for (const Option& o : Options())
            if (a == o.name) option = &o;
        if (!option) {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            Usage();
            return 2;
        }
        std::string value;
        // An empty value text in the table marks a flag, which leaves the next word alone.
        if (*option->value) {
            if (i + 1 >= rest.size()) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                return 2;
            }
            // The next word is taken whatever it looks like: "--script --headless" names a script
            // file called --headless.
            value = rest[++i];
        }
        if (!option->read(set, value)) {
            std::fprintf(stderr, "%s %s: bad value %s\n", option->name, option->value, value.c_str());
            return 2;
        }
    }
    const std::string& script = set.script;
    const std::string& screenshotDir = set.screenshotDir;
    const bool headless = set.headless, fullscreen = set.fullscreen, adCloseSet = set.adCloseSet;
    opts.headless = headless;
    // Without a window the test interstitial closes itself after one second unless
    // --ad-close-after gave another time; a given 0 counts as a choice too.
    if (headless && !adCloseSet) opts.adCloseAfter = 1.0f;

    // The log also goes to a file beside the settings, so a player's report can carry it.
    {
        std::string dir = opts.dataDir.empty() ? lexi::Game::DefaultDataDir() : opts.dataDir;
        // With an error code these calls report failure instead of throwing. A folder that cannot
        // be made costs only the log file, and the rename may fail, as on a first run with no
        // earlier log to move.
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
    // Declared outside the if because in may point at it until the command loop ends.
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
    // Both quit flags are tested before the next line is read, so after a quit the loop does not
    // wait for more input. The end of the input also ends the run.
    while (!driver.QuitRequested() && !game.engine().QuitRequested() && std::getline(*in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // Flushed after each command, so a program driving the game through a pipe can read the
        // reply before it sends the next line.
        std::cout << driver.Execute(line) << '\n' << std::flush;
    }
    return 0;
}
