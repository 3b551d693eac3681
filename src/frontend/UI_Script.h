#pragma once
// The legacy HUD layout: a title image, a progress bar over its background and four text lines
// (level, tiles, time, best), laid out from a 1080-pixel-wide design scaled to the screen, and
// refreshed in every interface pass from UI_Script's static strings and ProgressBarVal.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace lexi {

class UI_Script : public Component {
public:
    void Start() override;
    void OnGUI() override;

    void BottonProc1();

    ObjRef UiTitleImageObject, UiProgressBarBackObject, UiProgressBarObject, UiTextLevelObject, UiTextTilesObject,
        UiTextTimeObject, UiTextBestObject;
    float ScaleRateX = 1;
    // Design positions of the four texts, x then y from the top-left; the last pair is unused.
    float TextLocXY[10] = {167, 60, 540, 60, 167, 125, 540, 125, 0, 0};
    int FontSizePx = 0;  // 44 design pixels scaled, truncated

    // Where an element sits: its pivot's screen position in pixels with y growing upwards, its
    // size in pixels and the pivot inside it (0..1, from the bottom-left). What is shown is the
    // size times the object's local scale.
    struct Placement {
        Vec2 position;
        Vec2 size;
        Vec2 pivot{0.5f, 0.5f};
    };

private:
    void Apply(const ObjRef& obj, const Placement& at);

    Placement title, barBack, bar, texts[4];
};

}  // namespace lexi
