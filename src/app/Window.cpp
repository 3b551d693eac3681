#include "app/Window.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <iostream>
#include <system_error>

#include "render/Gl.h"
#include "app/Screenshot.h"
#include "app/WindowPixels.h"
#include "art/ArtCache.h"
#include "art/Fonts.h"
#include "art/Pictures.h"
#include "platform/AdClient.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Speech.h"
#include "platform/Ui.h"
#include "tools_entry.h"

namespace lexi {

namespace {

// The window's rows of the driver's command table, with their usage.
constexpr std::pair<const char*, const char*> kHostCommands[] = {
    {"sleep", "sleep S"}, {"frametime", "frametime [N]"}, {"stats", "stats"}, {"rect", "rect PATH"},
    {"grab", "grab FILE"}};

// Taken while the program's statics are set up, as close to launch as the program can see.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr double kStep = 1.0 / 60.0;
// After a long pause (a dragged window, a font bake) the game catches up at most this many
// steps and lets the rest of the time go: it never changes dt.
constexpr int kMaxCatchUp = 12;
// When nothing on screen changed for kQuietSteps steps, the host sleeps until the next change
// the game expects, at most kLongestSleep, and runs the steps due then together.
constexpr int kQuietSteps = 30;
constexpr double kLongestSleep = 1.0;
constexpr Color kSplashBackground{0.98f, 0.95f, 0.88f, 1};

long long EpochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// LEXI_TRACE=1 logs where start-up time goes and why each frame is drawn.
bool Tracing() {
    static const bool on = [] {
        const char* v = std::getenv("LEXI_TRACE");
        return v && *v && *v != '0';
    }();
    return on;
}

void Trace(const char* what, double ms) {
    if (Tracing()) LogLine(std::string("trace ") + what + " " + std::to_string(static_cast<int>(std::lround(ms))) + " ms");
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

int RunWindow(const GameOptions& options, const std::string& script, const std::string& screenshotDir,
              bool fullscreen) {
    // Only a script's state answers read the log back; a player's game keeps no copy of it.
    Log::Get().SetCapture(!script.empty());
    WindowHost host(options, script, screenshotDir, fullscreen);
    return host.Run();
}

WindowHost::WindowHost(const GameOptions& o, std::string scriptFile, std::string shotDir, bool full)
    : options(o), scriptPath(std::move(scriptFile)), screenshotDir(std::move(shotDir)), fullscreen(full),
      clockStart(kProcessStart) {
    options.headless = false;
}

WindowHost::~WindowHost() {
    // GL objects go while the context still exists.
    if (game) game->engine().SetAudio(nullptr);
    if (auto* speech = game ? game->engine().Service<Speech>() : nullptr) speech->SetOutput(nullptr);
    audio.reset();
    renderer.reset();
    ui.reset();
    textures.reset();
    driver.reset();
    game.reset();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
}

double WindowHost::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - clockStart).count();
}

double WindowHost::SinceStart() const { return Now() * 1000.0; }

bool WindowHost::OpenWindow() {
    // Fingers are read as fingers; a click on the window while another has the focus counts.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL cannot start: %s\n", SDL_GetError());
        return false;
    }
    Trace("sdl", SinceStart());
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = SDL_CreateWindow("LexiTiles", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                              options.height, flags);
    if (!window) {
        std::fprintf(stderr, "window cannot open: %s\n", SDL_GetError());
        return false;
    }
    Trace("sdl window", SinceStart());
    return true;
}

bool WindowHost::OpenGl() {
    context = SDL_GL_CreateContext(window);
    if (!context) {
        // Phones and browsers offer GLES 3.0 only; the shaders are written for both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        context = SDL_GL_CreateContext(window);
        gl::SetEs(true);
    }
    if (!context) {
        std::fprintf(stderr, "no OpenGL 3.3 or GLES 3.0 context: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    Trace("context", SinceStart());
    glewExperimental = GL_TRUE;
    GLenum err = glewInit();
    if (err != GLEW_OK && err != GLEW_ERROR_NO_GLX_DISPLAY) {
        std::fprintf(stderr, "GL functions cannot be loaded: %s\n", reinterpret_cast<const char*>(glewGetErrorString(err)));
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    if (SDL_GL_SetSwapInterval(1) != 0) SDL_GL_SetSwapInterval(0);
    SDL_StopTextInput();
    presenter.Init(window);
    return true;
}

void WindowHost::SyncScreen() {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    SDL_GetWindowSize(window, &pw, &ph);
    w = std::max(1, w);
    h = std::max(1, h);
    pixelsPerPoint = pw > 0 ? static_cast<float>(w) / pw : 1.0f;
    if (w != widthPx || h != heightPx) {
        widthPx = w;
        heightPx = h;
        worldDirty = uiDirty = uiFull = true;
    }
    if (game) {
        Screen& s = game->engine().screen();
        s.width = w;
        s.height = h;
        float ddpi = 0;
        if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0)
            s.dpi = ddpi;
    }
}

void WindowHost::PrepareSplash() {
    textures = std::make_unique<TextureCache>();
    ui = std::make_unique<UiRenderer>(*textures);
    ui->Prepare();
    game = std::make_unique<Game>(options);
    driver = std::make_unique<Driver>(*game);
    driver->screenshot = [this](const std::string& f) { return Screenshot(f); };
    // The window's own commands are rows of the driver's table: one dispatch, one usage list.
    for (const auto& [name, usage] : kHostCommands)
        driver->AddCommand({name, usage, [this](const Driver::Call& c) { return HostCommand(c); }});
    input = std::make_unique<InputMap>(game->engine().inputQueue());
    // Laid out for the size asked for; redrawn should the window come out otherwise.
    Screen& screen = game->engine().screen();
    screen.width = options.width;
    screen.height = options.height;
    game->Begin();
    DrawSplashOnCpu(options.width, options.height);
}

int WindowHost::Run() {
    Trace("main", SinceStart());
    // Without a session bus (Xvfb, CI), SDL's D-Bus use would autolaunch one: a daemon left
    // behind by every run and 20 ms before the first frame. Point it at nothing instead (here,
    // before a second thread could be reading the environment).
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent", 0);
    // The start scene and its first frame are made on a second thread while SDL opens the
    // window, which here is mostly waiting for the GL driver to load. Where no thread can be
    // had, the same is done after the window opens: nothing needs the thread.
    std::future<void> splash;
    try {
        splash = std::async(std::launch::async, [this] { PrepareSplash(); });
    } catch (const std::system_error&) {
    }
    const bool opened = OpenWindow();
    if (splash.valid()) splash.get();
    else PrepareSplash();
    if (!opened) return 1;
    Trace("scene", SinceStart());
    SyncScreen();
    if (splashFrame && (splashFrame->Width() != widthPx || splashFrame->Height() != heightPx))
        DrawSplashOnCpu(widthPx, heightPx);
    if (splashFrame && PutOnWindow(window, *splashFrame)) NoteFirstFrame();
    splashFrame.reset();
    // The start scene's clock runs from its first frame on screen: the steps GL's start-up
    // takes are caught up, so the menu opens 0.75 s after the splash appeared.
    sceneBegan = Now();
    Trace("cpu frame", SinceStart());

    if (!OpenGl()) return 1;
    Trace("gl", SinceStart());
    renderer = std::make_unique<Renderer>(*textures);
    if (!ui->InitGl()) LogLine("The interface shader cannot be built; the window shows no interface");
    audio = std::make_unique<AudioOutput>();
    Trace("interface", SinceStart());
    DrawFrame();

    stages = {
        {"renderer", [this] {
             if (!renderer->Init()) LogLine("The 3D renderer cannot start; only the interface is drawn");
         }},
        {"audio", [this] {
             if (!audio->Open()) return;
             game->engine().SetAudio(audio.get());
             if (auto* speech = game->engine().Service<Speech>()) speech->SetOutput(audio.get());
         }},
        // The word lists' 2,400 characters are not baked ahead (4 MB of atlas for the few a
        // set shows): each scene's texts are, as it first shows (UiRenderer).
        {"glyphs", [this] { ui->SeedBase(); }},
        {"fonts", [this] { ui->BakeIfNeeded(); }},
        {"icon", [this] {
             // For task bars and window lists: the installed icon's own drawing.
             Bitmap icon = AppIconBitmap(64);
             if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(icon.rgba.data(), icon.width, icon.height, 32,
                                                                     icon.width * 4, SDL_PIXELFORMAT_RGBA32)) {
                 SDL_SetWindowIcon(window, s);
                 SDL_FreeSurface(s);
             }
         }},
    };
    if (!scriptPath.empty() && !script.Open(scriptPath)) return 2;
    wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent == static_cast<Uint32>(-1)) wakeEvent = 0;
    if (wakeEvent != 0)
        script.WakeOnInput([type = wakeEvent] {
            SDL_Event ev{};
            ev.type = type;
            SDL_PushEvent(&ev);
        });

    nextStep = sceneBegan;
    SDL_Event ev;
    while (running) {
        while (SDL_PollEvent(&ev)) HandleEvent(ev);
        if (!running) break;
        if (stagesDone < stages.size()) PrepareNext();
        RunScript();
        if (!running) break;

        double now = Now();
        int steps = 0;
        Engine& engine = game->engine();
        // The steps a quiet sleep left to run together are all run; a stall of the host's own
        // (a dragged window) is caught up only so far.
        while (nextStep <= now && steps < kMaxCatchUp + sleptSteps) {
            pendingInput.DeliverUntil(nextStep, [this](const SDL_Event& e) {
                input->Handle(e, pixelsPerPoint, widthPx, heightPx);
            });
            game->Step(static_cast<float>(kStep));
            nextStep += kStep;
            ++steps;
            if (engine.QuitRequested()) running = false;
        }
        if (nextStep <= now) nextStep = now + kStep;
        sleptSteps = 0;
        if (!running) break;
        bool refine = false;
        if (steps > 0) {
            watch.SetExtraUi(AdFingerprint(engine));
            SceneWatch::Change ch = watch.Check(engine);
            worldDirty = worldDirty || ch.world || renderer->Animating();
            NoteUiChange(ch);
            // A clock ticking in its corner keeps a screen quiet; anything moving does not.
            bool moving = ch.world || renderer->Animating() || (ch.ui && !ch.uiContentOnly);
            quietSteps = moving ? 0 : quietSteps + steps;
            // A scene that stood still for a step gets its anti-aliased picture, one sample a step.
            refine = !worldDirty && renderer->Ready() && !renderer->StillComplete();
        }
        if (Now() >= ui->NextChangeTime()) {
            // The caret blinks inside its field.
            if (InputField* f = game->Ui().Focused()) AddDirty(f->ScreenRect());
            else uiFull = true;
            uiDirty = true;
        }

        bool typing = game->Ui().Focused() != nullptr;
        if (typing != textInputOn) {
            textInputOn = typing;
            if (typing) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        // A scene just loaded is shown once it has run a step: its components' start-up picks
        // what it shows (the play scene's background for the difficulty, say).
        const bool sceneStarted = engine.Frame() > engine.SceneLoadFrame() || engine.SceneLoads() <= 1;
        if (sceneStarted && (worldDirty || uiDirty || refine)) DrawFrame();
        audio->PauseWhenSilent();
        // A new scene's pictures give their pixels back as they are uploaded; a second later
        // the pictures the last scene showed and this one does not let their textures go, the
        // pictures and faces painted ahead that no texture took hand their pixels back, the
        // art's fonts close, and the freed pages go back to the system.
        if (engine.SceneLoads() != trimmedLoads) {
            trimmedLoads = engine.SceneLoads();
            textures->NewScene();
            trimAt = Now() + 1.0;
        }
        // A picture painted as it is first drawn opens the art's fonts again: they close a
        // second after the last such picture too.
        if (textures->Paintings() != trimmedPaintings) {
            trimmedPaintings = textures->Paintings();
            trimAt = Now() + 1.0;
        }
        if (trimAt > 0 && Now() >= trimAt) {
            textures->DropUnseen();
            art::ReleaseFonts();
            if (auto* art = engine.Service<ArtCache>()) art->ReleaseUndrawn();
            malloc_trim(0);
            trimAt = 0;
        }

        // Only start-up work and a script with lines left keep the loop from sleeping; a pipe's
        // lines wake it.
        bool busy = stagesDone < stages.size() || scriptBacklog ||
                    (script.IsOpen() && !script.IsPipe() && !script.Ended() && Now() >= scriptSleepUntil);
        // A screen that has not changed for half a second sleeps until the step in which the
        // game expects its next change (the clock's next second, a timer's end), at most a
        // second, and then runs the steps due together: the same steps with the same dt, less
        // waking. Input wakes it at once.
        double due = nextStep;
        if (quietSteps >= kQuietSteps) {
            const double ahead = std::min(engine.NextWake(), kLongestSleep);
            const long long batch = std::max(1LL, static_cast<long long>(std::ceil(ahead / kStep - 1e-6)));
            due = nextStep + static_cast<double>(batch - 1) * kStep;
            sleptSteps = static_cast<int>(batch);
        }
        due = std::min(due, ui->NextChangeTime());
        if (scriptSleepUntil > Now()) due = std::min(due, scriptSleepUntil);
        double wait = busy ? 0.0 : due - Now();
        if (wait > 0) {
            int ms = static_cast<int>(std::ceil(wait * 1000.0));
            if (SDL_WaitEventTimeout(&ev, ms)) HandleEvent(ev);
        }
    }
    return 0;
}

void WindowHost::DrawSplashOnCpu(int width, int height) {
    // The splash's first frame, drawn on the CPU to go on the window before GL can draw; the
    // first GL frame draws the same picture over it.
    auto px = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    splashFrame = std::make_unique<SoftFrame>(
        width, height, px(kSplashBackground.r) << 16 | px(kSplashBackground.g) << 8 | px(kSplashBackground.b));
    // Kept only when it shows the whole splash.
    if (!ui->DrawOnCpu(game->engine(), *splashFrame)) splashFrame.reset();
}

void WindowHost::NoteFirstFrame() {
    if (firstFrameLogged) return;
    firstFrameLogged = true;
    LogLine("First frame drawn after " + std::to_string(std::lround(SinceStart())) + " ms (clock " +
            std::to_string(EpochMs()) + ")");
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        running = false;
        return;
    }
    if (wakeEvent != 0 && e.type == wakeEvent) return;  // a script's lines: read in the loop
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: SyncScreen(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: worldDirty = uiDirty = uiFull = true; break;
            default: break;
        }
        return;
    }
    // Input waits for the step of its own time; until it is delivered the host runs every step
    // as it falls due.
    pendingInput.Push(e, Now(), SDL_GetTicks());
    quietSteps = 0;
}

void WindowHost::PrepareNext() {
    double t0 = Now();
    const Stage& s = stages[stagesDone];
    s.run();
    double ms = (Now() - t0) * 1000.0;
    prepareMs += ms;
    prepareReport += std::string(prepareReport.empty() ? "" : ", ") + s.name + " " +
                     std::to_string(static_cast<int>(std::lround(ms)));
    ++stagesDone;
    if (stagesDone == stages.size()) {
        // Start-up's scratch (font baking, shader building) goes back to the system.
        malloc_trim(0);
        LogLine("Prepared in " + std::to_string(static_cast<int>(std::lround(prepareMs))) + " ms (" + prepareReport + ")");
        worldDirty = uiDirty = uiFull = true;
    }
    // The steps this took are caught up next, so the menu still opens 0.75 s after the splash.
}

void WindowHost::RunScript() {
    // Scripts see the game as a player does: after start-up preparation.
    if (!script.IsOpen() || Now() < scriptSleepUntil || stagesDone < stages.size()) return;
    std::string raw;
    int executed = 0;
    int lines = 0;
    for (; running && lines < 500 && Now() >= scriptSleepUntil && script.Next(raw); ++lines) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::string answer = driver->Execute(line);
        if (!IsHostCommand(line)) ++executed;
        std::cout << answer << '\n' << std::flush;
        if (driver->QuitRequested() || game->engine().QuitRequested()) running = false;
        SDL_PumpEvents();
    }
    scriptBacklog = lines >= 500;  // more may be waiting: read on without sleeping
    if (executed > 0) {
        // The commands moved the game on; show it, and let the live clock start from now.
        worldDirty = uiDirty = uiFull = true;
        watch.Reset();
        nextStep = Now() + kStep;
    }
}

bool WindowHost::IsHostCommand(const std::string& line) {
    const std::vector<std::string> args = Driver::Tokenize(line);
    if (args.empty()) return false;
    for (const auto& [name, usage] : kHostCommands)
        if (args[0] == name) return true;
    return false;
}

std::string WindowHost::HostCommand(const Driver::Call& call) {
    const std::vector<std::string>& args = call.args;
    const std::string& line = call.line;
    Json j;
    if (args[0] == "sleep") {
        double s = args.size() > 1 ? std::atof(args[1].c_str()) : 0;
        if (!(s >= 0 && s < 3600)) {
            j.BeginObject().Key("error").Str("sleep S: bad S").EndObject();
            return j.str();
        }
        // Runs the window live, in real time, before the next command.
        scriptSleepUntil = Now() + s;
        j.BeginObject().Key("ok").Bool(true).Key("sleep").Num(s).EndObject();
        return j.str();
    }
    if (args[0] == "grab") {
        // What the window shows now, drawn whole or in parts, without drawing it again: the
        // check that a screen drawn in parts equals the same screen drawn whole.
        std::string path = args.size() > 1 ? args[1] : "";
        if (!screenshotDir.empty() && !path.empty() && path[0] != '/') path = screenshotDir + "/" + path;
        std::vector<unsigned char> shown;
        bool ok = !path.empty() && ReadFromWindow(window, widthPx, heightPx, shown) &&
                  WritePng(path, widthPx, heightPx, shown);
        if (ok) j.BeginObject().Key("ok").Bool(true).Key("partialFrames").Num(static_cast<double>(partialFrames)).EndObject();
        else j.BeginObject().Key("error").Str("grab FILE: cannot write " + path).EndObject();
        return j.str();
    }
    if (args[0] == "frametime") {
        // Draws the current scene N times in full (3D layer and interface), each to the screen,
        // and reports the wall time per frame: the renderer's cost, for the benchmarks.
        int n = args.size() > 1 ? std::atoi(args[1].c_str()) : 60;
        n = std::clamp(n, 1, 10000);
        std::vector<double> ms, scene, present, iface, swap;  // present: a still frame's clock tick
        auto median = [](std::vector<double>& v) {
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        };
        for (int i = 0; i < n; ++i) {
            double t0 = Now();
            worldDirty = uiDirty = true;
            DrawFrame();
            glFinish();
            ms.push_back((Now() - t0) * 1000.0);
        }
        // The same frame in parts, each finished before the next starts.
        for (int i = 0; i < std::min(n, 30); ++i) {
            Engine& engine = game->engine();
            double t0 = Now();
            renderer->DrawDirect(engine, t0, widthPx, heightPx);
            glFinish();
            double t1 = Now();
            ui->Draw(engine, widthPx, heightPx, t1);
            glFinish();
            double t2 = Now();
            presenter.PresentAll();
            glFinish();
            double t3 = Now();
            scene.push_back((t1 - t0) * 1000);
            iface.push_back((t2 - t1) * 1000);
            swap.push_back((t3 - t2) * 1000);
        }
        // A still frame whose clock ticked: the clock's corner only, as a still board costs.
        for (int i = 0; i < std::min(n, 30); ++i) {
            Engine& engine = game->engine();
            if (!renderer->StillComplete())
                while (renderer->Refine(engine, Now(), widthPx, heightPx)) {
                }
            double t0 = Now();
            Rect r{widthPx * 0.3f, 0, widthPx * 0.2f, heightPx * 0.15f};
            bool part = presenter.CanPresentPart();
            renderer->PresentCache(widthPx, heightPx, part ? &r : nullptr);
            ui->Draw(engine, widthPx, heightPx, t0, part ? &r : nullptr);
            if (part) presenter.PresentPart(r, widthPx, heightPx);
            else presenter.PresentAll();
            glFinish();
            present.push_back((Now() - t0) * 1000);
        }
        std::sort(ms.begin(), ms.end());
        j.BeginObject()
            .Key("frames").Int(n)
            .Key("median_ms").Num(ms[ms.size() / 2])
            .Key("p90_ms").Num(ms[std::min(ms.size() - 1, ms.size() * 9 / 10)])
            .Key("min_ms").Num(ms.front())
            .Key("max_ms").Num(ms.back())
            .Key("scene_ms").Num(median(scene))
            .Key("clock_tick_ms").Num(median(present))
            .Key("partial_present").Bool(presenter.CanPresentPart())
            .Key("interface_ms").Num(median(iface))
            .Key("swap_ms").Num(median(swap))
            .Key("instances").Int(renderer->LastInstances())
            .Key("draw_calls").Int(renderer->LastDrawCalls())
            .EndObject();
        return j.str();
    }
    if (args[0] == "stats") {
        // What the window has done so far: frames drawn in full and in part, and the steps run.
        j.BeginObject()
            .Key("frames").Int(framesDrawn)
            .Key("partial_frames").Int(partialFrames)
            .Key("cpu_parts").Int(cpuParts)
            .Key("steps").Int(game->engine().Frame())
            .Key("objects").Int(static_cast<long long>(game->engine().Objects().size()))
            .Key("texture_bytes").Int(static_cast<long long>(textures->Bytes()))
            .Key("font_bytes").Int(static_cast<long long>(ui->Fonts().TextureBytes()))
            .EndObject();
        return j.str();
    }
    if (args[0] == "rect") {
        std::string path = Trim(line.substr(4));
        if (path.size() > 1 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        GameObject* o = game->engine().Find(path);
        Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        if (!w) {
            j.BeginObject().Key("error").Str("no widget at " + path).EndObject();
            return j.str();
        }
        // Window coordinates (points), what an X client clicks at.
        Rect r = w->ScreenRect();
        float k = 1.0f / pixelsPerPoint;
        j.BeginObject()
            .Key("x").Num(r.x * k).Key("y").Num(r.y * k).Key("w").Num(r.w * k).Key("h").Num(r.h * k)
            .Key("cx").Num(r.Center().x * k).Key("cy").Num(r.Center().y * k)
            .Key("active").Bool(o->ActiveInHierarchy())
            .EndObject();
        return j.str();
    }
    return Driver::Error("unknown command " + args[0]);
}

bool WindowHost::Screenshot(const std::string& file) {
    std::string path = file;
    if (!screenshotDir.empty() && !path.empty() && path[0] != '/') path = screenshotDir + "/" + path;
    SyncScreen();
    // Pictures are taken of the finished, anti-aliased frame.
    Engine& engine = game->engine();
    if (renderer->Ready()) {
        renderer->DropStill();
        while (renderer->Refine(engine, Now(), widthPx, heightPx)) {
        }
    }
    worldDirty = false;
    uiDirty = uiFull = true;
    bool ok = false;
    DrawFrame(path, &ok);
    return ok;
}

void WindowHost::NoteUiChange(const SceneWatch::Change& ch) {
    if (!ch.ui) return;
    uiDirty = true;
    if (!ch.uiContentOnly) {
        uiFull = true;
        return;
    }
    for (const GameObject* o : ch.changedWidgets)
        if (auto* w = o->GetComponent<Widget>()) AddDirty(w->ScreenRect());
}

void WindowHost::AddDirty(const Rect& raw) {
    // A margin for what a widget draws past its rectangle (a button's shadow, a squeezed text).
    float m = std::max(6.0f, raw.h * 0.15f);
    Rect r{raw.x - m, raw.y - m, raw.w + 2 * m, raw.h + 2 * m};
    if (!haveDirtyRect) {
        dirtyRect = r;
        haveDirtyRect = true;
        return;
    }
    float x0 = std::min(dirtyRect.x, r.x), y0 = std::min(dirtyRect.y, r.y);
    float x1 = std::max(dirtyRect.x + dirtyRect.w, r.x + r.w), y1 = std::max(dirtyRect.y + dirtyRect.h, r.y + r.h);
    dirtyRect = {x0, y0, x1 - x0, y1 - y0};
}

bool WindowHost::DrawPartApart(const Rect& region) {
    const int x0 = std::clamp(static_cast<int>(std::floor(region.x)), 0, widthPx);
    const int y0 = std::clamp(static_cast<int>(std::floor(region.y)), 0, heightPx);
    const int x1 = std::clamp(static_cast<int>(std::ceil(region.x + region.w)), 0, widthPx);
    const int y1 = std::clamp(static_cast<int>(std::ceil(region.y + region.h)), 0, heightPx);
    const int w = x1 - x0, h = y1 - y0;
    // Small parts only (a clock, a counter); a big one is as cheap through the window.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h * 32 > static_cast<long long>(widthPx) * heightPx) return false;
    const GLuint fbo = renderer->BeginPart(x0, y0, w, h);
    if (!fbo) return false;
    ui->DrawPart(game->engine(), widthPx, heightPx, Now(), region, {fbo, x0, heightPx - y1});
    std::vector<uint32_t> pixels;
    renderer->ReadPart(pixels);
    SoftFrame frame(w, h, std::move(pixels), x0, y0);
    // Only the pixels that differ from the last part put there travel (a clock's last digit).
    const int rect[4] = {x0, y0, w, h};
    int bx0 = 0, by0 = 0, bx1 = w, by1 = h;
    if (partShown.size() == frame.Pixels().size() && std::equal(rect, rect + 4, partShownRect)) {
        bx0 = w, by0 = h, bx1 = 0, by1 = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (partShown[i] == frame.Pixels()[i]) continue;
                bx0 = std::min(bx0, x);
                by0 = std::min(by0, y);
                bx1 = std::max(bx1, x + 1);
                by1 = std::max(by1, y + 1);
            }
    }
    if (!PutPartOnWindow(window, frame, bx0, by0, std::max(0, bx1 - bx0), std::max(0, by1 - by0))) return false;
    partShown = frame.Pixels();
    std::copy(rect, rect + 4, partShownRect);
    return true;
}

void WindowHost::DrawFrame(const std::string& screenshotPath, bool* screenshotOk) {
    Engine& engine = game->engine();
    double now = Now();
    // Only the interface changed, inside known rectangles, over a finished still picture:
    // redraw and show just that part.
    bool part = !worldDirty && !uiFull && haveDirtyRect && screenshotPath.empty() && renderer->Ready() &&
                renderer->StillComplete() && presenter.CanPresentPart();
    // Whole pixels, so the still picture put back, the interface drawn over it and the part
    // shown cover exactly the same pixels (a fraction rounded two ways left a seam).
    const float rx0 = std::max(0.0f, std::floor(dirtyRect.x)), ry0 = std::max(0.0f, std::floor(dirtyRect.y));
    const float rx1 = std::min(static_cast<float>(widthPx), std::ceil(dirtyRect.x + dirtyRect.w));
    const float ry1 = std::min(static_cast<float>(heightPx), std::ceil(dirtyRect.y + dirtyRect.h));
    Rect region{rx0, ry0, std::max(0.0f, rx1 - rx0), std::max(0.0f, ry1 - ry0)};
    // A clock's tick over a finished still picture is drawn apart, in a framebuffer of its own
    // size, and put on the window by the CPU: the GL driver works on a few of its tiles instead
    // of the window's, for the one change a still board makes.
    if (part && DrawPartApart(region)) {
        if (Tracing())
            LogLine("trace frame " + std::to_string(engine.Frame()) + " at " + std::to_string(std::lround(SinceStart())) +
                    " ms: part drawn apart");
        ++partialFrames;
        ++cpuParts;
        ++framesDrawn;
        worldDirty = uiDirty = uiFull = haveDirtyRect = false;
        return;
    }
    partShown.clear();  // the window's own frame goes over whatever was put on it
    if (Tracing())
        LogLine("trace frame " + std::to_string(engine.Frame()) + " at " + std::to_string(std::lround(SinceStart())) +
                " ms: " +
                (worldDirty ? "moving" : part ? "part" : !renderer->StillComplete() ? "still sample" : "still") +
                (uiFull ? ", whole interface" : ""));
    if (!renderer->Ready()) {
        Renderer::Clear(kSplashBackground.r, kSplashBackground.g, kSplashBackground.b);
    } else if (worldDirty) {
        renderer->DrawDirect(engine, now, widthPx, heightPx);
    } else {
        if (!renderer->StillComplete()) renderer->Refine(engine, now, widthPx, heightPx);
        renderer->PresentCache(widthPx, heightPx, part ? &region : nullptr);
    }
    ui->Draw(engine, widthPx, heightPx, now, part ? &region : nullptr);
    if (renderer->Ready() && !part) renderer->DrawOverlay(widthPx, heightPx);
    if (!screenshotPath.empty()) {
        bool ok = WriteScreenshot(screenshotPath, widthPx, heightPx);
        if (screenshotOk) *screenshotOk = ok;
    }
    if (part) {
        presenter.PresentPart(region, widthPx, heightPx);
        ++partialFrames;
    } else {
        presenter.PresentAll();
    }
    worldDirty = uiDirty = false;
    uiFull = false;
    haveDirtyRect = false;
    ++framesDrawn;
    NoteFirstFrame();
    if (!menuLogged && engine.SceneName() == "Menu") {
        menuLogged = true;
        LogLine("Menu drawn after " + std::to_string(std::lround(SinceStart())) + " ms (clock " +
                std::to_string(EpochMs()) + ")");
    }
}

}  // namespace lexi
