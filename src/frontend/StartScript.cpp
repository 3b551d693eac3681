/*
 * Sets up state that later scenes read, then hands over to the menu while its own object survives
 * the scene change. Awake must come first, because Start and Update use the ad controller it
 * creates.
 */
#include "frontend/StartScript.h"

#include "platform/Engine.h"
#include "state/SharedState.h"

#ifndef LEXI_AD_APP_ID
#define LEXI_AD_APP_ID ""
#endif
#ifndef LEXI_AD_BANNER_ID
#define LEXI_AD_BANNER_ID ""
#endif
#ifndef LEXI_AD_INTER_ID
#define LEXI_AD_INTER_ID ""
#endif

namespace lexi {

void StartScript::Awake() {
    engine().DontDestroyOnLoad(gameObject());
    auto& flags = Shared(engine()).StartScript;
    flags.LangZhFlag = false;
    if (languageName == "ChineseTraditional" || languageName == "ChineseSimplified") flags.LangZhFlag = true;

    // The identifiers are build settings; a test may have set its own before the start scene.
    if (appId.empty()) appId = LEXI_AD_APP_ID;
    // An identifier already present in the shared state wins over the build setting.
    if (flags.AD_BANNER_ID.empty()) flags.AD_BANNER_ID = LEXI_AD_BANNER_ID;
    if (flags.AD_INTER_ID.empty()) flags.AD_INTER_ID = LEXI_AD_INTER_ID;
    adController = std::make_unique<AdController>(engine());
}

void StartScript::Start() { adController->InitClient(appId); }

void StartScript::Update(float dt) {
    adController->UpdateBannerVisibility();
    if (StartTime > 0) {
        StartTime -= dt;
        // Fires once: StartTime is then at or below 0, so the outer test fails from the next
        // update on.
        if (StartTime <= 0) Start1();
    }
    adController->RunDispatcher(dt);
}

void StartScript::Start1() { engine().LoadScene("Menu"); }

}  // namespace lexi
