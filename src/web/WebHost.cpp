#include "web/WebHost.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "learn/Learning.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/TableStore.h"
#include "platform/Ui.h"

namespace lexi {

namespace {

constexpr double kStep = 1.0 / 60.0;
// After a long pause (a hidden tab, a font bake) at most this many steps are caught up and the
// rest of the time is let go: dt never changes.
constexpr int kMaxCatchUp = 12;
// A screen that has not changed for kQuietSteps steps runs its steps kIdleBatch at a time.
constexpr int kQuietSteps = 30, kIdleBatch = 10;
// Canvas pixels per CSS pixel at most: a phone's third pixel costs fill for nothing one sees
// at arm's length.
constexpr double kMaxPixelRatio = 2.0;
constexpr Color kSplashBackground{0.98f, 0.95f, 0.88f, 1};
constexpr const char* kWordLists[] = {"LevelTab/GameLevelCEDef", "LevelTab/GameLevelCMDef", "LevelTab/GameLevelCHDef",
                                      "LevelTab/GameLevelCLDef"};
constexpr const char* kCanvas = "#canvas";
// The field's inner margin in reference units, as the interface draws it.
constexpr float kFieldPadUnits = 18;
// The folder the page keeps in IndexedDB (mounted by page/lexitiles.js before the game starts).
constexpr const char* kDataDir = "/data";

// The window's commands the page has too.
constexpr std::pair<const char*, const char*> kHostCommands[] = {
    {"frametime", "frametime [N]"}, {"stats", "stats"}, {"rect", "rect PATH"}};

EM_JS(double, PageDevicePixelRatio, (), { return window.devicePixelRatio || 1; });
EM_JS(void, PageFields, (const char* json), { lexiPage.fields.sync(JSON.parse(UTF8ToString(json))); });
EM_JS(void, PageReady, (const char* what), { lexiPage.ready(UTF8ToString(what)); });
EM_JS(void, PageWaitFinish, (), {
    // A one-pixel read waits for the GPU to finish everything before it.
    var gl = GLctx;
    if (gl) gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, new Uint8Array(4));
});

bool Editable(const GameObject* o, const InputField* f) {
    return o->ActiveInHierarchy() && !o->Destroyed() && f->Enabled() && !f->ReadOnly();
}

void CollectFields(GameObject* o, std::vector<InputField*>& out) {
    if (!o->ActiveSelf() || o->Destroyed()) return;
    if (auto* f = o->GetComponent<InputField>(); f && Editable(o, f)) out.push_back(f);
    for (GameObject* ch : o->Children()) CollectFields(ch, out);
}

size_t Utf8Length(const std::string& s, size_t from) {
    size_t n = 0;
    for (size_t i = from; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

PageOptions ReadPageOptions(const std::string& query) {
    PageOptions o;
    std::string q = query.size() && query[0] == '?' ? query.substr(1) : query;
    size_t at = 0;
    while (at <= q.size()) {
        size_t end = q.find('&', at);
        if (end == std::string::npos) end = q.size();
        const std::string part = q.substr(at, end - at);
        const size_t eq = part.find('=');
        const std::string key = part.substr(0, eq), value = eq == std::string::npos ? "" : part.substr(eq + 1);
        if (key == "seed") o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        else if (key == "lang") o.lang = value;
        else if (key == "noads") o.noAds = true;
        else if (key == "driven") o.driven = true;
        else if (key == "size") {
            int w = 0, h = 0;
            if (std::sscanf(value.c_str(), "%dx%d", &w, &h) == 2 && w >= 16 && h >= 16 && w <= 8192 && h <= 8192) {
                o.width = w;
                o.height = h;
            }
        }
        at = end + 1;
    }
    return o;
}

WebHost::WebHost(const PageOptions& options) : page(options) {}

WebHost::~WebHost() {
    if (game) game->engine().SetAudio(nullptr);
    renderer.reset();
    ui.reset();
    textures.reset();
    driver.reset();
    game.reset();
    if (context) emscripten_webgl_destroy_context(context);
}

double WebHost::Now() const { return emscripten_get_now() / 1000.0; }

bool WebHost::Start() {
    EmscriptenWebGLContextAttributes a;
    emscripten_webgl_init_context_attributes(&a);
    a.majorVersion = 2;
    a.minorVersion = 0;
    a.alpha = EM_FALSE;
    a.depth = EM_TRUE;
    a.stencil = EM_FALSE;
    a.antialias = EM_FALSE;  // still frames are anti-aliased by the renderer's own samples
    a.preserveDrawingBuffer = EM_FALSE;
    context = emscripten_webgl_create_context(kCanvas, &a);
    if (context <= 0) {
        LogLine("This browser has no WebGL 2: the game cannot be drawn");
        PageReady("nogl");
        return false;
    }
    emscripten_webgl_make_context_current(context);
    gl::SetEs(true);

    GameOptions opts;
    opts.seed = page.seed;
    opts.lang = page.lang;
    opts.noAds = page.noAds;
    // A driven page answers as `--headless` does: its test interstitial closes itself.
    opts.headless = page.driven;
    if (page.driven) opts.adCloseAfter = 1.0f;
    SyncCanvas();
    opts.width = widthPx;
    opts.height = heightPx;
    game = std::make_unique<Game>(opts);
    auto store = std::make_unique<PageStore>(kDataDir);
    // The learning tables go in the settings file on the stored folder (the game made its own
    // in memory, the store being the host's here), written back after each write like it.
    const std::string tablesFile = store->Persistent() ? store->Path() : std::string();
    game->engine().SetPrefs(std::move(store));
    if (!tablesFile.empty()) {
        Learning* learning = game->engine().Provide(std::make_shared<Learning>(tablesFile));
        learning->Store().Tables().SetWrittenHook(PageStore::WriteBack);
    }
    game->engine().SetAudio(&audio);
    driver = std::make_unique<Driver>(*game);
    for (const auto& [name, usage] : kHostCommands)
        driver->AddCommand({name, usage, [this](const Driver::Call& c) { return HostCommand(c); }});
    input = std::make_unique<WebInput>(game->engine().inputQueue(), [this] { return Now(); });
    input->SetPixelsPerCss(pixelsPerCss);
    input->Listen(kCanvas);

    textures = std::make_unique<TextureCache>();
    ui = std::make_unique<UiRenderer>(*textures);
    ui->Prepare();
    if (!ui->InitGl()) LogLine("The interface shader cannot be built; the page shows no interface");
    renderer = std::make_unique<Renderer>(*textures);
    game->Begin();
    nextStep = Now();
    DrawFrame();
    return true;
}

void WebHost::SyncCanvas() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double dpr = PageDevicePixelRatio();
    if (w == cssW && h == cssH && dpr == devicePixelRatio && widthPx > 0) return;
    cssW = std::max(1.0, w);
    cssH = std::max(1.0, h);
    devicePixelRatio = dpr;
    int pw, ph;
    if (page.width > 0) {
        // A driven page keeps the screen it was given, shown scaled into the canvas.
        pw = page.width;
        ph = page.height;
    } else {
        const double k = std::min(dpr, kMaxPixelRatio);
        pw = std::max(1, static_cast<int>(std::lround(cssW * k)));
        ph = std::max(1, static_cast<int>(std::lround(cssH * k)));
    }
    pixelsPerCss = static_cast<float>(pw / cssW);
    if (pw != widthPx || ph != heightPx) {
        widthPx = pw;
        heightPx = ph;
        emscripten_set_canvas_element_size(kCanvas, pw, ph);
        worldDirty = uiDirty = true;
        fieldsSent.clear();
    }
    if (input) input->SetPixelsPerCss(pixelsPerCss);
    if (game) {
        Screen& s = game->engine().screen();
        s.width = widthPx;
        s.height = heightPx;
        s.dpi = static_cast<float>(96.0 * pixelsPerCss);
    }
}

void WebHost::StageRenderer() {
    if (!renderer->Init()) LogLine("The 3D renderer cannot start; only the interface is drawn");
}

void WebHost::StageGlyphs() {
    ui->SeedBase();
    for (const char* path : kWordLists)
        if (auto text = game->engine().resources().LoadText(path)) ui->SeedGlyphs(text->text);
}

void WebHost::StageFonts() { ui->BakeIfNeeded(); }

void WebHost::PrepareNext() {
    static constexpr Stage kStages[] = {
        {"renderer", &WebHost::StageRenderer}, {"glyphs", &WebHost::StageGlyphs}, {"fonts", &WebHost::StageFonts}};
    const double t0 = Now();
    const Stage& s = kStages[stagesDone];
    (this->*s.run)();
    const double ms = (Now() - t0) * 1000.0;
    prepareMs += ms;
    prepareReport += std::string(prepareReport.empty() ? "" : ", ") + s.name + " " + std::to_string(std::lround(ms));
    if (++stagesDone == std::size(kStages)) {
        LogLine("Prepared in " + std::to_string(std::lround(prepareMs)) + " ms (" + prepareReport + ")");
        worldDirty = uiDirty = true;
    }
}

void WebHost::Frame(double) {
    SyncCanvas();
    if (stagesDone < 3) PrepareNext();
    Engine& engine = game->engine();
    const double now = Now();
    int steps = 0;
    if (page.driven) {
        input->DeliverAll();
    } else {
        if (input->LastInputTime() != lastInputSeen) {
            lastInputSeen = input->LastInputTime();
            quietSteps = 0;
        }
        // A quiet screen runs its steps in batches; input wakes it at once.
        const bool batchDue = quietSteps < kQuietSteps || input->Pending() || now >= nextStep + (kIdleBatch - 1) * kStep;
        // A record on its way to storage holds the game, as the desktop's write does.
        while (batchDue && nextStep <= now && steps < kMaxCatchUp && !PageStore::Syncing()) {
            input->DeliverUntil(nextStep);
            game->Step(static_cast<float>(kStep));
            nextStep += kStep;
            ++steps;
        }
        if (nextStep <= now - kMaxCatchUp * kStep) nextStep = now + kStep;
        if (PageStore::Syncing() && nextStep < now) nextStep = now;
    }
    if (steps > 0) {
        typedPending = input->Pending() && typedPending;
        watch.SetExtraUi(AdFingerprint(engine));
        SceneWatch::Change ch = watch.Check(engine);
        worldDirty = worldDirty || ch.world || renderer->Animating();
        uiDirty = uiDirty || ch.ui;
        const bool moving = ch.world || renderer->Animating() || (ch.ui && !ch.uiContentOnly);
        quietSteps = moving ? 0 : quietSteps + steps;
    }
    if (now >= ui->NextChangeTime()) uiDirty = true;
    const bool refine = !worldDirty && renderer->Ready() && !renderer->StillComplete();
    if (worldDirty || uiDirty || refine) DrawFrame();
    SyncFields();
}

void WebHost::DrawFrame() {
    Engine& engine = game->engine();
    const double now = Now();
    if (!renderer->Ready()) {
        Renderer::Clear(kSplashBackground.r, kSplashBackground.g, kSplashBackground.b);
    } else if (worldDirty) {
        renderer->DrawDirect(engine, now, widthPx, heightPx);
    } else {
        if (!renderer->StillComplete()) renderer->Refine(engine, now, widthPx, heightPx);
        renderer->PresentCache(widthPx, heightPx);
    }
    ui->Draw(engine, widthPx, heightPx, now);
    if (renderer->Ready()) renderer->DrawOverlay(widthPx, heightPx);
    worldDirty = uiDirty = false;
    ++framesDrawn;
    if (!firstFrameLogged) {
        firstFrameLogged = true;
        PageReady("frame");
    }
    if (!menuLogged && engine.SceneName() == "Menu" && stagesDone == 3) {
        menuLogged = true;
        PageReady("menu");
    }
}

void WebHost::SyncFields() {
    // The page keeps its own text while what was typed is still on its way to the game.
    if (typedPending) return;
    fields.clear();
    for (GameObject* root : game->engine().Roots()) CollectFields(root, fields);
    const InputField* focused = game->Ui().Focused();
    // Laid out as the interface draws the field (render/UiRenderer.cpp), in CSS pixels.
    const Screen& screen = game->engine().screen();
    const float units = std::min(screen.width, screen.height) / 1080.0f / pixelsPerCss;
    auto css = [](const Color& c) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "rgb(%d,%d,%d)", static_cast<int>(std::lround(c.r * 255)),
                      static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
        return std::string(buf);
    };
    Json j;
    j.BeginArray();
    for (const InputField* f : fields) {
        const Rect r = f->ScreenRect();
        const float k = 1.0f / pixelsPerCss;
        j.BeginObject()
            .Key("x").Num(std::round(r.x * k)).Key("y").Num(std::round(r.y * k))
            .Key("w").Num(std::round(r.w * k)).Key("h").Num(std::round(r.h * k))
            .Key("font").Num(std::round(f->FontSize() * units)).Key("pad").Num(std::round(kFieldPadUnits * units))
            .Key("radius").Num(std::round(std::min(r.h * k * 0.3f, 18 * units)))
            .Key("bg").Str(css(f->GetColor())).Key("fg").Str(css(f->TextColor()))
            .Key("text").Str(f->GetText()).Key("focus").Bool(f == focused).Key("submit").Bool(static_cast<bool>(f->onSubmit))
            .Key("limit").Int(static_cast<long long>(f->characterLimit))
            .EndObject();
    }
    j.EndArray();
    if (j.str() == fieldsSent) return;
    fieldsSent = j.str();
    PageFields(fieldsSent.c_str());
}

void WebHost::FieldFocus(int index) {
    if (index < 0 || index >= static_cast<int>(fields.size())) return;
    // As a tap on the field would.
    game->Ui().Focus(fields[static_cast<size_t>(index)]);
    uiDirty = true;
}

void WebHost::FieldText(int index, const std::string& value) {
    if (index < 0 || index >= static_cast<int>(fields.size())) return;
    InputField* f = fields[static_cast<size_t>(index)];
    if (game->Ui().Focused() != f) game->Ui().Focus(f);
    // The change as keys: backspaces over what differs, then the new text, as the desktop's
    // keyboard would send it. Keys still on their way count as typed already.
    const std::string& had = typedPending && typedField == f ? typedText : f->GetText();
    size_t same = 0;
    while (same < had.size() && same < value.size() && had[same] == value[same]) ++same;
    while (same > 0 && same < had.size() && (static_cast<unsigned char>(had[same]) & 0xC0) == 0x80) --same;
    const std::string keys = std::string(Utf8Length(had, same), '\b') + value.substr(same);
    if (keys.empty()) return;
    input->Typed(keys);
    typedPending = true;
    typedField = f;
    typedText = value;
    // Deliver now: the next step must see exactly this text, whatever else is queued.
    if (page.driven) input->DeliverAll();
}

void WebHost::Back() {
    // The phone's back button, as the desktop's Android key: Back and Escape together.
    input->Key(Key::Back);
    input->Key(Key::Escape);
}

void WebHost::FieldKey(int index, Key key) {
    if (index >= 0 && index < static_cast<int>(fields.size()) && game->Ui().Focused() != fields[static_cast<size_t>(index)])
        game->Ui().Focus(fields[static_cast<size_t>(index)]);
    input->Key(key);
}

std::string WebHost::Send(const std::string& line) {
    const long long before = game->engine().Frame();
    answer = driver->Execute(line);
    if (game->engine().Frame() != before && !input->Pending()) typedPending = false;
    if (game->engine().Frame() != before || line.rfind("set ", 0) == 0 || line.rfind("message ", 0) == 0) {
        // The command moved the game on: show it, and let the live clock go on from now. A
        // command that only reads (state, tile, rect) leaves the clock alone.
        worldDirty = uiDirty = true;
        watch.Reset();
        quietSteps = 0;
        nextStep = std::max(nextStep, Now());
    }
    return answer;
}

std::string WebHost::HostCommand(const Driver::Call& call) {
    const std::vector<std::string>& args = call.args;
    Json j;
    if (args[0] == "frametime") {
        // Draws the current scene N times in full, each finished before the next, and reports
        // the milliseconds per frame: the renderer's cost, for the benchmark.
        const int n = std::clamp(args.size() > 1 ? std::atoi(args[1].c_str()) : 60, 1, 10000);
        std::vector<double> ms;
        for (int i = 0; i < n; ++i) {
            const double t0 = Now();
            worldDirty = uiDirty = true;
            DrawFrame();
            PageWaitFinish();
            ms.push_back((Now() - t0) * 1000.0);
        }
        std::sort(ms.begin(), ms.end());
        j.BeginObject()
            .Key("frames").Int(n)
            .Key("median_ms").Num(ms[ms.size() / 2])
            .Key("p90_ms").Num(ms[std::min(ms.size() - 1, ms.size() * 9 / 10)])
            .Key("min_ms").Num(ms.front())
            .Key("max_ms").Num(ms.back())
            .Key("width").Int(widthPx)
            .Key("height").Int(heightPx)
            .Key("instances").Int(renderer->LastInstances())
            .Key("draw_calls").Int(renderer->LastDrawCalls())
            .EndObject();
        return j.str();
    }
    if (args[0] == "stats") {
        j.BeginObject()
            .Key("frames").Int(framesDrawn)
            .Key("steps").Int(game->engine().Frame())
            .Key("objects").Int(static_cast<long long>(game->engine().Objects().size()))
            .Key("texture_bytes").Int(static_cast<long long>(textures->Bytes()))
            .Key("font_bytes").Int(static_cast<long long>(ui->Fonts().TextureBytes()))
            .Key("width").Int(widthPx)
            .Key("height").Int(heightPx)
            .Key("pixels_per_css").Num(pixelsPerCss)
            .EndObject();
        return j.str();
    }
    if (args[0] == "rect") {
        // CSS pixels of the page, what a touch lands on.
        std::string path = call.line.size() > 5 ? call.line.substr(5) : "";
        if (path.size() > 1 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
        GameObject* o = game->engine().Find(path);
        Widget* w = o ? o->GetComponent<Widget>() : nullptr;
        if (!w) return Driver::Error("no widget at " + path);
        const Rect r = w->ScreenRect();
        const float k = 1.0f / pixelsPerCss;
        j.BeginObject()
            .Key("x").Num(r.x * k).Key("y").Num(r.y * k).Key("w").Num(r.w * k).Key("h").Num(r.h * k)
            .Key("cx").Num(r.Center().x * k).Key("cy").Num(r.Center().y * k)
            .Key("active").Bool(o->ActiveInHierarchy())
            .EndObject();
        return j.str();
    }
    return Driver::Error("unknown command " + args[0]);
}

}  // namespace lexi
