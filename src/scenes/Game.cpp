#include "scenes/Game.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "art/Art.h"
#include "learn/Learning.h"
#include "platform/AdClient.h"
#include "platform/Calendar.h"
#include "platform/Log.h"
#include "platform/Speech.h"
#include "scenes/Scenes.h"

#ifndef LEXI_SOURCE_ASSETS
#define LEXI_SOURCE_ASSETS "assets"
#endif
#ifndef LEXI_INSTALL_ASSETS
#define LEXI_INSTALL_ASSETS "/usr/local/share/lexitiles/assets"
#endif

namespace lexi {

namespace {

// The headless game's mixer for speech: it takes every clip and plays none.
class QuietMixer : public AudioOut {
public:
    void PlayOneShot(const AudioClip&, float) override {}
    void PlaySpeech(const AudioClip&, float) override {}
};

}  // namespace

Game::Game(const GameOptions& options) : opts(options) {
    eng.Provide(std::make_shared<SharedState>());
    eng.resources().SetAssetsDir(opts.assetsDir.empty() ? DefaultAssetsDir() : opts.assetsDir);
    // The learning tables live in the settings database, opened after the settings store has
    // looked the file over (and moved a damaged one aside); in memory whenever the settings are.
    std::string learnPath;
    if (opts.persistentPrefs) {
        auto prefs = std::make_unique<SqlitePrefs>(opts.dataDir.empty() ? DefaultDataDir() : opts.dataDir);
        if (prefs->Persistent()) learnPath = prefs->Path();
        eng.SetPrefs(std::move(prefs));
    }
    eng.Provide(std::make_shared<Calendar>());
    eng.Provide(std::make_shared<Learning>(learnPath));
    unsigned seed = opts.seed ? opts.seed
                              : static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    eng.random().Seed(seed);
    eng.screen().width = std::max(1, opts.width);
    eng.screen().height = std::max(1, opts.height);
    // A service too, so a host can have it hand back pixels no texture took.
    auto art = std::make_shared<ArtCache>();
    eng.Provide(art);
    RegisterArt(eng.resources(), art);
    if (opts.noAds) {
        eng.Provide<AdClient>(std::make_shared<SilentAdClient>());
    } else {
        OfflineAdSettings ads;
        // Headless, a test interstitial must not stall a script: it closes itself after 1 s
        // unless told otherwise; the window keeps it until the player closes it.
        ads.closeAfter = opts.adCloseAfter < 0 && opts.headless ? 1.0f : opts.adCloseAfter;
        eng.Provide<AdClient>(std::make_shared<OfflineAdClient>(eng, ads));
    }
    // The ad client runs even while an interstitial suspends the game (its close timer).
    eng.AddAlwaysHook([](Engine& e, float dt) {
        if (auto* ads = e.Service<AdClient>()) ads->Tick(dt);
    });
    std::shared_ptr<Speech> speech = MakeHostSpeech();
    if (opts.headless && opts.soundDevice) {
        quietMixer = std::make_unique<QuietMixer>();
        speech->SetOutput(quietMixer.get());
    }
    eng.Provide<Speech>(speech);
    uiSystem = eng.Provide<UiSystem>(std::make_shared<UiSystem>(eng));
    eng.AddPreUpdateHook([this](Engine&, float) { uiSystem->Dispatch(); });
    // A paused game still answers its pause dialog (a full-screen ad answers through its client).
    eng.AddAlwaysHook([this](Engine& e, float) {
        if (e.Suspended() && uiSystem->HasModal()) uiSystem->Dispatch();
    });
    RegisterGameScenes(*this);
}

Game::~Game() = default;

void Game::Begin() { eng.LoadSceneNow(opts.firstScene); }

std::string Game::SystemLanguageName() const {
    if (opts.lang == "zh-TW" || opts.lang == "zh_TW") return "ChineseTraditional";
    if (opts.lang == "zh-CN" || opts.lang == "zh_CN") return "ChineseSimplified";
    if (!opts.lang.empty()) return "English";
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const char* v = std::getenv(var);
        if (v && *v) return LanguageNameFromLocale(v);
    }
    return "English";
}

std::string LanguageNameFromLocale(const std::string& raw) {
    // "zh_TW.UTF-8@x" -> "zh_TW"; LANGUAGE may list several, the first counts.
    std::string loc = raw.substr(0, raw.find_first_of(":.@"));
    for (char& c : loc)
        if (c == '-') c = '_';
    if (loc.rfind("zh", 0) != 0 || (loc.size() > 2 && loc[2] != '_')) return "English";
    std::string region = loc.size() > 3 ? loc.substr(3) : "";
    for (const char* r : {"TW", "HK", "MO", "Hant"})
        if (region.rfind(r, 0) == 0) return "ChineseTraditional";
    for (const char* r : {"CN", "SG", "Hans"})
        if (region.rfind(r, 0) == 0) return "ChineseSimplified";
    return "Chinese";
}

std::string Game::DefaultAssetsDir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::exists(LEXI_SOURCE_ASSETS, ec)) return LEXI_SOURCE_ASSETS;
    return LEXI_INSTALL_ASSETS;
}

std::string Game::DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/lexitiles";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/lexitiles";
    return ".lexitiles";
}

}  // namespace lexi
