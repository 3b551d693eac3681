#pragma once
// Draws the widget tree of the scene (platform/Ui.h) through Dear ImGui's draw lists, every
// rectangle scaled from reference units to the window. Widgets are operated by the engine's
// UiSystem from the same input the headless game gets; this class only draws them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/ComponentKinds.h"
#include "render/Fonts.h"
#include "render/ImGuiGl.h"
#include "render/SoftRaster.h"
#include "render/Textures.h"
#include "platform/AdClient.h"
#include "platform/Ui.h"

struct ImDrawList;
struct ImGuiContext;
struct ImFont;

namespace lexi {

class Engine;
class GameObject;
class Resources;

class UiRenderer {
public:
    explicit UiRenderer(TextureCache& textures) : textures(textures) {}
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // ImGui context and the font files: enough to lay out a frame. The atlas is baked on the
    // first frame.
    void Prepare();
    // The GL objects; false when they cannot be made.
    bool InitGl();
    // Adds the characters of a text (a word list) to the body font ahead of their first use.
    void SeedGlyphs(std::string_view utf8) { atlas.Want(FontAtlas::Body, utf8); }
    void SeedBase() { atlas.WantBase(); }
    // Bakes the atlas now if anything new is wanted; returns the milliseconds it took (0 if not).
    double BakeIfNeeded();

    // Draws the interface over whatever the framebuffer holds; with a region, only what lies
    // inside it (interface pixels from the top-left).
    void Draw(Engine& engine, int width, int height, double now, const Rect* region = nullptr);
    // Draws the interface on the CPU, without GL (the window's first frame); false when
    // something on screen needs a picture, which only the GL path can show.
    bool DrawOnCpu(Engine& engine, SoftFrame& frame);
    // Draws what lies inside region of a window (width x height pixels) into a framebuffer
    // that holds just that part, over what it holds: the same pixels as Draw with the region.
    void DrawPart(Engine& engine, int width, int height, double now, const Rect& region,
                  const ImGuiGl::PartTarget& target);

    // The next time (seconds) at which the interface changes by itself (a caret blink), or a
    // huge value when it only changes with the scene.
    double NextChangeTime() const { return nextChange; }
    // The smallest text the last frame drew (pixels, after any shrinking to fit) and what it
    // said: tests look for text too small to read.
    struct DrawnText {
        float px = 0;
        std::string text;
    };
    const DrawnText& SmallestText() const { return smallest; }
    const FontAtlas& Fonts() const { return atlas; }

    // Draws text wrapped and aligned inside a rectangle (shrunk a little if it does not fit).
    void DrawTextIn(ImDrawList* dl, const std::string& text, const Rect& r, float units, float scale, unsigned color,
                    int align, bool bold);

private:
    struct Pass {
        float alpha = 1;
        Rect clip;
        bool collect = false;  // only gather glyphs
    };
    void BuildFrame(Engine& engine, int width, int height, double now, const Rect* region, bool gpu);
    void Visit(GameObject* obj, Pass pass);
    void DrawImage(const Image& w, const Pass& pass, const Button* button);
    void DrawButton(const Button& b, const Pass& pass);
    bool LeftOutOnCpu(const std::shared_ptr<Sprite>& sprite);
    void DrawText(const Text& t, const Pass& pass);
    void DrawField(const InputField& f, const Pass& pass);
    void DrawScrollbar(const Scrollbar& s, const Pass& pass);
    // The banner and interstitial of the offline ad client, over everything: the game's own
    // house ads, or plain test placements when it has none.
    void DrawAds(const AdOverlay& ads, bool collect);
    void DrawTestBanner(const AdOverlay& ads, bool collect);
    void DrawTestInterstitial(const AdOverlay& ads, bool collect);
    void DrawHouseBanner(const Rect& r, const HouseAd& ad, const std::string& mark, bool collect);
    void DrawHouseInterstitial(const AdOverlay& ads, bool collect);
    float DrawAdMark(const std::string& mark, float x, float centreY);
    Rect DrawAdAction(const std::string& caption, float cx, float cy, float h, float units);
    void DrawAdPicture(const std::string& path, const Rect& r);
    void DrawAdClose(const Rect& c);
    float TextWidth(const std::string& text, float units, bool bold) const;
    void WantText(const std::string& text, float units, bool bold);
    void NoteSize(float px, const std::string& text);

    struct Line {
        size_t begin, end;
        float width;
    };
    void LayOut(ImFont* font, float size, const std::string& text, float maxWidth, std::vector<Line>& out) const;

    TextureCache& textures;
    ComponentKinds kinds;
    FontAtlas atlas;
    ImGuiGl backend;
    ImGuiContext* context = nullptr;
    ImDrawList* dl = nullptr;
    float scale = 1;
    double now = 0;
    double nextChange = 1e300;
    std::vector<Line> lines;
    bool cpuPass = false;
    int cpuMissing = 0;
    DrawnText smallest;
    long long gatheredLoads = -1;  // the scene whose every text was gathered
    Resources* resources = nullptr;  // the frame's engine's: the house ads' pictures
};

}  // namespace lexi
