#pragma once
// The browser host: the game in a WebGL 2 canvas, stepped at the same fixed 60 Hz as the
// desktop from the page's animation frames (a bounded catch-up, never another dt), and drawn
// through src/render/ only when a step changed what is on screen. Typed answers go through
// real input elements the page lays over the game's fields (page/lexitiles.js), so the phone's
// keyboard and input methods work; the driver's commands are the page's window.lexitiles.
#include <emscripten/html5.h>

#include <memory>
#include <string>
#include <vector>

#include "headless/Driver.h"
#include "render/Renderer.h"
#include "render/SceneWatch.h"
#include "render/Textures.h"
#include "render/UiRenderer.h"
#include "scenes/Game.h"
#include "web/PageServices.h"
#include "web/WebInput.h"

namespace lexi {

class InputField;

// What the page's address asks for: ?seed=N&lang=en|zh-TW&noads&driven&size=WxH. A driven
// page steps only on the driver's commands, as `--headless` does, on a screen of `size`.
struct PageOptions {
    unsigned seed = 0;
    std::string lang;
    bool noAds = false;
    bool driven = false;
    int width = 0, height = 0;
};
PageOptions ReadPageOptions(const std::string& query);

class WebHost {
public:
    explicit WebHost(const PageOptions& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // The canvas's GL context, the game and its first frame; false when WebGL 2 is missing.
    bool Start();
    // One animation frame of the page (time in milliseconds).
    void Frame(double nowMs);
    // A driver command and its answer.
    std::string Send(const std::string& line);

    // From the page's answer inputs (index in the order of the fields it was given).
    void FieldFocus(int index);
    void FieldText(int index, const std::string& value);
    void FieldKey(int index, Key key);
    // The browser's back (the page keeps one step of history to catch it).
    void Back();

private:
    double Now() const;
    void SyncCanvas();
    void PrepareNext();
    void DrawFrame();
    void SyncFields();
    std::string HostCommand(const Driver::Call& call);

    PageOptions page;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int widthPx = 0, heightPx = 0;
    float pixelsPerCss = 1;
    double cssW = 0, cssH = 0, devicePixelRatio = 1;

    std::unique_ptr<Game> game;
    std::unique_ptr<Driver> driver;
    std::unique_ptr<TextureCache> textures;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<UiRenderer> ui;
    std::unique_ptr<WebInput> input;
    PageAudio audio;
    SceneWatch watch;

    struct Stage {
        const char* name;
        void (WebHost::*run)();
    };
    void StageRenderer();
    void StageGlyphs();
    void StageFonts();
    size_t stagesDone = 0;
    double prepareMs = 0;
    std::string prepareReport;

    // The fields the page was last told of, and what it was told.
    std::vector<InputField*> fields;
    std::string fieldsSent;
    // Typed keys not yet taken by a step, and the text their field will then hold.
    bool typedPending = false;
    InputField* typedField = nullptr;
    std::string typedText;

    bool worldDirty = true, uiDirty = true;
    int quietSteps = 0;
    double nextStep = 0, lastInputSeen = 0;
    bool firstFrameLogged = false, menuLogged = false;
    long long framesDrawn = 0;
    std::string answer;
};

}  // namespace lexi
