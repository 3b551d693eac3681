/*
 * Draws the game's widget tree and the ad overlay into Dear ImGui's background draw list, doing
 * its own text wrapping and fitting. Prepare must run first, and InitGl before any GL drawing.
 * Draw, DrawPart and DrawOnCpu all go through BuildFrame, which walks the tree twice: once to
 * collect the glyphs it needs, then, after the atlas is baked, to emit shapes and text. The
 * finished draw data then goes to the GL backend or to a SoftFrame. BuildFrame sets the scale,
 * clock, resources and draw list that the drawing helpers read, so they work only while it runs.
 */
#include "render/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace lexi {

namespace {

// The interface's own touches, shared by every screen: the accent of a focused field, the
// soft drop shadow under buttons, the look of a disabled button.
constexpr float kAccent[3] = {0.22f, 0.50f, 0.88f};
constexpr float kShadowAlpha = 0.18f;
constexpr float kDisabledAlpha = 0.5f;
// Sizes in units are multiplied by scale, which is 1 when the screen's shorter side is 1080
// pixels. At 720 pixels this padding becomes 12.
constexpr float kFieldPadUnits = 18;
constexpr float kMinFit = 0.55f;  // text shrinks to fit its box down to this share of its size

ImU32 Rgba(float r, float g, float b, float a) {
    // Clamping keeps a value above 1 from spilling into the neighbouring channel when the bytes
    // are packed. The added 0.5 rounds to nearest, so 0.5 becomes 128.
    auto c = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return IM_COL32(c(r), c(g), c(b), c(a));
}
ImU32 Rgba(const Color& c, float alpha) { return Rgba(c.r, c.g, c.b, c.a * alpha); }

ImVec2 Min(const Rect& r) { return {r.x, r.y}; }
ImVec2 Max(const Rect& r) { return {r.x + r.w, r.y + r.h}; }

bool Overlaps(const Rect& a, const Rect& b) {
    // The comparisons are strict, so rectangles that merely share an edge do not overlap. A row
    // ending exactly where a list begins is therefore treated as out of view.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Disjoint inputs give a zero size, never a negative one: spans 0 to 100 and 150 to 200 meet
    // in a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool IsCjk(unsigned cp) { return cp >= 0x2E80 && cp <= 0xFFEF; }
// Marks that must not begin a line.
bool NoBreakBefore(unsigned cp) {
    switch (cp) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case ',': case '.': case '!': case '?':
        case ':': case ';': case ')': return true;
        default: return false;
    }
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (context) ImGui::DestroyContext(context);
}

void UiRenderer::Prepare() {
    IMGUI_CHECKVERSION();
    // ImGui allocates as soon as its context is created, so its allocator has to be settled before
    // that; memory taken from one allocator must not be returned to another.
    FontAtlas::InstallAllocator();
    context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names stop ImGui from reading or writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = {1280, 720};
    atlas.Open();
}

bool UiRenderer::InitGl() { return backend.Init(); }

double UiRenderer::BakeIfNeeded() { return atlas.Dirty() ? atlas.Build() : 0.0; }

void UiRenderer::WantText(const std::string& text, float units, bool bold) {
    // The tier is chosen from the same units and bold flag that DrawTextIn uses. If a caller asks
    // here with other values than it draws with, its glyphs may be baked into the wrong font.
    if (!text.empty()) atlas.Want(FontAtlas::TierFor(units, bold), text);
}

void UiRenderer::Draw(Engine& engine, int width, int height, double time, const Rect* region) {
    BuildFrame(engine, width, height, time, region, true);
    backend.Render(ImGui::GetDrawData(), width, height, atlas.Texture());
}

// Builds the frame without uploading the atlas, then reads the atlas pixels, in that order because
// building may bake new glyphs. The result is true only if no sprite was left out and the
// SoftFrame skipped nothing, so false means the image is incomplete.
bool UiRenderer::DrawOnCpu(Engine& engine, SoftFrame& frame) {
    cpuPass = true;
    cpuMissing = 0;
    BuildFrame(engine, frame.Width(), frame.Height(), 0, nullptr, false);
    cpuPass = false;
    int aw = 0, ah = 0;
    const unsigned char* pixels = atlas.Pixels(aw, ah);
    frame.Draw(*ImGui::GetDrawData(), {pixels, aw, ah}, ImGui::GetIO().Fonts->TexID);
    return cpuMissing == 0 && frame.Skipped() == 0;
}

void UiRenderer::DrawPart(Engine& engine, int width, int height, double time, const Rect& region,
                          const ImGuiGl::PartTarget& target) {
    // The region narrows only the clip; layout still uses the full width and height, so a part
    // lines up with the same area of a whole frame.
    BuildFrame(engine, width, height, time, &region, true);
    backend.Render(ImGui::GetDrawData(), width, height, atlas.Texture(), &target);
}

void UiRenderer::BuildFrame(Engine& engine, int width, int height, double time, const Rect* region, bool gpu) {
    now = time;
    // A far-off time means nothing is due to change by itself; a focused field's caret brings it
    // nearer.
    nextChange = 1e300;
    smallest = {};
    resources = &engine.resources();
    const Screen& s = engine.screen();
    // The floor of 0.01 keeps font sizes and the divisions that follow from them above zero when
    // the screen reports no size. A 720x1280 screen gives about 0.67.
    scale = std::max(0.01f, std::min(s.width, s.height) / 1080.0f);
    atlas.SetScale(scale);

    // Gather the glyphs of what is about to be drawn, so no frame shows a missing one.
    Pass gather;
    gather.collect = true;
    // Gathering uses the whole target even when a region is given, so glyphs are ready for
    // everything on screen, not just the part being redrawn.
    gather.clip = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    std::vector<GameObject*> roots = engine.Roots();
    for (GameObject* r : roots) Visit(r, gather);
    // A scene's texts that show later (a line after a delay, a dialog) are baked with its
    // first frame, not while it plays.
    if (engine.SceneLoads() != gatheredLoads) {
        // Runs once per scene load. It goes through every object, including the inactive ones and
        // the scrolled-out rows that Visit passes over.
        gatheredLoads = engine.SceneLoads();
        for (const auto& o : engine.Objects())
            for (const auto& c : o->Components()) {
                const ComponentKinds::Kind k = kinds.Of(c.get());
                if (k == ComponentKinds::Kind::Text) {
                    auto* t = static_cast<const Text*>(c.get());
                    WantText(t->GetText(), t->FontSize(), t->Bold());
                } else if (k == ComponentKinds::Kind::Field) {
                    auto* f = static_cast<const InputField*>(c.get());
                    WantText(f->GetText(), f->FontSize(), false);
                    WantText(f->Placeholder(), f->FontSize(), false);
                }
            }
    }
    AdClient* adClient = engine.Service<AdClient>();
    // The overlay is copied once, so the collecting and drawing calls below see the same labels
    // and the same visibility.
    AdOverlay ads = adClient ? adClient->Overlay() : AdOverlay{};
    DrawAds(ads, true);
    // ImGui's fonts must not change between NewFrame and Render, so baking happens here, after the
    // last request for glyphs and before the frame opens.
    if (atlas.Dirty()) atlas.Bake();
    // Before anything is laid out: the commands take the atlas's texture as it is now.
    if (gpu) atlas.Upload();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    // ImGui requires a positive step. The caret, the one thing here that moves with time, reads
    // now instead, so a fixed value does no harm.
    io.DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    dl = ImGui::GetBackgroundDrawList();
    Pass pass;
    pass.clip = region ? Intersect(*region, gather.clip) : gather.clip;
    dl->PushClipRect(Min(pass.clip), Max(pass.clip), false);
    for (GameObject* r : roots) Visit(r, pass);
    DrawAds(ads, false);
    dl->PopClipRect();
    ImGui::Render();
    // The list belongs to the finished frame; clearing the pointer keeps later code from adding to
    // it.
    dl = nullptr;
}

// Draws an object's own components first and its children after them, so children lie on top. The
// pass is taken by value: a change to its alpha or clip reaches the whole subtree but not the
// siblings. With collect set, the same walk only asks for glyphs and must not touch dl, which is
// null then.
void UiRenderer::Visit(GameObject* obj, Pass pass) {
    using Kind = ComponentKinds::Kind;
    if (!obj->ActiveSelf() || obj->Destroyed()) return;
    const Button* button = nullptr;
    bool hasImage = false;
    // The button has to be known before anything is drawn, since an Image listed ahead of it still
    // takes its tint and pressed state.
    for (auto& c : obj->Components()) {
        Kind k = kinds.Of(c.get());
        if (k == Kind::Button && !button) button = static_cast<const Button*>(c.get());
        hasImage = hasImage || k == Kind::Image;
    }
    ScrollView* scroll = nullptr;
    for (auto& c : obj->Components()) {
        Component* comp = c.get();
        const Kind k = kinds.Of(comp);
        if (!ComponentKinds::IsWidget(k)) continue;  // the 3D scene's renderers and colliders
        // A disabled scrollbar is still shown; other disabled widgets are not.
        if (!c->Enabled() && k != Kind::Scrollbar) continue;
        if (k == Kind::Text) {
            auto* t = static_cast<Text*>(comp);
            if (pass.collect) WantText(t->GetText(), t->FontSize(), t->Bold());
            else DrawText(*t, pass);
        } else if (k == Kind::Field) {
            auto* f = static_cast<InputField*>(comp);
            if (pass.collect) {
                WantText(f->GetText(), f->FontSize(), false);
                WantText(f->Placeholder(), f->FontSize(), false);
            } else {
                DrawField(*f, pass);
            }
        } else if (pass.collect) {
            continue;
        } else if (k == Kind::Image) {
            DrawImage(*static_cast<Image*>(comp), pass, button);
        } else if (k == Kind::Button) {
            // When the object has an Image, DrawImage has already shown the button's state through
            // it, and drawing the button too would cover that.
            if (!hasImage) DrawButton(*static_cast<Button*>(comp), pass);
        } else if (k == Kind::Scrollbar) {
            DrawScrollbar(*static_cast<Scrollbar*>(comp), pass);
        } else if (k == Kind::ScrollView) {
            scroll = static_cast<ScrollView*>(comp);
        }
    }
    // Placed after the component loop because DrawImage and DrawButton dim themselves; doing it
    // earlier would halve their alpha twice. From here it affects the children, so a disabled
    // button inside another leaves its own children at a quarter.
    if (button && !button->Interactable()) pass.alpha *= kDisabledAlpha;
    // Intersecting with the inherited clip keeps a nested scroll view from drawing outside the
    // outer one.
    if (scroll) pass.clip = Intersect(pass.clip, scroll->ScreenRect());
    if (!pass.collect && scroll) dl->PushClipRect(Min(pass.clip), Max(pass.clip), false);
    for (GameObject* ch : obj->Children()) {
        if (scroll) {
            // Lists hold hundreds of rows; only those in view are drawn.
            if (auto* w = ch->GetComponent<Widget>(); w && !Overlaps(w->ScreenRect(), pass.clip)) {
                // A row out of view is skipped only if none of its direct children is in view,
                // since a child may reach beyond its parent. A child without a Widget has no known
                // extent and counts as visible. Deeper descendants are not examined.
                bool anyChildVisible = false;
                for (GameObject* g : ch->Children())
                    if (auto* gw = g->GetComponent<Widget>(); !gw || Overlaps(gw->ScreenRect(), pass.clip)) {
                        anyChildVisible = true;
                        break;
                    }
                if (!anyChildVisible) continue;
            }
        }
        Visit(ch, pass);
    }
    if (!pass.collect && scroll) dl->PopClipRect();
}

void UiRenderer::DrawImage(const Image& w, const Pass& pass, const Button* button) {
    Rect r = w.ScreenRect();
    if (r.w <= 0 || r.h <= 0 || !Overlaps(r, pass.clip)) return;
    Color c = w.GetColor();
    float alpha = pass.alpha;
    std::shared_ptr<Sprite> sprite = w.GetSprite();
    if (button) {
        // The button's colour multiplies the image's own: a red of 0.8 under a button red of 0.5
        // is drawn as 0.4.
        c.r *= button->GetColor().r;
        c.g *= button->GetColor().g;
        c.b *= button->GetColor().b;
        c.a *= button->GetColor().a;
        if (button->Pressed() && button->PressedSprite()) sprite = button->PressedSprite();
        else if (button->Pressed()) c = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, c.a};
        if (!button->Interactable()) alpha *= kDisabledAlpha;
    }
    // This check comes before textures.Get, which makes GL calls that the CPU pass must not depend
    // on.
    if (LeftOutOnCpu(sprite)) return;
    // A radius beyond half the shorter side would make opposite corners meet, so a 200x40 image is
    // limited to 20.
    float rounding = std::min(w.CornerRadius() * scale, std::min(r.w, r.h) * 0.5f);
    GLuint tex = sprite ? textures.Get(sprite->image) : 0;
    if (tex) {
        dl->AddImageRounded(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), Min(r), Max(r), {0, 0}, {1, 1},
                            Rgba(c, alpha), rounding);
    } else if (c.a > 0) {
        // The shadow goes in first so the plate covers all but its lower edge. A pressed button
        // has none, which makes it look pushed in.
        if (button && !button->Pressed())
            dl->AddRectFilled({r.x, r.y + 4 * scale}, {r.x + r.w, r.y + r.h + 4 * scale},
                              Rgba(0, 0, 0, kShadowAlpha * c.a * alpha), rounding);
        dl->AddRectFilled(Min(r), Max(r), Rgba(c, alpha), rounding);
    }
}

// Returning true tells the caller to draw nothing for this widget. A null sprite returns false, so
// plain coloured shapes still appear in the CPU pass.
bool UiRenderer::LeftOutOnCpu(const std::shared_ptr<Sprite>& sprite) {
    // Pictures live in GL textures only; the CPU pass counts what it could not show.
    if (!sprite || !cpuPass) return false;
    ++cpuMissing;
    return true;
}

void UiRenderer::DrawButton(const Button& b, const Pass& pass) {
    Rect r = b.ScreenRect();
    if (r.w <= 0 || r.h <= 0 || !Overlaps(r, pass.clip)) return;
    float alpha = pass.alpha * (b.Interactable() ? 1.0f : kDisabledAlpha);
    const std::shared_ptr<Sprite>& sprite = b.Pressed() && b.PressedSprite() ? b.PressedSprite() : b.NormalSprite();
    if (LeftOutOnCpu(sprite)) return;
    GLuint tex = sprite ? textures.Get(sprite->image) : 0;
    // Darkening stands in for a missing pressed sprite; with one present, the picture itself shows
    // the state.
    float shade = b.Pressed() && !b.PressedSprite() ? 0.85f : 1.0f;
    Color c{b.GetColor().r * shade, b.GetColor().g * shade, b.GetColor().b * shade, b.GetColor().a};
    if (tex) {
        dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), Min(r), Max(r), {0, 0}, {1, 1},
                     Rgba(c, alpha));
        // A textured button brings its own look, so it gets no shadow, rounding or highlight. If
        // the texture could not be made, the flat shape below is drawn instead.
        return;
    }
    float rounding = std::min(r.h * 0.5f, 28 * scale);
    // The shadow shrinks while the button is held, as if it had moved closer to the page.
    float drop = b.Pressed() ? 1.5f * scale : 4 * scale;
    dl->AddRectFilled({r.x, r.y + drop}, {r.x + r.w, r.y + r.h + drop}, Rgba(0, 0, 0, kShadowAlpha * alpha), rounding);
    dl->AddRectFilled(Min(r), Max(r), Rgba(c, alpha), rounding);
    // A light top edge gives the flat shape a little body.
    dl->AddRectFilled({r.x + rounding * 0.5f, r.y + 2 * scale}, {r.x + r.w - rounding * 0.5f, r.y + r.h * 0.45f},
                      Rgba(1, 1, 1, 0.10f * alpha), rounding * 0.6f, ImDrawFlags_RoundCornersTop);
}

// Greedy word wrap. Each output line is a byte range into text plus its width in pixels, so the
// string must outlive the lines. When a character does not fit, the line ends at the last break
// opportunity, or right before that character if there is none. Even an empty text yields one
// line.
void UiRenderer::LayOut(ImFont* font, float size, const std::string& text, float maxWidth,
                        std::vector<Line>& out) const {
    out.clear();
    // Converts advances measured at the font's baked size to the requested size.
    float k = size / font->FontSize;
    size_t lineBegin = 0, breakAt = std::string::npos;
    float width = 0, widthAtBreak = 0;
    size_t i = 0;
    auto push = [&](size_t end, float w) {
        // Trailing spaces do not count towards a line's width.
        size_t e = end;
        while (e > lineBegin && text[e - 1] == ' ') {
            --e;
            w -= font->GetCharAdvance(' ') * k;
        }
        out.push_back({lineBegin, e, std::max(0.0f, w)});
    };
    unsigned prev = 0;
    while (i < text.size()) {
        size_t start = i;
        unsigned cp = DecodeOne(text, i);
        if (cp == '\n') {
            // The line ends before the newline and the next begins after it, so a text that ends
            // in a newline gets an empty last line.
            push(start, width);
            lineBegin = i;
            width = 0;
            breakAt = std::string::npos;
            prev = 0;
            continue;
        }
        // Break opportunities: after a space, and around CJK characters.
        if (prev && (prev == ' ' || ((IsCjk(cp) || IsCjk(prev)) && !NoBreakBefore(cp)))) {
            // The break lies before the current character, and the width saved with it includes
            // any space just passed; push trims that space later.
            breakAt = start;
            widthAtBreak = width;
        }
        float adv = font->GetCharAdvance(static_cast<ImWchar>(cp <= 0xFFFF ? cp : '?')) * k;
        // Requiring width above 0 puts at least one character on every line, however narrow the
        // box. A space never forces a wrap; it may hang over the edge because it is trimmed
        // anyway.
        if (width + adv > maxWidth && width > 0 && cp != ' ') {
            if (breakAt != std::string::npos && breakAt > lineBegin) {
                push(breakAt, widthAtBreak);
                lineBegin = breakAt;
                // What follows the break moves to the new line. With 10-pixel characters and a
                // limit of 100, "hello world" overflows at the d: the first line is cut after 60
                // and trimmed to 50, and "worl" carries 40 over.
                width = width - widthAtBreak;
            } else {
                push(start, width);
                lineBegin = start;
                width = 0;
            }
            // The old opportunity belongs to the finished line and must not be used for the next
            // one.
            breakAt = std::string::npos;
        }
        width += adv;
        prev = cp;
    }
    push(text.size(), width);
}

void UiRenderer::DrawTextIn(ImDrawList* list, const std::string& text, const Rect& r, float units, float k,
                            unsigned color, int align, bool bold) {
    if (text.empty() || r.w <= 0) return;
    FontAtlas::Tier tier = FontAtlas::TierFor(units, bold);
    ImFont* font = atlas.Font(tier);
    if (!font) return;
    float size = units * k;
    float lineH = size * 1.22f;
    // Shrink a text that does not fit its box rather than spill over its neighbours.
    for (int tries = 0; tries < 6; ++tries) {
        // Wrapping is redone after each shrink because smaller text may need fewer lines. A
        // 40-pixel text tries 40, 36, 32.4 and so on, and never goes below 22.
        LayOut(font, size, text, r.w, lines);
        float widest = 0;
        for (auto& l : lines) widest = std::max(widest, l.width);
        float total = lines.size() * lineH;
        // LayOut splits words where it must, so height usually decides; width matters when a
        // single glyph is wider than the box. The small tolerances avoid a shrink over a slight
        // excess: two lines at size 40 take 97.6 and still pass in a box 93 high.
        if ((total <= r.h * 1.05f && widest <= r.w * 1.01f) || size <= units * k * kMinFit) break;
        size = std::max(units * k * kMinFit, size * 0.9f);
        lineH = size * 1.22f;
    }
    NoteSize(size, text);
    float total = lines.size() * lineH;
    // Centres the block in the box, then the glyphs within their line height. One line of size 40
    // in a box 100 high starts 25.6 + 4.4 = 30 below the top.
    float y = r.y + (r.h - total) * 0.5f + (lineH - size) * 0.5f;
    for (auto& l : lines) {
        float x = align < 0 ? r.x : align > 0 ? r.x + r.w - l.width : r.x + (r.w - l.width) * 0.5f;
        const char* b = text.data() + l.begin;
        const char* e = text.data() + l.end;
        // Whole-pixel positions keep the glyph edges sharp.
        list->AddText(font, size, {std::round(x), std::round(y)}, color, b, e);
        // In the Body tier, bold is made by drawing the line twice, shifted by 3.5% of the size
        // but at least one pixel: 1.4 pixels at size 40.
        if (bold && tier == FontAtlas::Body) list->AddText(font, size, {std::round(x) + std::max(1.0f, size * 0.035f), std::round(y)}, color, b, e);
        y += lineH;
    }
}

void UiRenderer::NoteSize(float px, const std::string& text) {
    // An empty text marks that nothing has been noted in this frame, so the first text is taken
    // whatever its size; ties keep the earlier one.
    if (smallest.text.empty() || px < smallest.px) smallest = {px, text};
}

void UiRenderer::DrawText(const Text& t, const Pass& pass) {
    Rect r = t.ScreenRect();
    if (t.GetText().empty() || !Overlaps(r, pass.clip)) return;
    DrawTextIn(dl, t.GetText(), r, t.FontSize(), scale, Rgba(t.GetColor(), pass.alpha), t.Align(), t.Bold());
}

void UiRenderer::DrawField(const InputField& f, const Pass& pass) {
    Rect r = f.ScreenRect();
    if (r.w <= 0 || r.h <= 0 || !Overlaps(r, pass.clip)) return;
    float rounding = std::min(r.h * 0.3f, 18 * scale);
    dl->AddRectFilled(Min(r), Max(r), Rgba(f.GetColor(), pass.alpha), rounding);
    if (f.Focused())
        dl->AddRect(Min(r), Max(r), Rgba(kAccent[0], kAccent[1], kAccent[2], pass.alpha), rounding, 0, 3 * scale);
    else
        dl->AddRect(Min(r), Max(r), Rgba(0.55f, 0.55f, 0.58f, 0.7f * pass.alpha), rounding, 0, 1.5f * scale);
    ImFont* font = atlas.Font(FontAtlas::TierFor(f.FontSize(), false));
    if (!font) return;
    float size = f.FontSize() * scale;
    float pad = kFieldPadUnits * scale;
    Rect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};
    const std::string& shown = f.GetText().empty() ? f.Placeholder() : f.GetText();
    // The huge limit measures the entry as one line. If it is 300 wide in an inner box of 200,
    // drawing starts 100 to the left of that box and the clip hides the beginning.
    float textW = shown.empty() ? 0 : font->CalcTextSizeA(size, 1e9f, 0, shown.c_str()).x;
    // A long entry scrolls left so its end, where typing happens, stays in view.
    float x = inner.x - std::max(0.0f, textW - inner.w);
    float y = r.y + (r.h - size) * 0.5f;
    // Pushed after the last early return, so it is matched by the pop at the end on every path.
    dl->PushClipRect(Min(Intersect(inner, pass.clip)), Max(Intersect(inner, pass.clip)), true);
    if (!shown.empty()) {
        NoteSize(size, shown);
        Color c = f.GetText().empty() ? Color{0.55f, 0.55f, 0.58f, 1} : f.TextColor();
        dl->AddText(font, size, {std::round(x), std::round(y)}, Rgba(c, pass.alpha), shown.c_str());
    }
    if (f.Focused() && !f.ReadOnly()) {
        // The caret blinks once a second; the host redraws at each flip.
        double phase = std::fmod(now, 1.0);
        // Records when the caret next flips: at 12.3 it is shown and the next change is 12.5; at
        // 12.7 it is hidden until 13.0. The earliest time among the fields wins.
        nextChange = std::min(nextChange, now - phase + (phase < 0.5 ? 0.5 : 1.0));
        if (phase < 0.5) {
            float cx = f.GetText().empty() ? inner.x : x + textW + 2 * scale;
            dl->AddRectFilled({cx, y + size * 0.05f}, {cx + 2.5f * scale, y + size * 1.1f},
                              Rgba(kAccent[0], kAccent[1], kAccent[2], pass.alpha));
        }
    }
    dl->PopClipRect();
}

// Called twice per frame, first to collect and then to draw, with the same choices both times. It
// draws after the widget tree, and the interstitial after the banner, so each covers what came
// before.
void UiRenderer::DrawAds(const AdOverlay& ads, bool collect) {
    if (ads.bannerVisible) {
        if (ads.bannerHouse) DrawHouseBanner(ads.bannerRect, ads.bannerAd, ads.adMark, collect);
        else DrawTestBanner(ads, collect);
    }
    if (ads.interstitialVisible) {
        if (ads.interstitialHouse) DrawHouseInterstitial(ads, collect);
        else DrawTestInterstitial(ads, collect);
    }
}

void UiRenderer::DrawTestBanner(const AdOverlay& ads, bool collect) {
    constexpr float kLabelUnits = 32;
    if (collect) {
        WantText(ads.bannerLabel, kLabelUnits, true);
        return;
    }
    // A plain labelled strip: clearly a placeholder, never mistaken for the game's own UI.
    const Rect& r = ads.bannerRect;
    dl->AddRectFilled(Min(r), Max(r), Rgba(0.16f, 0.18f, 0.22f, 0.92f));
    dl->AddRect(Min(r), Max(r), Rgba(0.98f, 0.80f, 0.25f, 1), 0, 0, 2 * scale);
    DrawTextIn(dl, ads.bannerLabel, r, kLabelUnits, scale, Rgba(0.98f, 0.95f, 0.85f, 1), 0, true);
}

void UiRenderer::DrawTestInterstitial(const AdOverlay& ads, bool collect) {
    // Shared by the collecting and drawing branches, so the glyphs requested are those of the
    // sizes drawn.
    constexpr float kTitleUnits = 96, kDetailUnits = 36;
    if (collect) {
        WantText(ads.interstitialLabel, kTitleUnits, true);
        WantText(ads.interstitialDetail, kDetailUnits, false);
        return;
    }
    const Rect& r = ads.interstitialRect;
    dl->AddRectFilled(Min(r), Max(r), Rgba(0.10f, 0.11f, 0.14f, 0.96f));
    // Everything is a share of the rectangle: the card leaves 15% at each side and a quarter above
    // and below, the title ends at 57% of the card's height and the detail starts at 58%.
    Rect card{r.x + r.w * 0.15f, r.y + r.h * 0.25f, r.w * 0.7f, r.h * 0.5f};
    dl->AddRectFilled(Min(card), Max(card), Rgba(0.22f, 0.24f, 0.30f, 1), 24 * scale);
    dl->AddRect(Min(card), Max(card), Rgba(0.98f, 0.80f, 0.25f, 1), 24 * scale, 0, 3 * scale);
    Rect title{card.x, card.y + card.h * 0.12f, card.w, card.h * 0.45f};
    DrawTextIn(dl, ads.interstitialLabel, title, kTitleUnits, scale, Rgba(0.98f, 0.80f, 0.25f, 1), 0, true);
    Rect detail{card.x + card.w * 0.08f, card.y + card.h * 0.58f, card.w * 0.84f, card.h * 0.3f};
    DrawTextIn(dl, ads.interstitialDetail, detail, kDetailUnits, scale, Rgba(0.92f, 0.92f, 0.95f, 1), 0, false);
    DrawAdClose(ads.interstitialCloseRect);
}

// ---- House ads: the game's own, in its palette (ink on ivory, jade, orange), each with a
// small mark that says it is an ad.

namespace {

constexpr Color kAdInk{0.17f, 0.16f, 0.20f, 1};
constexpr Color kAdInkSoft{0.42f, 0.38f, 0.34f, 1};
constexpr Color kAdPaperTop{1.0f, 0.988f, 0.957f, 1};
constexpr Color kAdPaperFoot{0.953f, 0.910f, 0.824f, 1};  // the banner's foot
constexpr Color kAdJade{0.122f, 0.478f, 0.416f, 1};
constexpr Color kAdOrange{0.878f, 0.478f, 0.173f, 1};  // a shade deeper than the menus', for its small caption
constexpr Color kAdOnColour{1, 1, 1, 1};
constexpr float kAdMarkUnits = 32, kAdActionUnits = 32, kAdBannerTitleUnits = 38;

}  // namespace

float UiRenderer::TextWidth(const std::string& text, float units, bool bold) const {
    // Measures one unwrapped line at full size. It gives 0 when the tier has no font, so it is
    // meant for the drawing pass, after baking.
    ImFont* font = atlas.Font(FontAtlas::TierFor(units, bold));
    if (!font || text.empty()) return 0;
    return font->CalcTextSizeA(units * scale, 1e9f, 0, text.c_str()).x;
}

// The "Ad" mark: a small jade-edged tag; returns its width.
float UiRenderer::DrawAdMark(const std::string& mark, float x, float centreY) {
    if (mark.empty()) return 0;
    const float pad = 14 * scale, h = 46 * scale;
    // The tag is sized from its text, so DrawTextIn finds room without shrinking: one line needs
    // 32 * 1.22, about 39 units, of the 46 available.
    const float w = TextWidth(mark, kAdMarkUnits, true) + 2 * pad;
    const Rect r{x, centreY - h * 0.5f, w, h};
    dl->AddRectFilled(Min(r), Max(r), Rgba(1, 1, 1, 0.9f), 10 * scale);
    dl->AddRect(Min(r), Max(r), Rgba(kAdJade, 1), 10 * scale, 0, 2 * scale);
    DrawTextIn(dl, mark, r, kAdMarkUnits, scale, Rgba(kAdJade, 1), 0, true);
    return w;
}

// A raised orange button with a white caption, centred on (cx, cy); returns its rectangle.
Rect UiRenderer::DrawAdAction(const std::string& caption, float cx, float cy, float h, float units) {
    const float w = TextWidth(caption, units, true) + h * 1.1f;
    const Rect r{cx - w * 0.5f, cy - h * 0.5f, w, h};
    const float round = h * 0.5f;
    // Like the game's own buttons: a darker base under the plate, a lit upper half.
    dl->AddRectFilled({r.x, r.y + 4 * scale}, {r.x + r.w, r.y + r.h + 4 * scale}, Rgba(0.62f, 0.33f, 0.10f, 1), round);
    dl->AddRectFilled(Min(r), Max(r), Rgba(kAdOrange, 1), round);
    dl->AddRectFilled({r.x + round * 0.5f, r.y + 2 * scale}, {r.x + r.w - round * 0.5f, r.y + r.h * 0.48f},
                      Rgba(1, 1, 1, 0.14f), round * 0.6f, ImDrawFlags_RoundCornersTop);
    DrawTextIn(dl, caption, r, units, scale, Rgba(kAdOnColour, 1), 0, true);
    return r;
}

void UiRenderer::DrawAdPicture(const std::string& path, const Rect& r) {
    // The picture is optional: with no path, sprite or texture, its space stays empty and the rest
    // of the ad is laid out the same.
    std::shared_ptr<Sprite> picture = resources && !path.empty() ? resources->Load<Sprite>(path) : nullptr;
    if (LeftOutOnCpu(picture)) return;
    GLuint tex = picture ? textures.Get(picture->image) : 0;
    if (tex) dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), Min(r), Max(r));
}

void UiRenderer::DrawHouseBanner(const Rect& r, const HouseAd& ad, const std::string& mark, bool collect) {
    if (collect) {
        WantText(mark, kAdMarkUnits, true);
        WantText(ad.title, kAdBannerTitleUnits, true);
        WantText(ad.action, kAdActionUnits, true);
        return;
    }
    // Paper with a jade foot, as the game's header bars: the mark, the picture, the title and
    // the button, in a row.
    dl->AddRectFilledMultiColor(Min(r), Max(r), Rgba(kAdPaperTop, 1), Rgba(kAdPaperTop, 1), Rgba(kAdPaperFoot, 1),
                                Rgba(kAdPaperFoot, 1));
    dl->AddRectFilled({r.x, r.y + r.h - 4 * scale}, Max(r), Rgba(kAdJade, 1));
    // The vertical centre leaves out the 4-unit foot, so the row sits in the middle of the paper
    // above it.
    const float pad = 20 * scale, gap = 16 * scale, cy = r.y + (r.h - 4 * scale) * 0.5f;
    float x = r.x + pad;
    x += DrawAdMark(mark, x, cy) + gap;
    const float side = r.h - 14 * scale;
    DrawAdPicture(ad.picture, {x, cy - side * 0.5f, side, side});
    x += side + gap;
    const float actionH = 58 * scale;
    // Repeats the width formula of DrawAdAction, which takes a centre, to bring the button's right
    // edge to the padding. Change both together. At scale 1 a caption 100 wide gives 163.8.
    const float actionW = TextWidth(ad.action, kAdActionUnits, true) + actionH * 1.1f;
    const Rect action = DrawAdAction(ad.action, r.x + r.w - pad - actionW * 0.5f, cy, actionH, kAdActionUnits);
    // The title takes what is left between picture and button. On a narrow banner that can be 0,
    // and DrawTextIn then draws nothing.
    const Rect title{x, r.y, std::max(0.0f, action.x - gap - x), r.h - 4 * scale};
    DrawTextIn(dl, ad.title, title, kAdBannerTitleUnits, scale, Rgba(kAdInk, 1), -1, true);
}

void UiRenderer::DrawHouseInterstitial(const AdOverlay& ads, bool collect) {
    constexpr float kTitleUnits = 64, kBodyUnits = 40, kActionUnits = 44;
    const HouseAd& ad = ads.interstitialAd;
    if (collect) {
        WantText(ads.adMark, kAdMarkUnits, true);
        WantText(ad.title, kTitleUnits, true);
        WantText(ad.body, kBodyUnits, false);
        WantText(ad.action, kActionUnits, true);
        return;
    }
    // The game stands still under a dim, as under its own dialogs; the ad is a card on it.
    const Rect& r = ads.interstitialRect;
    dl->AddRectFilled(Min(r), Max(r), Rgba(0.06f, 0.08f, 0.14f, 0.72f));
    const float u = scale;
    // At scale 1 on 1080x1920 the card is 900x960, with its corner at 90, 520. The extra 40 units
    // push it below the centre.
    const float w = std::min(900 * u, r.w - 60 * u), h = std::min(960 * u, r.h - 200 * u);
    const Rect card{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f + 40 * u, w, h};
    const float round = 48 * u;
    // Three faint layers, largest first, add up where they overlap, so the shadow is darkest next
    // to the card and fades outwards.
    for (int k = 3; k >= 1; --k)
        dl->AddRectFilled({card.x - k * 3 * u, card.y + k * 4 * u}, {card.x + card.w + k * 3 * u, card.y + card.h + k * 6 * u},
                          Rgba(0, 0, 0, 0.06f), round + k * 3 * u);
    dl->AddRectFilled(Min(card), Max(card), Rgba(kAdPaperTop, 1), round);
    dl->AddRect(Min(card), Max(card), Rgba(kAdJade, 0.5f), round, 0, 2 * u);

    DrawAdMark(ads.adMark, card.x + 36 * u, card.y + 52 * u);
    const float side = std::min(card.w * 0.5f, card.h * 0.4f);
    DrawAdPicture(ad.picture, {card.x + (card.w - side) * 0.5f, card.y + 70 * u, side, side});
    float y = card.y + 70 * u + side + 20 * u;
    const Rect title{card.x + 50 * u, y, card.w - 100 * u, 90 * u};
    DrawTextIn(dl, ad.title, title, kTitleUnits, scale, Rgba(kAdInk, 1), 0, true);
    y += 90 * u;
    // The 170 units kept free hold the button, whose top lies 90 + 52 = 142 above the card's foot,
    // plus a gap of 28. In the 1080x1920 case 226 units remain and the body takes its maximum of
    // 150.
    const float bodyH = std::clamp(card.y + card.h - 170 * u - y, 60 * u, 150 * u);
    const Rect body{card.x + 60 * u, y, card.w - 120 * u, bodyH};
    DrawTextIn(dl, ad.body, body, kBodyUnits, scale, Rgba(kAdInkSoft, 1), 0, false);
    DrawAdAction(ad.action, card.x + card.w * 0.5f, card.y + card.h - 90 * u, 104 * u, kActionUnits);
    DrawAdClose(ads.interstitialCloseRect);
}

void UiRenderer::DrawAdClose(const Rect& c) {
    float rad = std::min(c.w, c.h) * 0.5f;
    ImVec2 m{c.x + c.w * 0.5f, c.y + c.h * 0.5f};
    dl->AddCircleFilled({m.x, m.y + 3 * scale}, rad, Rgba(0, 0, 0, 0.25f), 32);
    dl->AddCircleFilled(m, rad, Rgba(0.98f, 0.97f, 0.94f, 1), 32);
    // The cross's arms reach about 0.59 of the radius along the diagonal, well inside the disc.
    float k = rad * 0.42f;
    ImU32 ink = Rgba(kAdInk, 1);
    dl->AddLine({m.x - k, m.y - k}, {m.x + k, m.y + k}, ink, 4 * scale);
    dl->AddLine({m.x - k, m.y + k}, {m.x + k, m.y - k}, ink, 4 * scale);
}

void UiRenderer::DrawScrollbar(const Scrollbar& s, const Pass& pass) {
    Rect r = s.ScreenRect();
    if (r.w <= 0 || r.h <= 0 || !Overlaps(r, pass.clip)) return;
    float a = pass.alpha;
    float rounding = std::min(r.w, r.h) * 0.5f;
    dl->AddRectFilled(Min(r), Max(r), Rgba(0.0f, 0.0f, 0.0f, 0.12f * a), rounding);
    if (r.w > r.h) {
        // Laid out across: a progress bar filled to the value.
        float v = std::clamp(s.Value(), 0.0f, 1.0f);
        // The fill is never narrower than the bar is high, so its ends stay round: a 200x20 bar at
        // 0.05 shows 20 pixels, not 10. At 0 nothing is drawn.
        if (v > 0)
            dl->AddRectFilled(Min(r), {r.x + std::max(r.h, r.w * v), r.y + r.h},
                              Rgba(kAccent[0], kAccent[1], kAccent[2], a), rounding);
        return;
    }
    float size = std::clamp(s.Size(), 0.05f, 1.0f);
    // The handle is at least as tall as it is wide, so it can still be seen in a very long list.
    float handleH = std::max(r.w, r.h * size);
    // Value 1 is the top and 0 the bottom. With a height of 400 and a handle of 100, a value of
    // 0.5 places the handle 150 below the top.
    float y = r.y + (1.0f - std::clamp(s.Value(), 0.0f, 1.0f)) * (r.h - handleH);
    dl->AddRectFilled({r.x, y}, {r.x + r.w, y + handleH}, Rgba(0.25f, 0.28f, 0.34f, 0.65f * a), rounding);
}

}  // namespace lexi
