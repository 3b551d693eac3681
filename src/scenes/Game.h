#pragma once
// One running game: the engine with the game's shared state, resources, scenes and services.
// The window host, the headless driver and the tests each make one.
#include <memory>
#include <string>

#include "platform/Engine.h"
#include "platform/Ui.h"
#include "state/SharedState.h"

namespace lexi {

struct GameOptions {
    std::string assetsDir;       // empty: the installed or source assets folder
    std::string dataDir;         // empty: in-memory settings (tests)
    bool persistentPrefs = false;
    unsigned seed = 0;           // 0: seeded from the clock
    std::string lang;            // "", "en" or "zh-TW"
    int width = 1280, height = 720;
    bool noAds = false;
    float adCloseAfter = -1;     // < 0: the interstitial stays until closed
    bool headless = true;
    bool soundDevice = true;     // headless: false plays on as a machine with no sound device
    std::string firstScene = "Start";
};

class Game {
public:
    explicit Game(const GameOptions& options);
    ~Game();

    Engine& engine() { return eng; }
    SharedState& State() { return Shared(eng); }
    UiSystem& Ui() { return *uiSystem; }
    const GameOptions& Options() const { return opts; }

    // Opens the first scene.
    void Begin();
    void Step(float dt = 1.0f / 60.0f) { eng.Step(dt); }

    // The system language name the start scene reads ("ChineseTraditional", ...).
    std::string SystemLanguageName() const;

    static std::string DefaultAssetsDir();
    static std::string DefaultDataDir();

private:
    GameOptions opts;
    // Headless, speech goes to a mixer that only takes it; it outlives the engine's services.
    std::unique_ptr<AudioOut> quietMixer;
    Engine eng;
    UiSystem* uiSystem = nullptr;  // an engine service, so components can move the caret
};

// The system language name from the process locale (LC_ALL, LC_MESSAGES, LANG, LANGUAGE).
std::string LanguageNameFromLocale(const std::string& locale);

}  // namespace lexi
