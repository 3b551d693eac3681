#pragma once
// The ad half of StartScript: it owns the top banner and the interstitial, and it is the only
// code that talks to the ad client. Scenes never call it; they raise StartScript's request flags,
// and the dispatcher serves them one at a time, waiting 0.1 s between destroying an ad and
// requesting its successor. Every client event only writes a log line.
#include <memory>
#include <string>

#include "platform/AdClient.h"

namespace lexi {

class Engine;

class AdController {
public:
    explicit AdController(Engine& engine);
    ~AdController();
    AdController(const AdController&) = delete;
    AdController& operator=(const AdController&) = delete;

    // Start-up: the game pauses while a full-screen ad is up; then the client starts.
    void InitClient(const std::string& appId);

    // Per-frame step 1: a banner that is not wanted is kept hidden.
    void UpdateBannerVisibility();
    // Per-frame steps 2 to 4: take one raised request when idle, run the timer, act on the step.
    void RunDispatcher(float dt);

    void RequestBanner();
    void RequestInterstitial();
    void ShowInterstitial();
    AdRequest CreateAdRequest() const;

    void HandleAdLoaded(const AdPlacement& sender, const AdEventArgs& args);
    void HandleAdFailedToLoad(const AdPlacement& sender, const AdEventArgs& args);
    void HandleAdOpened(const AdPlacement& sender, const AdEventArgs& args);
    void HandleAdClosed(const AdPlacement& sender, const AdEventArgs& args);
    void HandleAdLeftApplication(const AdPlacement& sender, const AdEventArgs& args);
    void HandleInterstitialLoaded(const AdPlacement& sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(const AdPlacement& sender, const AdEventArgs& args);
    void HandleInterstitialOpened(const AdPlacement& sender, const AdEventArgs& args);
    void HandleInterstitialClosed(const AdPlacement& sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(const AdPlacement& sender, const AdEventArgs& args);

    // The ads held; each is dropped when it is destroyed, so nothing touches a destroyed ad.
    std::shared_ptr<BannerView> bannerView;
    std::shared_ptr<InterstitialAd> interstitial;

    int StepCount = 0;         // 0: idle, the only step that takes a new request
    float StepTime = 0;        // wait timer of the step, counted down while 0 or above
    bool BannerViewExistFlag = false;  // the top banner is wanted on screen

private:
    AdClient* Client();
    void DestroyBanner();
    void DestroyInterstitial();

    Engine& engine;
    bool bannerHidden = false;  // the held banner got its one Hide call
    bool noClientReported = false;
};

}  // namespace lexi
