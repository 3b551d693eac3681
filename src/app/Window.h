#pragma once
// The desktop host: one SDL window with an OpenGL context running the same fixed 60 Hz steps
// as the headless driver. It shows the splash before anything heavy is prepared, then bakes
// fonts, builds the renderer and opens audio one piece per frame; afterwards it draws only when
// a step changed what is on screen (or the window needs it) and sleeps until the next step or
// event otherwise.
#include <SDL.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Audio.h"
#include "app/InputMap.h"
#include "app/Present.h"
#include "render/Renderer.h"
#include "render/SceneWatch.h"
#include "render/SoftRaster.h"
#include "app/TimedEvents.h"
#include "app/Script.h"
#include "render/Textures.h"
#include "render/UiRenderer.h"
#include "headless/Driver.h"
#include "scenes/Game.h"

namespace lexi {

class WindowHost {
public:
    WindowHost(const GameOptions& options, std::string script, std::string screenshotDir, bool fullscreen);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    int Run();

private:
    bool OpenWindow();
    bool OpenGl();
    void PrepareSplash();
    void DrawSplashOnCpu(int width, int height);
    void NoteFirstFrame();
    void HandleEvent(const SDL_Event& e);
    void SyncScreen();
    void RunScript();
    // The commands only the window has ("sleep", "frametime", "stats", "rect").
    std::string HostCommand(const Driver::Call& call);
    static bool IsHostCommand(const std::string& line);
    bool Screenshot(const std::string& file);
    void PrepareNext();
    void DrawFrame(const std::string& screenshotPath = {}, bool* screenshotOk = nullptr);
    // A small part of the interface over the finished still picture, drawn apart from the
    // window's framebuffer and put on the window; false when it cannot be (then the window's
    // frame draws it).
    bool DrawPartApart(const Rect& region);
    void NoteUiChange(const SceneWatch::Change& ch);
    void AddDirty(const Rect& r);
    double Now() const;
    double SinceStart() const;

    GameOptions options;
    std::string scriptPath, screenshotDir;
    bool fullscreen;

    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int widthPx = 0, heightPx = 0;
    float pixelsPerPoint = 1;

    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<AudioOutput> audio;
    std::unique_ptr<InputMap> input;
    TimedEvents pendingInput;
    ScriptSource script;
    SceneWatch watch;
    Presenter presenter;

    // Start-up work done one piece per frame after the first frame is on screen.
    struct Stage {
        const char* name;
        std::function<void()> run;
    };
    std::vector<Stage> stages;
    size_t stagesDone = 0;
    double prepareMs = 0;
    std::string prepareReport;

    bool running = true;
    bool worldDirty = true, uiDirty = true;
    // What the next frame must redraw of the interface: everything, or only dirtyRect.
    bool uiFull = true;
    bool haveDirtyRect = false;
    Rect dirtyRect;
    std::vector<uint32_t> partShown;  // what the last part put on the window (empty after a frame)
    int partShownRect[4] = {};
    long long partialFrames = 0;
    long long cpuParts = 0;  // of which drawn apart and put on the window by the CPU
    int quietSteps = 0;
    int sleptSteps = 0;  // steps a quiet sleep left to run together
    Uint32 wakeEvent = 0;  // posted when a script pipe has lines
    bool scriptBacklog = false;
    bool textInputOn = false;
    bool menuLogged = false;
    bool firstFrameLogged = false;
    double sceneBegan = 0;
    long long trimmedLoads = 0;
    long long trimmedPaintings = 0;
    double trimAt = 0;
    std::unique_ptr<SoftFrame> splashFrame;  // the CPU first frame, until it is on the window
    long long framesDrawn = 0;
    double nextStep = 0;
    double scriptSleepUntil = 0;
    std::chrono::steady_clock::time_point clockStart;
};

}  // namespace lexi
