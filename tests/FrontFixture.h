#pragma once
// A game for the front-end tests: small word lists in a temporary assets folder, a fixed seed,
// the driver, and helpers to read widgets and the ad lines of the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "frontend/StartScript.h"
#include "headless/Driver.h"
#include "platform/AdClient.h"
#include "platform/Log.h"
#include "platform/Ui.h"

namespace lexi::test {

namespace fs = std::filesystem;

inline const char* kListFiles[] = {"GameLevelCEDef", "GameLevelCMDef", "GameLevelCHDef", "GameLevelCLDef"};

class FrontGame {
public:
    // lang "en" or "zh-TW"; firstScene "Start" walks the real flow, another name opens that scene.
    explicit FrontGame(const std::string& lang = "en", const std::string& firstScene = "Start",
                       int width = 1280, int height = 720) {
        dir = fs::temp_directory_path() /
              ("lexi-front-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir / "LevelTab");
        // Nine records per list: three lessons.
        for (int d = 0; d < 4; ++d) {
            std::ofstream out(dir / "LevelTab" / (std::string(kListFiles[d]) + ".txt"), std::ios::binary);
            const char* words[] = {"apple", "bread", "chair", "dance", "eagle", "fruit", "grape", "house", "juice"};
            for (const char* w : words)
                out << "{\"" << w << "\", \"The " << w << " is here.\", \"字\", \"例句\"}+\n";
        }
        opts.assetsDir = dir.string();
        opts.seed = 7;
        opts.lang = lang;
        opts.firstScene = firstScene;
        opts.width = width;
        opts.height = height;
        Log::Get().ClearCaptured();
    }
    ~FrontGame() {
        driver.reset();
        game.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Builds the game (tests may change opts first) and opens the first scene.
    void Begin() {
        game = std::make_unique<Game>(opts);
        driver = std::make_unique<Driver>(*game);
        game->Begin();
    }

    Engine& engine() { return game->engine(); }
    SharedState& State() { return game->State(); }
    std::string Run(const std::string& cmd) { return driver->Execute(cmd); }
    const std::string& Scene() { return engine().SceneName(); }
    void Wait(float seconds) { Run("wait " + std::to_string(seconds)); }

    template <class W>
    W* Get(const std::string& path) {
        GameObject* o = engine().Find(path);
        return o ? o->GetComponent<W>() : nullptr;
    }
    std::string TextAt(const std::string& path) {
        Text* t = Get<Text>(path);
        return t ? t->GetText() : "<no text at " + path + ">";
    }
    bool Active(const std::string& path) {
        GameObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }

    StartScript* Starter() { return Get<StartScript>("StartScript"); }
    AdController& Ads() { return Starter()->Ads(); }
    OfflineAdClient* Client() { return dynamic_cast<OfflineAdClient*>(engine().Service<AdClient>()); }

    // Steps until the scene is name (at most max frames); true when it got there.
    bool StepUntilScene(const std::string& name, int max = 600) {
        for (int i = 0; i < max && Scene() != name; ++i) game->Step();
        return Scene() == name;
    }

    GameOptions opts;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;

private:
    fs::path dir;
    static inline int counter = 0;
};

// The log lines written by the ad controller, in order.
inline std::vector<std::string> AdLines(const std::vector<std::string>& log) {
    std::vector<std::string> out;
    for (const std::string& l : log)
        if (l.rfind("Handle", 0) == 0 || l == "Reload  Interstitial " || l == "Interstitial is not ready yet")
            out.push_back(l);
    return out;
}

inline bool Near(const Color& c, float r, float g, float b) {
    return std::abs(c.r - r) < 0.002f && std::abs(c.g - g) < 0.002f && std::abs(c.b - b) < 0.002f;
}

}  // namespace lexi::test
