#include "app/Window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/Gl.h"
#include "app/Screenshot.h"
#include "platform/AdClient.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "tools_entry.h"

namespace lexi {

namespace {

// Taken while the program's statics are set up, as close to launch as the program can see.
const auto kProcessStart = std::chrono::steady_clock::now();

constexpr double kStep = 1.0 / 60.0;
// After a long pause (a dragged window, a font bake) the game catches up at most this many
// steps and lets the rest of the time go: it never changes dt.
constexpr int kMaxCatchUp = 12;
constexpr Color kSplashBackground{0.98f, 0.95f, 0.88f, 1};
constexpr const char* kProgressPath = "Canvas/Splash/Progress";
constexpr const char* kWordLists[] = {"LevelTab/GameLevelCEDef", "LevelTab/GameLevelCMDef", "LevelTab/GameLevelCHDef",
                                      "LevelTab/GameLevelCLDef"};

long long EpochMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// LEXI_TRACE=1 logs where start-up time goes.
void Trace(const char* what, double ms) {
    static const bool on = [] {
        const char* v = std::getenv("LEXI_TRACE");
        return v && *v && *v != '0';
    }();
    if (on) LogLine(std::string("trace ") + what + " " + std::to_string(static_cast<int>(std::lround(ms))) + " ms");
}

int MsaaSamples() {
    if (const char* v = std::getenv("LEXI_MSAA"); v && *v) return std::atoi(v);
    return 4;
}

// What the ad overlay shows, folded into the interface fingerprint.
uint64_t AdFingerprint(Engine& engine) {
    AdClient* c = engine.Service<AdClient>();
    if (!c) return 0;
    AdOverlay o = c->Overlay();
    uint64_t h = (o.bannerVisible ? 1u : 0u) | (o.interstitialVisible ? 2u : 0u);
    for (float v : {o.bannerRect.x, o.bannerRect.y, o.bannerRect.w, o.bannerRect.h, o.interstitialCloseRect.x,
                    o.interstitialCloseRect.y})
        h = h * 1099511628211ull + static_cast<uint64_t>(std::lround(v));
    for (const std::string* s : {&o.bannerLabel, &o.interstitialLabel, &o.interstitialDetail})
        h = h * 1099511628211ull + std::hash<std::string>()(*s);
    return h;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n"), b = s.find_last_not_of(" \t\r\n");
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

int RunWindow(const GameOptions& options, const std::string& script, const std::string& screenshotDir,
              bool fullscreen) {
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
    // The 3D layer has its own depth buffer; the window needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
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
        worldDirty = uiDirty = true;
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

int WindowHost::Run() {
    Trace("main", SinceStart());
    if (!OpenWindow()) return 1;
    Trace("window", SinceStart());
    textures = std::make_unique<TextureCache>();
    renderer = std::make_unique<Renderer>(*textures);
    ui = std::make_unique<UiRenderer>(*textures);
    if (!ui->Init()) LogLine("The interface shader cannot be built; the window shows no interface");
    audio = std::make_unique<AudioOutput>();
    Trace("interface", SinceStart());

    game = std::make_unique<Game>(options);
    Trace("game", SinceStart());
    driver = std::make_unique<Driver>(*game);
    driver->screenshot = [this](const std::string& f) { return Screenshot(f); };
    input = std::make_unique<InputMap>(game->engine().inputQueue());
    SyncScreen();
    game->Begin();
    Trace("scene", SinceStart());
    DrawFrame();

    stages = {
        {"renderer", [this] {
             if (!renderer->Init(MsaaSamples())) LogLine("The 3D renderer cannot start; only the interface is drawn");
         }},
        {"audio", [this] {
             if (audio->Open()) game->engine().SetAudio(audio.get());
         }},
        {"glyphs", [this] {
             ui->SeedBase();
             for (const char* path : kWordLists)
                 if (auto text = game->engine().resources().LoadText(path)) ui->SeedGlyphs(text->text);
         }},
        {"fonts", [this] { ui->BakeIfNeeded(); }},
    };
    if (!scriptPath.empty() && !script.Open(scriptPath)) return 2;

    nextStep = Now();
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
        while (nextStep <= now && steps < kMaxCatchUp) {
            game->Step(static_cast<float>(kStep));
            nextStep += kStep;
            ++steps;
            if (engine.QuitRequested()) running = false;
        }
        if (nextStep <= now) nextStep = now + kStep;
        if (!running) break;
        if (steps > 0) {
            watch.SetExtraUi(AdFingerprint(engine));
            SceneWatch::Change ch = watch.Check(engine);
            worldDirty = worldDirty || ch.world || renderer->Animating();
            uiDirty = uiDirty || ch.ui;
        }
        if (Now() >= ui->NextChangeTime()) uiDirty = true;

        bool typing = game->ui().Focused() != nullptr;
        if (typing != textInputOn) {
            textInputOn = typing;
            if (typing) SDL_StartTextInput();
            else SDL_StopTextInput();
        }
        if (worldDirty || uiDirty) DrawFrame();

        bool busy = stagesDone < stages.size() || (script.IsOpen() && !script.Ended() && Now() >= scriptSleepUntil);
        double wait = nextStep - Now();
        if (busy && wait > 0.004) wait = 0.004;  // a pipe is polled a few times a step
        if (wait > 0) {
            int ms = static_cast<int>(std::ceil(wait * 1000.0));
            if (SDL_WaitEventTimeout(&ev, ms)) HandleEvent(ev);
        }
    }
    return 0;
}

void WindowHost::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        running = false;
        return;
    }
    if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED: SyncScreen(); break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED: worldDirty = uiDirty = true; break;
            default: break;
        }
        return;
    }
    input->Handle(e, pixelsPerPoint, widthPx, heightPx);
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
    UpdateProgress();
    if (stagesDone == stages.size()) {
        LogLine("Prepared in " + std::to_string(static_cast<int>(std::lround(prepareMs))) + " ms (" + prepareReport + ")");
        worldDirty = true;
    }
    // Preparing takes real time; the game does not jump ahead to make up for it.
    nextStep = std::max(nextStep, Now());
}

void WindowHost::UpdateProgress() {
    Engine& engine = game->engine();
    if (engine.SceneName() != "Start") return;
    if (GameObject* o = engine.Find(kProgressPath))
        if (auto* bar = o->GetComponent<Scrollbar>())
            bar->value = stages.empty() ? 1.0f : static_cast<float>(stagesDone) / stages.size();
}

void WindowHost::RunScript() {
    // Scripts see the game as a player does: after start-up preparation.
    if (!script.IsOpen() || Now() < scriptSleepUntil || stagesDone < stages.size()) return;
    std::string raw;
    int executed = 0;
    while (running && executed < 500 && Now() >= scriptSleepUntil && script.Next(raw)) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        bool handled = false;
        std::string answer = HostCommand(line, handled);
        if (!handled) answer = driver->Execute(line);
        std::cout << answer << '\n' << std::flush;
        ++executed;
        if (driver->quitRequested() || game->engine().QuitRequested()) running = false;
        SDL_PumpEvents();
    }
    if (executed > 0) {
        // The commands moved the game on; show it, and let the live clock start from now.
        worldDirty = uiDirty = true;
        watch.Reset();
        nextStep = Now() + kStep;
    }
}

std::string WindowHost::HostCommand(const std::string& line, bool& handled) {
    std::vector<std::string> args = Driver::Tokenize(line);
    handled = false;
    if (args.empty()) return {};
    Json j;
    if (args[0] == "sleep") {
        handled = true;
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
    if (args[0] == "rect") {
        handled = true;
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
            .Key("active").Bool(o->activeInHierarchy())
            .EndObject();
        return j.str();
    }
    return {};
}

bool WindowHost::Screenshot(const std::string& file) {
    std::string path = file;
    if (!screenshotDir.empty() && !path.empty() && path[0] != '/') path = screenshotDir + "/" + path;
    SyncScreen();
    worldDirty = uiDirty = true;
    bool ok = false;
    DrawFrame(path, &ok);
    return ok;
}

void WindowHost::DrawFrame(const std::string& screenshotPath, bool* screenshotOk) {
    Engine& engine = game->engine();
    double now = Now();
    if (renderer->Ready()) {
        if (worldDirty) renderer->RenderScene(engine, now, widthPx, heightPx);
        renderer->Present(widthPx, heightPx);
    } else {
        Renderer::Clear(kSplashBackground.r, kSplashBackground.g, kSplashBackground.b);
    }
    ui->Draw(engine, widthPx, heightPx, now);
    if (!screenshotPath.empty()) {
        bool ok = WriteScreenshot(screenshotPath, widthPx, heightPx);
        if (screenshotOk) *screenshotOk = ok;
    }
    SDL_GL_SwapWindow(window);
    worldDirty = uiDirty = false;
    ++framesDrawn;
    if (framesDrawn == 1)
        LogLine("First frame drawn after " + std::to_string(std::lround(SinceStart())) + " ms (clock " +
                std::to_string(EpochMs()) + ")");
    if (!menuLogged && engine.SceneName() == "Menu") {
        menuLogged = true;
        LogLine("Menu drawn after " + std::to_string(std::lround(SinceStart())) + " ms (clock " +
                std::to_string(EpochMs()) + ")");
    }
}

}  // namespace lexi
