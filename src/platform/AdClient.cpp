/*
 * Imitates an ad service with placements that live in memory, and offers silent ones that show
 * nothing. The game holds the banner or interstitial it asked for; OfflineAdClient keeps weak
 * references and shares one Context of settings, house ads and engine pointer with them. LoadAd,
 * Show and Destroy change state but raise no events. Tick does that: it counts loads down, reports
 * to the handlers, reads the input and clears it while an ad holds it, so it has to run before the
 * game reads that step's input. Overlay describes what is up for drawing.
 */
#include "platform/AdClient.h"

#include <algorithm>

#include "platform/Engine.h"

namespace lexi {

// The builder methods change the one request being built and return the builder, so calls can be
// chained. Devices, keywords and extras add up; gender and birthday replace the earlier value.
AdRequestBuilder& AdRequestBuilder::AddTestDevice(const std::string& deviceId) {
    request.testDevices.push_back(deviceId);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddKeyword(const std::string& keyword) {
    request.keywords.push_back(keyword);
    return *this;
}

AdRequestBuilder& AdRequestBuilder::SetGender(AdGender gender) {
    request.gender = gender;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::SetBirthday(int year, int month, int day) {
    request.birthYear = year;
    request.birthMonth = month;
    request.birthDay = day;
    return *this;
}

AdRequestBuilder& AdRequestBuilder::AddExtra(const std::string& key, const std::string& value) {
    request.extras.emplace_back(key, value);
    return *this;
}

// ---- Offline placements: plain state; the client's tick raises their events.

namespace {

enum class Pending { Loaded, Failed, Opening, Closed, Leaving };

struct LoadTimer {
    float left = -1;  // < 0: no load running
};

// Finds the handler that belongs to the event and calls it with the message; an event without a
// handler is skipped.
void Raise(AdPlacement& p, Pending what, const std::string& message = {}) {
    const AdEventHandler* h = nullptr;
    switch (what) {
        case Pending::Loaded: h = &p.events.OnAdLoaded; break;
        case Pending::Failed: h = &p.events.OnAdFailedToLoad; break;
        case Pending::Opening: h = &p.events.OnAdOpening; break;
        case Pending::Closed: h = &p.events.OnAdClosed; break;
        case Pending::Leaving: h = &p.events.OnAdLeavingApplication; break;
    }
    // Copy: a handler may replace the placement's handlers.
    if (h && *h) {
        AdEventHandler call = *h;
        call(p, AdEventArgs{message});
    }
}

}  // namespace

// Held by shared pointer from the client and its placements, so a placement the game still holds
// keeps working data after the client is gone.
struct OfflineAdClient::Context {
    OfflineAdSettings settings;
    Engine* engine = nullptr;  // null once the client is gone
    bool pauseGame = false;
    std::vector<HouseAd> houseAds;
    std::string mark;
    size_t nextHouseAd = 0;

    // Each load takes the next house ad in turn, so the banner and the interstitial differ and
    // a reload brings another; -1 when there are none.
    int TakeHouseAd() {
        if (houseAds.empty()) return -1;
        // With three ads the loads get 0, 1, 2, then 0 again.
        return static_cast<int>(nextHouseAd++ % houseAds.size());
    }
};

// Shown and loaded are independent: Show may come before the load is done, and the banner appears
// once both are true. Destroy is final, as LoadAd and Show have no effect after it.
struct OfflineAdClient::Banner : BannerView {
    std::string unit;
    AdPosition position = AdPosition::Top;
    bool destroyed = false;
    bool loaded = false;
    bool shown = false;
    LoadTimer load;
    std::shared_ptr<Context> ctx;

    int houseAd = -1;

    const std::string& UnitId() const override { return unit; }
    void LoadAd(const AdRequest&) override {
        if (destroyed) return;
        // Even a delay of 0 finishes in the next Tick and not inside LoadAd. The max matters
        // because a negative time means that no load is running.
        load.left = std::max(0.0f, ctx->settings.loadDelay);
        houseAd = ctx->TakeHouseAd();
    }
    void Show() override { shown = !destroyed; }
    void Hide() override { shown = false; }
    void Destroy() override {
        destroyed = true;
        shown = loaded = false;
        load.left = -1;
    }
    bool Visible() const { return shown && loaded && !destroyed; }
};

struct OfflineAdClient::Interstitial : InterstitialAd {
    std::string unit;
    bool destroyed = false;
    bool loaded = false;
    bool visible = false;
    bool opened = false;     // the opening event went out for this show
    bool leftApp = false;    // a tap on the ad body was reported for this show
    float shownFor = 0;
    LoadTimer load;
    std::shared_ptr<Context> ctx;
    int houseAd = -1;

    const std::string& UnitId() const override { return unit; }
    void LoadAd(const AdRequest&) override {
        // Refused while the ad is up, since a load would change the house ad under the player.
        if (destroyed || visible) return;
        loaded = false;
        load.left = std::max(0.0f, ctx->settings.loadDelay);
        houseAd = ctx->TakeHouseAd();
    }
    bool IsLoaded() const override { return loaded && !destroyed && !visible; }
    void Show() override {
        if (!IsLoaded()) return;
        loaded = false;  // one load, one show
        visible = true;
        // Cleared for each show, so Tick raises the opening event again and reports a tap on the
        // body anew.
        opened = leftApp = false;
        shownFor = 0;
        // The game stands still from the next step on.
        if (ctx->engine && ctx->pauseGame) ctx->engine->SetSuspended(true);
    }
    // Leaves visible as it is: Tick needs it to notice an ad destroyed while up and let the game
    // run again.
    void Destroy() override {
        destroyed = true;
        loaded = false;
        load.left = -1;
    }
};

OfflineAdClient::OfflineAdClient(Engine& e, OfflineAdSettings s) : engine(e), context(std::make_shared<Context>()) {
    context->settings = std::move(s);
    context->engine = &e;
}

// Placements can outlive the client, and the null tells their Show to leave the engine alone.
OfflineAdClient::~OfflineAdClient() { context->engine = nullptr; }

void OfflineAdClient::SetPauseGameDuringFullScreenAd(bool pause) { context->pauseGame = pause; }

OfflineAdSettings& OfflineAdClient::Settings() { return context->settings; }

void OfflineAdClient::Initialize(const std::string& appId) { application = appId; }

void OfflineAdClient::SetHouseAds(std::vector<HouseAd> ads, std::string mark) {
    context->houseAds = std::move(ads);
    context->mark = std::move(mark);
    context->nextHouseAd = 0;
}

// The size is not used; BannerRect gives the banner the full width of the screen.
std::shared_ptr<BannerView> OfflineAdClient::CreateBannerView(const std::string& unitId, AdSize, AdPosition position) {
    auto b = std::make_shared<Banner>();
    b->unit = unitId;
    b->position = position;
    b->ctx = context;
    banners.push_back(b);
    return b;
}

std::shared_ptr<InterstitialAd> OfflineAdClient::CreateInterstitial(const std::string& unitId) {
    auto i = std::make_shared<Interstitial>();
    i->unit = unitId;
    i->ctx = context;
    interstitials.push_back(i);
    return i;
}

Rect OfflineAdClient::BannerRect(AdPosition position) const {
    const Screen& s = engine.screen();
    // Scaled by the shorter side against 1080, so turning the screen keeps the banner's height.
    // The lower bound keeps the factor above zero for an empty screen.
    float k = std::max(0.01f, std::min(s.width, s.height) / 1080.0f);
    float h = kBannerHeight * k;
    float y = position == AdPosition::Top ? 0 : static_cast<float>(s.height) - h;
    return {0, y, static_cast<float>(s.width), h};
}

Rect OfflineAdClient::CloseRect() const {
    const Screen& s = engine.screen();
    float k = std::max(0.01f, std::min(s.width, s.height) / 1080.0f);
    // At 1280x720 the factor is 2/3, so the button is 80 wide with a margin of 20 and starts at x
    // = 1180.
    float side = 120 * k, margin = 30 * k;
    return {static_cast<float>(s.width) - side - margin, margin, side, side};
}

void OfflineAdClient::CloseInterstitial(Interstitial& ad) {
    // Taken down before the event goes out, because LoadAd refuses a visible ad and a handler may
    // want to load the next one at once.
    ad.visible = false;
    if (context->pauseGame) engine.SetSuspended(false);
    // A handler may have destroyed the ad earlier in the same step; then no closing is reported.
    if (!ad.destroyed) Raise(ad, Pending::Closed);
}

void OfflineAdClient::Tick(float dt) {
    // Take the live placements; the game drops its references on destroy.
    std::vector<std::shared_ptr<Banner>> liveBanners;
    // The locked copies keep the placements alive for the whole step, even if a handler drops the
    // game's last reference. Handlers may also create placements, which join the member lists
    // without disturbing the loops here.
    for (auto& w : banners)
        if (auto b = w.lock()) liveBanners.push_back(b);
    std::vector<std::shared_ptr<Interstitial>> liveInters;
    for (auto& w : interstitials)
        if (auto i = w.lock()) liveInters.push_back(i);
    // Writing the live ones back drops the entries whose placement is gone.
    banners.assign(liveBanners.begin(), liveBanners.end());
    interstitials.assign(liveInters.begin(), liveInters.end());

    // Advances one load. With 0.5 s left and steps of 0.2 s it ends in the third step, and until
    // then asks the engine to wake for the rest.
    auto finishLoad = [&](AdPlacement& p, LoadTimer& t, bool& loaded) {
        if (t.left < 0) return;
        t.left -= dt;
        if (t.left > 0) {
            engine.WakeIn(t.left);  // a loaded banner shows
            return;
        }
        // Cleared before the event, so a handler that calls LoadAd again starts a timer that is
        // kept.
        t.left = -1;
        if (context->settings.failLoads) {
            Raise(p, Pending::Failed, context->settings.failMessage);
        } else {
            // Set before the event, so a handler can call Show straight from OnAdLoaded.
            loaded = true;
            Raise(p, Pending::Loaded);
        }
    };
    for (auto& b : liveBanners) finishLoad(*b, b->load, b->loaded);
    for (auto& i : liveInters) finishLoad(*i, i->load, i->loaded);

    InputState& in = engine.MutableInput();
    Interstitial* up = nullptr;
    for (auto& i : liveInters) {
        if (!i->visible) continue;
        if (i->destroyed) {
            // Taken down from under the player: nothing to report, the game goes on.
            i->visible = false;
            if (context->pauseGame) engine.SetSuspended(false);
            continue;
        }
        if (!up) up = i.get();
    }
    Banner* banner = nullptr;
    for (auto& b : liveBanners)
        if (b->Visible()) banner = b.get();

    // A press that began on an ad stays with it, so its release is kept from the game even if the
    // ad has closed meanwhile.
    bool consume = pressOnAd;
    if (up) {
        consume = true;
        // Repeated each step, because the loop above may just have resumed the game for a
        // destroyed ad while this one is still up.
        if (context->pauseGame) engine.SetSuspended(true);
        if (!up->opened) {
            up->opened = true;
            Raise(*up, Pending::Opening);
        }
        up->shownFor += dt;
        bool close = in.KeyDown(Key::Escape) || in.KeyDown(Key::Back);
        if (in.buttonDown) pressOnAd = true;
        // Only a release whose press the ad took counts. Letting go of a game button pressed
        // before the ad came up neither closes it nor counts as a tap.
        if (in.buttonUp && pressOnAd) {
            if (CloseRect().Contains(in.pointer)) {
                close = true;
            } else if (!up->leftApp) {
                up->leftApp = true;
                Raise(*up, Pending::Leaving);
            }
        }
        // A negative closeAfter leaves closing to the player; 0 closes the ad in the step that
        // opened it, after the opening event.
        if (context->settings.closeAfter >= 0 && up->shownFor >= context->settings.closeAfter) close = true;
        if (close) CloseInterstitial(*up);
    } else if (banner && in.buttonDown && BannerRect(banner->position).Contains(in.pointer)) {
        // The press only claims the pointer. The events follow on a release inside the banner, and
        // a release elsewhere raises none.
        pressOnAd = consume = true;
    } else if (banner && pressOnAd && in.buttonUp && BannerRect(banner->position).Contains(in.pointer)) {
        // The advertiser's page would open here; offline the player comes straight back.
        Raise(*banner, Pending::Opening);
        Raise(*banner, Pending::Leaving);
        Raise(*banner, Pending::Closed);
    }

    if (!consume) return;
    // Held until the release, so a drag that leaves the ad stays hidden from the game too.
    if (in.buttonUp) pressOnAd = false;
    // The ad holds the pointer: the game sees no press, release, drag, wheel, touch or key.
    in.buttonDown = in.buttonUp = in.buttonHeld = false;
    in.mouseX = in.mouseY = 0;
    in.wheel = 0;
    in.touches.clear();
    in.keysDown.clear();
    in.typed.clear();
}

// Builds the picture afresh from the placements' state and changes nothing. The first visible
// banner and the first visible interstitial are taken.
AdOverlay OfflineAdClient::Overlay() const {
    AdOverlay o;
    o.adMark = context->mark;
    auto houseAd = [this](int index) -> const HouseAd* {
        // An index taken from an earlier, longer list can lie past the end of the present one; it
        // then counts as no house ad and the test label is used.
        return index >= 0 && static_cast<size_t>(index) < context->houseAds.size() ? &context->houseAds[index] : nullptr;
    };
    for (auto& w : banners) {
        auto b = w.lock();
        if (!b || !b->Visible()) continue;
        o.bannerVisible = true;
        o.bannerRect = BannerRect(b->position);
        if (const HouseAd* ad = houseAd(b->houseAd)) {
            o.bannerHouse = true;
            o.bannerAd = *ad;
            o.bannerLabel = ad->title;
        } else {
            o.bannerLabel = "TEST AD - banner " + b->unit;
        }
        break;
    }
    for (auto& w : interstitials) {
        auto i = w.lock();
        if (!i || !i->visible || i->destroyed) continue;
        const Screen& s = engine.screen();
        o.interstitialVisible = true;
        o.interstitialRect = {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
        o.interstitialCloseRect = CloseRect();
        if (const HouseAd* ad = houseAd(i->houseAd)) {
            o.interstitialHouse = true;
            o.interstitialAd = *ad;
            o.interstitialLabel = ad->title;
            o.interstitialDetail = ad->body;
        } else {
            o.interstitialLabel = "TEST AD";
            o.interstitialDetail = "Interstitial " + i->unit + " - tap X or press Escape to close";
        }
        break;
    }
    return o;
}

// ---- No ads at all.

namespace {

// Keeps the unit id so UnitId can answer; the other calls do nothing and no event is raised.
struct SilentBanner : BannerView {
    std::string unit;
    const std::string& UnitId() const override { return unit; }
    void LoadAd(const AdRequest&) override {}
    void Destroy() override {}
    void Show() override {}
    void Hide() override {}
};

struct SilentInterstitial : InterstitialAd {
    std::string unit;
    const std::string& UnitId() const override { return unit; }
    void LoadAd(const AdRequest&) override {}
    void Destroy() override {}
    // Callers that ask before showing therefore go on without an ad, and need not wait for a
    // closing event.
    bool IsLoaded() const override { return false; }
    void Show() override {}
};

}  // namespace

std::shared_ptr<BannerView> SilentAdClient::CreateBannerView(const std::string& unitId, AdSize, AdPosition) {
    auto b = std::make_shared<SilentBanner>();
    b->unit = unitId;
    return b;
}

std::shared_ptr<InterstitialAd> SilentAdClient::CreateInterstitial(const std::string& unitId) {
    auto i = std::make_shared<SilentInterstitial>();
    i->unit = unitId;
    return i;
}

}  // namespace lexi
