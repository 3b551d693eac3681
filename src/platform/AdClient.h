#pragma once
// Our advertising client: a top banner and a full-screen interstitial, each with load, show,
// hide or ask-if-loaded, destroy, and five events. Only the game's ad controller talks to it.
//
// The offline client stands in for an ad service: a load finishes after a short simulated delay
// (or fails, when told to), and what it "shows" is one of the house ads the game handed it (or,
// without any, a plainly labelled test placement), described by Overlay() so the window host can
// draw it over the game. While the interstitial is up it takes all pointer input and suspends
// the game; it closes on its close button, on Escape or Back, or after a set time.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Ui.h"

namespace lexi {

class Engine;

enum class AdGender { Unknown = 0, Male = 1, Female = 2 };

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    AdGender gender = AdGender::Unknown;
    int birthYear = 0, birthMonth = 0, birthDay = 0;
    std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddTestDevice(const std::string& deviceId);
    AdRequestBuilder& AddKeyword(const std::string& keyword);
    AdRequestBuilder& SetGender(AdGender gender);
    AdRequestBuilder& SetBirthday(int year, int month, int day);
    AdRequestBuilder& AddExtra(const std::string& key, const std::string& value);
    AdRequest Build() const { return request; }

private:
    AdRequest request;
};

class AdPlacement;

// What an event carries besides its sender; only a failed load has a message.
struct AdEventArgs {
    std::string message;
};
using AdEventHandler = std::function<void(const AdPlacement& sender, const AdEventArgs& args)>;

struct AdEvents {
    AdEventHandler OnAdLoaded;
    AdEventHandler OnAdFailedToLoad;
    AdEventHandler OnAdOpening;
    AdEventHandler OnAdClosed;
    AdEventHandler OnAdLeavingApplication;
};

// A banner or an interstitial. Events are raised on the game thread, from the client's tick.
// Destroy may be called at any time; a destroyed placement raises nothing more.
class AdPlacement {
public:
    virtual ~AdPlacement() = default;
    virtual const std::string& UnitId() const = 0;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Destroy() = 0;

    AdEvents events;
};

enum class AdSize { SmartBanner };  // full screen width, height from the screen
enum class AdPosition { Top, Bottom };

class BannerView : public AdPlacement {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class InterstitialAd : public AdPlacement {
public:
    // True only while it can be shown: after a load, until it is shown (it is used up then).
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// An ad of the game's own, shown where a bought one would be: what it says, in the interface
// language, and its picture. The client only shows it; what it promotes is the game's affair.
struct HouseAd {
    std::string title;   // one short line
    std::string body;    // a sentence under it (the interstitial only)
    std::string action;  // the caption of its button
    std::string picture; // resource path of its picture, loaded by the host when it shows it
};

// What the window host draws over everything else, in screen pixels.
struct AdOverlay {
    bool bannerVisible = false;
    Rect bannerRect;
    std::string bannerLabel;
    bool interstitialVisible = false;
    Rect interstitialRect;
    Rect interstitialCloseRect;  // the close button, top right
    std::string interstitialLabel;
    std::string interstitialDetail;  // unit and how it closes, or the house ad's sentence
    // The house ads on show, if the game gave any; the labels above then carry their titles.
    bool bannerHouse = false, interstitialHouse = false;
    HouseAd bannerAd, interstitialAd;
    std::string adMark;  // the small mark that says an ad is an ad ("Ad")
};

class AdClient {
public:
    virtual ~AdClient() = default;
    // When true, the game stands still while a full-screen ad is up.
    virtual void SetPauseGameDuringFullScreenAd(bool pause) = 0;
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    // Runs every step, also while the game is suspended: load timers, input over the ads,
    // the interstitial's close.
    virtual void Tick(float dt) = 0;
    virtual AdOverlay Overlay() const = 0;
    // The game's own ads, to be shown in turn where no bought ad is to be had, and the mark
    // that labels them as ads. A client that serves bought ads may ignore them.
    virtual void SetHouseAds(std::vector<HouseAd> ads, std::string mark) {
        (void)ads;
        (void)mark;
    }
};

struct OfflineAdSettings {
    float loadDelay = 0.5f;  // seconds from LoadAd to the loaded (or failed) event
    bool failLoads = false;
    std::string failMessage = "No fill (offline test client)";
    float closeAfter = -1;   // the interstitial closes itself after this many seconds; < 0 never
};

class OfflineAdClient : public AdClient {
public:
    OfflineAdClient(Engine& engine, OfflineAdSettings settings);
    ~OfflineAdClient() override;

    void SetPauseGameDuringFullScreenAd(bool pause) override;
    void Initialize(const std::string& appId) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    void Tick(float dt) override;
    AdOverlay Overlay() const override;
    void SetHouseAds(std::vector<HouseAd> ads, std::string mark) override;

    // Tests and tools change the simulation while the game runs.
    OfflineAdSettings& Settings();
    const std::string& AppId() const { return application; }

    // Banner height in reference units (the shorter screen side is 1080 units).
    static constexpr float kBannerHeight = 90;

    struct Banner;
    struct Interstitial;
    struct Context;

private:
    void CloseInterstitial(Interstitial& ad);
    Rect BannerRect(AdPosition position) const;
    Rect CloseRect() const;

    Engine& engine;
    // Shared with the placements, which may outlive the client.
    std::shared_ptr<Context> context;
    std::string application;
    std::vector<std::weak_ptr<Banner>> banners;
    std::vector<std::weak_ptr<Interstitial>> interstitials;
    // A press that began on an ad belongs to it until release.
    bool pressOnAd = false;
};

// For --no-ads: placements that never load and show nothing.
class SilentAdClient : public AdClient {
public:
    void SetPauseGameDuringFullScreenAd(bool) override {}
    void Initialize(const std::string&) override {}
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize, AdPosition) override;
    std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) override;
    void Tick(float) override {}
    AdOverlay Overlay() const override { return {}; }
};

}  // namespace lexi
