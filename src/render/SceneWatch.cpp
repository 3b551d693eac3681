/*
 * Compares the engine's change counters with the values stored by the previous check and sorts the
 * differences into world, layout and widget-content changes. Each check ends by storing the new
 * values, so a change is reported once. A separate hash folds the ad overlay into one number,
 * which reaches the comparison as the extra interface state.
 */
#include "render/SceneWatch.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/AdClient.h"
#include "platform/Engine.h"
#include "platform/Resources.h"

namespace lexi {

SceneWatch::Change SceneWatch::Check(Engine& engine) {
    Revisions& revs = engine.revisions();
    const Screen& s = engine.screen();
    // A new size, a pause or another scene redraws both layers.
    const bool frame = !haveLast || s.width != last.width || s.height != last.height ||
                       engine.Suspended() != last.suspended || engine.SceneName() != last.scene;
    const bool layout = frame || revs.Ui() != last.ui || extraUi != last.extraUi;
    Change ch;
    ch.world = frame || revs.World() != last.world || Material::AnyRevision() != last.materials;
    // Copied before TakeContent takes the list. With a layout change the list stays empty, since
    // the whole interface is redrawn anyway.
    if (!layout) ch.changedWidgets.assign(revs.ContentChanged().begin(), revs.ContentChanged().end());
    ch.ui = layout || !ch.changedWidgets.empty();
    ch.uiContentOnly = !layout && !ch.changedWidgets.empty();
    revs.TakeContent();

    last.world = revs.World();
    last.ui = revs.Ui();
    last.materials = Material::AnyRevision();
    last.extraUi = extraUi;
    last.width = s.width;
    last.height = s.height;
    last.suspended = engine.Suspended();
    if (engine.SceneName() != last.scene) last.scene = engine.SceneName();
    haveLast = true;
    return ch;
}

uint64_t AdFingerprint(Engine& engine) {
    AdClient* c = engine.Service<AdClient>();
    if (!c) return 0;
    AdOverlay o = c->Overlay();
    uint64_t h = (o.bannerVisible ? 1u : 0u) | (o.interstitialVisible ? 2u : 0u);
    // Multiplying before each addition makes order count, so swapping two values changes the hash.
    // Rounding to whole units hides tiny shifts: 10.2 and 10.4 both add 10.
    for (float v : {o.bannerRect.x, o.bannerRect.y, o.bannerRect.w, o.bannerRect.h, o.interstitialCloseRect.x,
                    o.interstitialCloseRect.y})
        h = h * 1099511628211ull + static_cast<uint64_t>(std::lround(v));
    for (const std::string* s : {&o.bannerLabel, &o.interstitialLabel, &o.interstitialDetail})
        h = h * 1099511628211ull + std::hash<std::string>()(*s);
    return h;
}

}  // namespace lexi
