/*
 * Lays out a heads-up display from design coordinates for a 1080 pixel wide screen and refreshes
 * it from strings and a progress value in the shared state. Start finds the objects, computes a
 * placement for each in screen pixels and passes it to Apply, which converts it to widget offsets.
 * OnGUI then copies the shared texts and rescales the bar, reusing the placement Start stored.
 */
#include "frontend/UI_Script.h"

#include <charconv>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Ui.h"
#include "state/ScenePaths.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

constexpr float kDesignWidth = 1080;
constexpr float kTitleHeight = 145;  // design pixels

// Shortest text that reads back as the same float ("1", "0.6666667").
std::string FloatText(float v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// Turns a placement measured upwards from the screen bottom into offsets measured down from the
// top, in widget units. On a 1080 by 1920 screen the title sits at y 1847.5 with height 145 and
// pivot 0.5, so top is 1920 - 1847.5 - 72.5 = 0 and the lower edge is 145, both divided by the UI
// scale. The object's scale enters the size, so it must be set before the call.
void UI_Script::Apply(const ObjRef& obj, const Placement& at) {
    if (!obj) return;
    auto* w = obj->GetComponent<Widget>();
    if (!w) return;
    const float k = w->UiScale();
    const float height = static_cast<float>(engine().screen().height);
    // The absolute value keeps the size positive for a mirrored object.
    const float shownW = at.size.x * std::abs(obj->LocalScale().x);
    const float shownH = at.size.y * std::abs(obj->LocalScale().y);
    const float left = at.position.x - at.pivot.x * shownW;
    const float top = height - at.position.y - (1 - at.pivot.y) * shownH;
    w->SetAnchors({0, 0}, {0, 0});
    w->SetOffsets({left / k, top / k}, {(left + shownW) / k, (top + shownH) / k});
    obj->SetLocalPosition({});
}

void UI_Script::Start() {
    Engine& e = engine();
    const int W = e.screen().width, H = e.screen().height;
    const float r = ScaleRateX = static_cast<float>(W) / kDesignWidth;
    auto& s = Shared(e).UI_Script;
    // Cleared so that texts left in the shared state by an earlier scene do not show.
    s.UiTextLevelStr = s.UiTextTilesStr = s.UiTextTimeStr = s.UiTextBestStr = "";

    auto find = [&e](const char* path) {
        GameObject* o = e.Find(path);
        if (!o) LogLine(std::string("Legacy HUD: no object at ") + path);
        return ObjRef(o);
    };
    UiTitleImageObject = find(kLegacyTitleImage);
    UiProgressBarBackObject = find(kLegacyProgressBarBack);
    UiProgressBarObject = find(kLegacyProgressBar);
    UiTextLevelObject = find(kLegacyTextLevel);
    UiTextTilesObject = find(kLegacyTextTiles);
    UiTextTimeObject = find(kLegacyTextTime);
    UiTextBestObject = find(kLegacyTextBest);

    const float fh = static_cast<float>(H);
    if (UiTitleImageObject) UiTitleImageObject->SetLocalScale({r, r, 1});
    title = {{static_cast<float>(W / 2), fh - kTitleHeight * r * 0.5f}, {kDesignWidth, kTitleHeight}, {0.5f, 0.5f}};
    Apply(UiTitleImageObject, title);

    // Distance from the screen top to the bar's centre line, 10 design pixels above the title's
    // lower edge: 135 when r is 1.
    const float barDrop = kTitleHeight * r - 10 * r;
    LogLine("Screen = " + std::to_string(W) + " " + std::to_string(H) + " " + FloatText(r) + " " + FloatText(barDrop));
    if (UiProgressBarBackObject) UiProgressBarBackObject->SetLocalScale({1, r, 2});
    barBack = {{35 * r, fh - barDrop}, {900 * r, 22 * r}, {0, 0.5f}};
    Apply(UiProgressBarBackObject, barBack);
    if (UiProgressBarObject) UiProgressBarObject->SetLocalScale({1, r, 2});
    bar = {{35 * r, fh - barDrop}, {900 * r, 20 * r}, {0, 0.5f}};
    Apply(UiProgressBarObject, bar);

    // The cast drops the fraction: at a width of 720, 44 * r is about 29.3 and becomes 29.
    FontSizePx = static_cast<int>(44 * r);
    const ObjRef* lines[4] = {&UiTextLevelObject, &UiTextTilesObject, &UiTextTimeObject, &UiTextBestObject};
    for (int k = 0; k < 4; ++k) {
        // Each line starts at its design point, centred on it vertically.
        texts[k] = {{TextLocXY[2 * k] * r, fh - TextLocXY[2 * k + 1] * r}, {360 * r, 60 * r}, {0, 0.5f}};
        Apply(*lines[k], texts[k]);
        if (Text* t = *lines[k] ? (*lines[k])->GetComponent<Text>() : nullptr) {
            // Text sizes are in reference units; this one is given in pixels.
            t->SetFontSize(static_cast<float>(FontSizePx) / t->UiScale());
        }
    }
}

void UI_Script::OnGUI() {
    // Without the level text nothing is refreshed, the progress bar included.
    if (!UiTextLevelObject) return;
    auto& s = Shared(engine()).UI_Script;
    const std::pair<const ObjRef*, const std::string*> lines[4] = {{&UiTextLevelObject, &s.UiTextLevelStr},
                                                                   {&UiTextTilesObject, &s.UiTextTilesStr},
                                                                   {&UiTextTimeObject, &s.UiTextTimeStr},
                                                                   {&UiTextBestObject, &s.UiTextBestStr}};
    for (auto& [obj, text] : lines)
        if (Text* t = *obj ? (*obj)->GetComponent<Text>() : nullptr) t->SetText(*text);
    if (UiProgressBarObject) {
        // Must come before Apply, which multiplies the stored width by this scale. The bar's pivot
        // x is 0, so its left edge stays put: with r at 1 and a value of 0.25 it runs from 35 to
        // 260.
        UiProgressBarObject->SetLocalScale({s.ProgressBarVal, 1, 1});
        Apply(UiProgressBarObject, bar);
    }
}

void UI_Script::BottonProc1() { LogLine("B1 OK"); }

}  // namespace lexi
