/*
 * Turns request flags raised in the shared StartScript state into calls on the ad client, one
 * request at a time. RunDispatcher is a step machine: when idle it lowers one raised flag and
 * starts its step, and a reload step destroys the held ad, waits, then requests the next. The ads'
 * event handlers capture this, so they are cleared before an ad or the controller goes away.
 * Without a client a request just returns and the machine goes idle again.
 */
#include "ads/AdController.h"

#include "ads/HouseAds.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "state/SharedState.h"

namespace lexi {

namespace {

// The request flags in the order they are looked at, and the step each one starts.
struct Request {
    // A pointer to member, so one loop can both test and lower whichever flag the row names.
    bool StartScriptStatics::*flag;
    int step;
};
// The order is the priority. With show and reload of the interstitial both raised, the show is
// served first and the reload starts on the next dispatcher call.
constexpr Request kRequests[] = {
    {&StartScriptStatics::InterstitialShowFlag, 2000},
    {&StartScriptStatics::InterstitialReloadFlag, 2100},
    {&StartScriptStatics::BannerViewReloadFlag, 3100},
    {&StartScriptStatics::BannerViewCloseFlag, 3200},
};

constexpr float kReloadWait = 0.1f;

}  // namespace

AdController::AdController(Engine& e) : engine(e) {}

AdController::~AdController() {
    // The client may outlive us for a moment; it must not call back into a dead controller.
    if (bannerView) bannerView->events = {};
    // Clearing the events is enough to cut the link: the handlers hold a raw this, and the client
    // may still share the ad.
    if (interstitial) interstitial->events = {};
}

// Looks the service up on each call, so a client registered later is still found. Callers must
// handle null; the missing client is logged only once, however often ads are requested.
AdClient* AdController::Client() {
    AdClient* c = engine.Service<AdClient>();
    if (!c && !noClientReported) {
        noClientReported = true;
        LogLine("No ad client: ads are off");
    }
    return c;
}

void AdController::InitClient(const std::string& appId) {
    if (AdClient* c = Client()) {
        c->SetPauseGameDuringFullScreenAd(true);
        c->Initialize(appId);
        // Where no bought ad is to be had, the game's own fill the places.
        const bool zh = Shared(engine).StartScript.LangZhFlag;
        c->SetHouseAds(MakeHouseAds(zh), HouseAdMark(zh));
    }
}

// Hides once per banner: bannerHidden stops repeated Hide calls on later frames, and RequestBanner
// lowers it again for a new banner.
void AdController::UpdateBannerVisibility() {
    if (!BannerViewExistFlag && bannerView && !bannerHidden) {
        bannerView->Hide();
        bannerHidden = true;
    }
}

// A request taken here also runs its first step in the same call. Flags not taken stay raised
// until the machine is back at step 0, so requests wait rather than get lost.
void AdController::RunDispatcher(float dt) {
    auto& flags = Shared(engine).StartScript;
    if (StepCount == 0) {
        for (const Request& r : kRequests) {
            if (!(flags.*r.flag)) continue;
            flags.*r.flag = false;
            StepCount = r.step;
            break;
        }
    }
    // Counts down until it falls below 0 and then rests. With frames of 0.04 s, a wait of 0.1 goes
    // 0.06, 0.02, -0.02, so the reload's second step acts on the third call after the one that set
    // it.
    if (StepTime >= 0) StepTime -= dt;
    // A reload waiting on its pause puts a placement on screen when it ends.
    if (StepTime > 0 && (StepCount == 2101 || StepCount == 3101)) engine.WakeIn(StepTime);

    switch (StepCount) {
        case 0:
            break;
        case 2000:
            ShowInterstitial();
            StepCount = 0;
            break;
        case 2100:
            StepTime = kReloadWait;
            DestroyInterstitial();
            LogLine("Reload  Interstitial ");
            StepCount = 2101;
            break;
        // While time is left the step number stays at 2101, which also keeps new requests from
        // being taken.
        case 2101:
            if (StepTime > 0) break;
            RequestInterstitial();
            StepCount = 0;
            break;
        case 3100:
            StepTime = kReloadWait;
            if (bannerView) {
                DestroyBanner();
                BannerViewExistFlag = false;
            }
            StepCount = 3101;
            break;
        case 3101:
            if (StepTime > 0) break;
            RequestBanner();
            StepCount = 0;
            break;
        case 3200:
            StepTime = kReloadWait;
            BannerViewExistFlag = false;  // not destroyed: step 1 hides it from the next frame
            StepCount = 0;
            break;
        // StepCount is public, so an unknown number could be set; going back to 0 keeps the
        // machine from being stuck where no request is ever taken.
        default:
            StepCount = 0;
            break;
    }
}

// The events go first, so nothing Destroy sets off reaches the handlers. BannerViewExistFlag is
// left alone; step 3100 lowers it itself.
void AdController::DestroyBanner() {
    if (!bannerView) return;
    bannerView->events = {};
    bannerView->Destroy();
    bannerView.reset();
}

void AdController::DestroyInterstitial() {
    if (!interstitial) return;
    interstitial->events = {};
    interstitial->Destroy();
    interstitial.reset();
}

// Any held banner is dropped first, so there is never more than one. BannerViewExistFlag rises
// only once a new banner exists; on the early returns it keeps its value.
void AdController::RequestBanner() {
    DestroyBanner();
    AdClient* c = Client();
    if (!c) return;
    bannerView = c->CreateBannerView(Shared(engine).StartScript.AD_BANNER_ID, AdSize::SmartBanner, AdPosition::Top);
    if (!bannerView) return;
    // A new banner has not had its Hide call yet; with the old value left at true,
    // UpdateBannerVisibility would never hide it.
    bannerHidden = false;
    auto& ev = bannerView->events;
    ev.OnAdLoaded = [this](const AdPlacement& s, const AdEventArgs& a) { HandleAdLoaded(s, a); };
    ev.OnAdFailedToLoad = [this](const AdPlacement& s, const AdEventArgs& a) { HandleAdFailedToLoad(s, a); };
    ev.OnAdOpening = [this](const AdPlacement& s, const AdEventArgs& a) { HandleAdOpened(s, a); };
    ev.OnAdClosed = [this](const AdPlacement& s, const AdEventArgs& a) { HandleAdClosed(s, a); };
    ev.OnAdLeavingApplication = [this](const AdPlacement& s, const AdEventArgs& a) { HandleAdLeftApplication(s, a); };
    // Loading starts after the handlers are attached, so an event raised during the call itself is
    // not missed.
    bannerView->LoadAd(CreateAdRequest());
    BannerViewExistFlag = true;
    bannerView->Show();
}

// Only loads the ad. Showing it is a separate request, which finds it ready once IsLoaded says so.
void AdController::RequestInterstitial() {
    DestroyInterstitial();
    AdClient* c = Client();
    if (!c) return;
    interstitial = c->CreateInterstitial(Shared(engine).StartScript.AD_INTER_ID);
    if (!interstitial) return;
    auto& ev = interstitial->events;
    ev.OnAdLoaded = [this](const AdPlacement& s, const AdEventArgs& a) { HandleInterstitialLoaded(s, a); };
    ev.OnAdFailedToLoad = [this](const AdPlacement& s, const AdEventArgs& a) {
        HandleInterstitialFailedToLoad(s, a);
    };
    ev.OnAdOpening = [this](const AdPlacement& s, const AdEventArgs& a) { HandleInterstitialOpened(s, a); };
    ev.OnAdClosed = [this](const AdPlacement& s, const AdEventArgs& a) { HandleInterstitialClosed(s, a); };
    ev.OnAdLeavingApplication = [this](const AdPlacement& s, const AdEventArgs& a) {
        HandleInterstitialLeftApplication(s, a);
    };
    interstitial->LoadAd(CreateAdRequest());
}

// An ad that is not loaded is skipped, not queued: the dispatcher has already lowered the flag, so
// showing it later takes a new request.
void AdController::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        LogLine("Interstitial is not ready yet");
    }
}

// Banner and interstitial load with this same request. Its values are all fixed; none is taken
// from the player.
AdRequest AdController::CreateAdRequest() const {
    return AdRequestBuilder()
        .AddTestDevice("SIMULATOR")
        .AddTestDevice("")
        .AddKeyword("game")
        .SetGender(AdGender::Male)
        .SetBirthday(1985, 1, 1)
        .AddExtra("max_ad_content_rating", "PG")
        .AddExtra("color_bg", "9B30FF")
        .Build();
}

void AdController::HandleAdLoaded(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleAdLoaded event received");
}

// No retry follows: the failed banner stays held until it is replaced or destroyed.
void AdController::HandleAdFailedToLoad(const AdPlacement&, const AdEventArgs& args) {
    LogLine("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdController::HandleAdOpened(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleAdOpened event received");
}

void AdController::HandleAdClosed(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleAdClosed event received");
}

void AdController::HandleAdLeftApplication(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleAdLeftApplication event received");
}

void AdController::HandleInterstitialLoaded(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleInterstitialLoaded event received");
}

void AdController::HandleInterstitialFailedToLoad(const AdPlacement&, const AdEventArgs& args) {
    LogLine("HandleInterstitialFailedToLoad event received with message: " + args.message);
}

void AdController::HandleInterstitialOpened(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleInterstitialOpened event received");
}

// Closing does not load a successor; that happens through the reload request.
void AdController::HandleInterstitialClosed(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleInterstitialClosed event received");
}

void AdController::HandleInterstitialLeftApplication(const AdPlacement&, const AdEventArgs&) {
    LogLine("HandleInterstitialLeftApplication event received");
}

}  // namespace lexi
