#pragma once
// Shared pieces of the play-scene tests: a small word list in a temporary assets folder, a
// stand-in board that answers the controller's messages on cue, and a game that starts in
// "MainGame" with a driver beside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "headless/Driver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "play/PlayScript.h"
#include "scenes/Game.h"
#include "scenes/MainGameScene.h"
#include "state/SharedState.h"

namespace lexi::test {

struct WordRec {
    std::string word, example, zhWord, zhExample;
};

// Easy lessons 0 and 1 of the fixture list.
inline std::vector<WordRec> FixtureWords() {
    return {
        {"cat", "The cat sleeps on the mat.", "貓", "貓睡在墊子上。"},
        {"sun", "The sun is hot today.", "太陽", "今天太陽很熱。"},
        {"red", "She has a red hat.", "紅色", "她有一頂紅帽子。"},
        {"dog", "My dog runs fast.", "狗", "我的狗跑得很快。"},
        {"cup", "A cup of tea, please.", "杯子", "請給我一杯茶。"},
        {"box", "Put it in the box.", "盒子", "把它放進盒子裡。"},
    };
}

// A temporary assets folder whose four word lists (LevelTab/GameLevelC?Def.txt) hold the words.
class TempAssets {
public:
    explicit TempAssets(const std::vector<WordRec>& words) {
        static int serial = 0;
        dir = std::filesystem::temp_directory_path() /
              ("lexi-play-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::create_directories(dir / "LevelTab");
        for (const char* list : {"GameLevelCEDef", "GameLevelCMDef", "GameLevelCHDef", "GameLevelCLDef"}) {
            std::ofstream out(dir / "LevelTab" / (std::string(list) + ".txt"), std::ios::binary);
            for (auto& w : words)
                out << "{\"" << w.word << "\", \"" << w.example << "\", \"" << w.zhWord << "\", \""
                    << w.zhExample << "\"}+\n";
        }
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::string Path() const { return dir.string(); }

private:
    std::filesystem::path dir;
};

// How the stand-in board behaves.
struct FakeBoardSetup {
    float introTime = 0.5f;   // after Start0, ReadyStartFlag goes 1 -> 2 this much later
    bool neverReady = false;  // ... or never
    int cards = 48, pairs = 6;
    int startZoom = 60, endZoom = 48;
    float rot = -0.15f;
    // A tile with a box collider at the camera target, so taps through the camera can hit it.
    std::string tileName = "MJ:1:2:1:0";
    Vec3 tileSize{6, 6, 1};
};

// Answers Start0, SeledObject and SetHint the way the controller expects of the board.
class FakeBoard : public Component {
public:
    explicit FakeBoard(FakeBoardSetup s) : setup(std::move(s)) {}

    void Awake() override {
        OnMessage("Start0", [this](const MessageArg& a) {
            ++starts;
            startArg = ArgInt(a);
            auto& mc = Shared(engine()).MakeCube;
            mc.FinalFlag = false;
            mc.CardAmount = setup.cards;
            mc.enPairAmounmt = setup.pairs;
            mc.MastStartZoomVal = setup.startZoom;
            mc.MastEndZoomVal = setup.endZoom;
            mc.MastRotVal = setup.rot;
            mc.ReadyStartFlag = 1;
            introLeft = setup.introTime;
            word = Shared(engine()).PlayScript.ExamString;
            if (!setup.tileName.empty()) {
                GameObject* tile = engine().CreateObject(setup.tileName, engine().Find("MjMastObj"));
                tile->SetLocalPosition({0, 3, 0});
                tile->AddComponent<BoxCollider>()->size = setup.tileSize;
            }
        });
        OnMessage("SeledObject", [this](const MessageArg& a) { taps.push_back(ArgString(a)); });
        OnMessage("SetHint", [this](const MessageArg&) { ++hints; });
    }
    void Update(float dt) override {
        if (introLeft <= 0) return;
        introLeft -= dt;
        if (introLeft <= 0 && !setup.neverReady) Shared(engine()).MakeCube.ReadyStartFlag = 2;
    }

    FakeBoardSetup setup;
    int starts = 0;
    int startArg = -1;
    int hints = 0;
    std::string word;
    std::vector<std::string> taps;

private:
    float introLeft = 0;
};

// A game that opens "MainGame" at once; with a stand-in board unless told to use the real one.
class PlayGame {
public:
    struct Options {
        int width = 1280, height = 720;
        bool fakeBoard = true;
        FakeBoardSetup board;
        std::function<void(SharedState&)> before;  // statics to set before the scene starts
        std::vector<WordRec> words = FixtureWords();
        bool soundDevice = true;  // false: a machine with no sound device
    };

    explicit PlayGame(Options o) : opts(std::move(o)), assets(opts.words) {
        Log::Get().SetEcho(false);
        GameOptions go;
        go.seed = 1;
        go.assetsDir = assets.Path();
        go.width = opts.width;
        go.height = opts.height;
        go.noAds = true;
        go.firstScene = "MainGame";
        go.soundDevice = opts.soundDevice;
        game = std::make_unique<Game>(go);
        if (opts.fakeBoard) {
            FakeBoardSetup setup = opts.board;
            game->engine().RegisterScene("MainGame", [setup](Engine& e) {
                PlayScript* play = BuildPlayController(e);
                e.CreateObject("Scripts")->AddComponent<FakeBoard>(setup);
                e.CreateObject("MjMastObj");
                e.CreateObject("CamTarget");
                BuildPlaySceneContent(e, play);
            });
        }
        driver = std::make_unique<Driver>(*game);
        if (opts.before) opts.before(game->State());
        Log::Get().ClearCaptured();
        game->Begin();
    }

    Engine& engine() { return game->engine(); }
    SharedState& State() { return game->State(); }
    PlayScript* play() {
        GameObject* o = engine().Find("PlayScript");
        return o ? o->GetComponent<PlayScript>() : nullptr;
    }
    FakeBoard* board() {
        GameObject* o = engine().Find("Scripts");
        return o ? o->GetComponent<FakeBoard>() : nullptr;
    }
    std::string Do(const std::string& command) { return driver->Execute(command); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) game->Step();
    }
    // Steps until pred holds; returns the number of steps taken, or -1 after maxFrames.
    int StepUntil(const std::function<bool()>& pred, int maxFrames = 2000) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (pred()) return i;
            game->Step();
        }
        return -1;
    }
    // Runs the intro until the board is playable.
    bool UntilPlay() {
        return StepUntil([this] { return play() && play()->StartRunFlag; }) >= 0;
    }
    std::string UiText(const std::string& path) {
        GameObject* o = engine().Find(path);
        if (!o) return "<missing " + path + ">";
        if (auto* t = o->GetComponent<Text>()) return t->GetText();
        if (auto* f = o->GetComponent<InputField>()) return f->GetText();
        return "<no text at " + path + ">";
    }
    bool Active(const std::string& path) {
        GameObject* o = engine().Find(path);
        return o && o->ActiveInHierarchy();
    }

    Options opts;
    TempAssets assets;
    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
};

}  // namespace lexi::test
