// The ad controller's dispatcher and the offline ad client.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "FrontFixture.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "platform/Utf8.h"

using namespace lexi;
using namespace lexi::test;

namespace {

constexpr float kFrame = 1.0f / 60;

// The real flow up to the menu, with its two reloads served and both ads loaded.
struct AdGame : FrontGame {
    // noAds has to be set before Begin starts the game. failLoads can be set only afterwards, when
    // the client exists, but still before the frames that carry out the first loads. With noAds
    // there is no offline client, hence the null check.
    explicit AdGame(bool noAds = false, bool failLoads = false, const std::string& lang = "en") : FrontGame(lang) {
        opts.noAds = noAds;
        Begin();
        if (Client()) Client()->Settings().failLoads = failLoads;
        StepUntilScene("Menu");
    }
    // Far longer than the two reloads in a row need: at 0.1 s before each ad is created, they are
    // through in about a quarter of a second.
    void Settle() { Wait(1.5f); }
    // Empties the captured log, so a call returns what was logged since the one before. Tests also
    // call it and drop the result to discard the start-up lines.
    std::vector<std::string> TakeAdLines() { return AdLines(Log::Get().TakeCaptured()); }
    StartScriptStatics& flags() { return State().StartScript; }
};

}  // namespace

TEST(Ads, BothReloadsOfTheMenuAreServedOneAfterTheOther) {
    AdGame g;
    AdController& ads = g.Ads();
    // Frame numbers of the first sighting, with -1 for not seen yet. Counting starts at 1, the
    // first step after the menu opened.
    int interstitialAt = -1, bannerTakenAt = -1, bannerAt = -1;
    for (int f = 1; f <= 40; ++f) {
        g.game->Step();
        if (f == 1) {
            // The menu's start-up raised both; the interstitial is taken first, on the same frame.
            EXPECT_EQ(ads.StepCount, 2101);
            EXPECT_FALSE(g.flags().InterstitialReloadFlag);
            EXPECT_TRUE(g.flags().BannerViewReloadFlag);  // waits, raised, for an idle frame
        }
        if (interstitialAt < 0 && ads.interstitial) interstitialAt = f;
        if (bannerTakenAt < 0 && ads.StepCount == 3101) bannerTakenAt = f;
        if (bannerAt < 0 && ads.bannerView) bannerAt = f;
    }
    ASSERT_GT(interstitialAt, 0);
    ASSERT_GT(bannerAt, 0);
    // 0.1 s after the take (one frame of slack for 1/60 s steps), the next take on the frame after.
    EXPECT_NEAR((interstitialAt - 1) * kFrame, 0.1f, kFrame + 1e-4f);
    // The dispatcher serves one request at a time. 0.1 s is six frames, so an interstitial created
    // around frame 7 puts the banner's take on frame 8 and its view around frame 14.
    EXPECT_EQ(bannerTakenAt, interstitialAt + 1);
    EXPECT_NEAR((bannerAt - bannerTakenAt) * kFrame, 0.1f, kFrame + 1e-4f);
    // Back at 0, the idle state in which the next raised flag can be taken.
    EXPECT_EQ(ads.StepCount, 0);
    EXPECT_TRUE(ads.BannerViewExistFlag);
    g.Settle();
    EXPECT_TRUE(g.Client()->Overlay().bannerVisible);
    // Lines are compared exactly, including the double space and the trailing space of the reload
    // line.
    const std::vector<std::string> expected = {"Reload  Interstitial ", "HandleInterstitialLoaded event received",
                                               "HandleAdLoaded event received"};
    EXPECT_EQ(g.TakeAdLines(), expected);
}

// A show request that comes too early is answered with a log line and then forgotten: in the first
// case the ad loads afterwards, yet no opened event follows. The 0.05 s of that case is three
// frames, half of the 0.1 s the reload waits before the ad is even created.
TEST(Ads, AShowRequestNeedsALoadedInterstitial) {
    struct Case {
        const char* what;
        float showAfter;  // seconds after the reload request
        std::vector<std::string> lines;
    } cases[] = {
        {"while the reload waits", 0.05f,
         {"Reload  Interstitial ", "Interstitial is not ready yet", "HandleInterstitialLoaded event received"}},
        {"once it loaded", 1.0f,
         {"Reload  Interstitial ", "HandleInterstitialLoaded event received", "HandleInterstitialOpened event received",
          "HandleInterstitialClosed event received"}},
    };
    for (const Case& c : cases) {
        AdGame g;
        g.Settle();
        // Drops the lines of the menu's own reloads, so the expected lists begin with the reload
        // requested below.
        g.TakeAdLines();
        g.flags().InterstitialReloadFlag = true;
        g.Wait(c.showAfter);
        g.flags().InterstitialShowFlag = true;
        // Long enough for a shown ad to open and close by itself, as the second case expects
        // without any input.
        g.Wait(2.5f);
        EXPECT_EQ(g.TakeAdLines(), c.lines) << c.what;
        EXPECT_FALSE(g.engine().Suspended()) << c.what;
    }
}

TEST(Ads, AShownInterstitialIsUsedUp) {
    AdGame g;
    g.Settle();
    g.flags().InterstitialShowFlag = true;
    // Lets the first showing open and close on its own before its lines are dropped.
    g.Wait(1.5f);
    g.TakeAdLines();
    g.flags().InterstitialShowFlag = true;  // no reload in between
    g.Run("step 2");
    EXPECT_EQ(g.TakeAdLines(), std::vector<std::string>{"Interstitial is not ready yet"});
}

TEST(Ads, ExitToTheMenuShowsTheInterstitialBeforeTheMenuReloadsIt) {
    AdGame g;
    g.Settle();
    g.TakeAdLines();
    // What the play scene's Exit does: ask for the interstitial, then open the menu.
    g.flags().InterstitialShowFlag = true;
    g.Run("load Menu");
    EXPECT_TRUE(g.engine().Suspended());  // the new menu waits behind the ad
    // This second and the step after it outlast the ad, which closes here without input.
    g.Wait(1.0f);
    g.Run("step 1");
    EXPECT_FALSE(g.engine().Suspended());
    EXPECT_EQ(g.Ads().StepCount, 2101);  // the menu's reload is taken as soon as the game runs again
    g.Settle();
    const std::vector<std::string> expected = {
        "HandleInterstitialOpened event received", "HandleInterstitialClosed event received",
        "Reload  Interstitial ", "HandleInterstitialLoaded event received", "HandleAdLoaded event received"};
    EXPECT_EQ(g.TakeAdLines(), expected);
}

TEST(Ads, BannerCloseHidesAndTheNextReloadReplacesIt) {
    AdGame g;
    g.Settle();
    AdController& ads = g.Ads();
    // Kept to compare identity while the view lives. The reload further down destroys the object,
    // so the pointer must not be followed or compared after that.
    const BannerView* first = ads.bannerView.get();
    ASSERT_NE(first, nullptr);
    g.flags().BannerViewCloseFlag = true;
    g.Run("step 1");
    EXPECT_FALSE(ads.BannerViewExistFlag);
    EXPECT_TRUE(g.Client()->Overlay().bannerVisible);  // hidden from the next frame on
    g.Run("step 1");
    EXPECT_FALSE(g.Client()->Overlay().bannerVisible);
    EXPECT_EQ(ads.bannerView.get(), first);  // hidden, not destroyed

    g.flags().BannerViewReloadFlag = true;
    g.Run("step 1");
    EXPECT_EQ(ads.bannerView, nullptr);  // destroyed and dropped at once
    // The 0.1 s between destroying the old view and creating the new one, with one frame of slack.
    g.Wait(0.1f + kFrame);
    ASSERT_NE(ads.bannerView, nullptr);
    EXPECT_TRUE(ads.BannerViewExistFlag);
    g.Settle();
    EXPECT_TRUE(g.Client()->Overlay().bannerVisible);
}

// The first interstitial is replaced while its load is still running. Both requests are logged,
// but a single loaded event arrives, so the dropped ad reports nothing after its removal.
TEST(Ads, AReloadWhileLoadingDropsTheOldAdAndItsEvents) {
    AdGame g;
    // Stretches the load so that step 9, about 0.15 s in, falls after the ad was created and
    // before it finishes loading.
    g.Client()->Settings().loadDelay = 0.5f;
    g.Run("step 9");  // the first interstitial was requested and is loading
    ASSERT_NE(g.Ads().interstitial, nullptr);
    g.flags().InterstitialReloadFlag = true;
    g.Settle();
    // Three seconds in total, in which the first load would also have ended; its missing event
    // therefore shows that it was dropped and is not merely late.
    g.Settle();
    std::vector<std::string> lines = g.TakeAdLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Reload  Interstitial "), 2);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "HandleInterstitialLoaded event received"), 1);
}

// However the ad is closed, the engine's time must stand still while it is up and run again one
// step after it goes. Each case starts a new game, so no ad or log line carries over.
TEST(Ads, TheInterstitialHoldsTheGameUntilItCloses) {
    struct Case {
        const char* how;
        // Seconds until the ad closes itself. The cases closed by hand pass -1; the timer's 0.5 s
        // is longer than the ten steps during which the ad is checked to be still up.
        float closeAfter;
    } cases[] = {{"escape", -1}, {"button", -1}, {"timer", 0.5f}};
    for (const Case& c : cases) {
        AdGame g;
        g.Client()->Settings().closeAfter = c.closeAfter;
        g.Settle();
        g.TakeAdLines();
        g.flags().InterstitialShowFlag = true;
        g.Run("step 2");
        ASSERT_TRUE(g.engine().Suspended()) << c.how;
        const double frozen = g.engine().Time();
        // A copy taken while the ad is up; the button case needs its close rectangle further down.
        const AdOverlay o = g.Client()->Overlay();
        ASSERT_TRUE(o.interstitialVisible);
        EXPECT_TRUE(o.interstitialHouse);
        EXPECT_EQ(o.adMark, "Ad");

        // A tap on the ad itself leaves the application in the real service; here it stays up.
        g.Run("tap 400 400");
        g.Run("step 10");
        EXPECT_DOUBLE_EQ(g.engine().Time(), frozen) << c.how;
        EXPECT_TRUE(g.Client()->Overlay().interstitialVisible) << c.how;

        if (std::string(c.how) == "escape") g.Run("key escape");
        if (std::string(c.how) == "button") {
            Vec2 x = o.interstitialCloseRect.Center();
            g.Run("tap " + std::to_string(x.x) + " " + std::to_string(x.y));
        }
        if (std::string(c.how) == "timer") g.Wait(0.5f);
        g.Run("step 1");
        EXPECT_FALSE(g.Client()->Overlay().interstitialVisible) << c.how;
        EXPECT_FALSE(g.engine().Suspended()) << c.how;
        EXPECT_GT(g.engine().Time(), frozen) << c.how;
        EXPECT_FALSE(g.engine().QuitRequested()) << c.how;  // the menu never saw that Escape
        EXPECT_EQ(g.Scene(), "Menu");
        // The left-application line comes from the tap on the ad, which is logged without closing
        // it, so it stands between opened and closed.
        const std::vector<std::string> expected = {"HandleInterstitialOpened event received",
                                                   "HandleInterstitialLeftApplication event received",
                                                   "HandleInterstitialClosed event received"};
        EXPECT_EQ(g.TakeAdLines(), expected) << c.how;
    }
}

// A single tap on the middle of the banner logs the whole sequence of opened, left and closed,
// with no further input.
TEST(Ads, ATapOnTheBannerStaysWithTheBanner) {
    AdGame g;
    g.Settle();
    g.TakeAdLines();
    const Rect r = g.Client()->Overlay().bannerRect;
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.w, 1280);
    g.Run("tap " + std::to_string(r.Center().x) + " " + std::to_string(r.Center().y));
    const std::vector<std::string> expected = {"HandleAdOpened event received", "HandleAdLeftApplication event received",
                                               "HandleAdClosed event received"};
    EXPECT_EQ(g.TakeAdLines(), expected);
}

TEST(Ads, TheOfflineClientShowsTheGamesOwnAdsInTurnInTheInterfaceLanguage) {
    // True if at least one code point lies between U+3000 and U+FFEF, which takes in the CJK
    // ideographs, their punctuation and the full-width forms. It is compared with zh both ways:
    // Chinese ads need such a character and English ads must have none.
    auto chinese = [](const std::string& s) {
        for (uint32_t cp : DecodeUtf8(s))
            if (cp >= 0x3000 && cp <= 0xFFEF) return true;
        return false;
    };
    for (const char* lang : {"en", "zh-TW"}) {
        SCOPED_TRACE(lang);
        const bool zh = lang[0] == 'z';
        AdGame g(false, false, lang);
        g.Settle();
        std::set<std::string> titles;
        // Checks one shown ad against the house ad behind it: label, ad mark, complete text in the
        // right language and a picture that loads. It also collects the title for the count at the
        // end of the loop.
        auto expectHouseAd = [&](const HouseAd& ad, const std::string& label, const std::string& mark) {
            EXPECT_EQ(label, ad.title);
            EXPECT_EQ(mark, zh ? "廣告" : "Ad") << "every ad says it is one";
            EXPECT_FALSE(ad.title.empty() || ad.body.empty() || ad.action.empty());
            EXPECT_EQ(chinese(ad.title + ad.body + ad.action), zh) << ad.title;
            auto picture = g.engine().resources().Load<Sprite>(ad.picture);
            EXPECT_TRUE(picture && picture->image) << ad.title;
            titles.insert(ad.title);
        };
        AdOverlay o = g.Client()->Overlay();
        ASSERT_TRUE(o.bannerVisible && o.bannerHouse);
        expectHouseAd(o.bannerAd, o.bannerLabel, o.adMark);

        g.flags().InterstitialShowFlag = true;
        g.Run("step 2");
        o = g.Client()->Overlay();
        ASSERT_TRUE(o.interstitialVisible && o.interstitialHouse);
        expectHouseAd(o.interstitialAd, o.interstitialLabel, o.adMark);
        EXPECT_EQ(o.interstitialDetail, o.interstitialAd.body);
        // Closes the interstitial, because the suspended game would not serve the banner reload
        // raised next.
        g.Run("key escape");

        // Each load takes the next one: the banner and the interstitial differ, and so does the
        // banner after a reload.
        g.flags().BannerViewReloadFlag = true;
        g.Settle();
        o = g.Client()->Overlay();
        ASSERT_TRUE(o.bannerVisible && o.bannerHouse);
        expectHouseAd(o.bannerAd, o.bannerLabel, o.adMark);
        // Banner, interstitial and reloaded banner make three showings; a repeated ad would leave
        // fewer titles in the set.
        EXPECT_EQ(titles.size(), 3u);
    }
    // A client the game gave nothing shows plain test placements.
    AdGame g;
    // The banner already on screen was loaded with the house ads, so a reload is needed before the
    // change shows.
    g.Client()->SetHouseAds({}, "");
    g.flags().BannerViewReloadFlag = true;
    g.Settle();
    const AdOverlay o = g.Client()->Overlay();
    ASSERT_TRUE(o.bannerVisible);
    EXPECT_FALSE(o.bannerHouse);
    // Searching backwards from position 0 can match at the start alone, so this tests for a
    // prefix.
    EXPECT_EQ(o.bannerLabel.rfind("TEST AD", 0), 0u);
}

// A failed interstitial does not block the dispatcher: the banner's load is still tried after it,
// and a later show request gets the usual not-ready line. Nothing is taken from the log before the
// end, so the expected list covers the menu's own reloads too.
TEST(Ads, FailedLoadsAreOnlyLogged) {
    AdGame g(false, true);
    g.Settle();
    g.flags().InterstitialShowFlag = true;
    g.Run("step 2");
    const std::vector<std::string> expected = {
        "Reload  Interstitial ",
        "HandleInterstitialFailedToLoad event received with message: No fill (offline test client)",
        "HandleFailedToReceiveAd event received with message: No fill (offline test client)",
        "Interstitial is not ready yet"};
    EXPECT_EQ(g.TakeAdLines(), expected);
    EXPECT_FALSE(g.Client()->Overlay().bannerVisible);
}

// The offline client is absent, yet an AdClient service still answers and shows no banner. The
// dispatcher takes the reloads as usual and returns to 0, but no load event is logged and the show
// request finds nothing ready.
TEST(Ads, NoAdsRunsTheDispatcherAndShowsNothing) {
    AdGame g(true);
    EXPECT_EQ(g.Client(), nullptr);
    g.Settle();
    g.flags().InterstitialShowFlag = true;
    g.Run("step 2");
    EXPECT_FALSE(g.engine().Service<AdClient>()->Overlay().bannerVisible);
    EXPECT_FALSE(g.engine().Suspended());
    EXPECT_EQ(g.Ads().StepCount, 0);
    const std::vector<std::string> expected = {"Reload  Interstitial ", "Interstitial is not ready yet"};
    EXPECT_EQ(g.TakeAdLines(), expected);
}

TEST(Ads, EveryLoadUsesTheSameFreshRequestAndTheBuildIdentifiers) {
    AdGame g;
    const AdRequest r = g.Ads().CreateAdRequest();
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", ""}));
    EXPECT_EQ(r.keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(static_cast<int>(r.gender), 1);
    // Packs year, month and day into one number, so that a single comparison checks all three.
    EXPECT_EQ(r.birthYear * 10000 + r.birthMonth * 100 + r.birthDay, 19850101);
    const std::vector<std::pair<std::string, std::string>> extras = {{"max_ad_content_rating", "PG"},
                                                                     {"color_bg", "9B30FF"}};
    EXPECT_EQ(r.extras, extras);
    // The banner view and the interstitial exist only once the menu's reloads have been served, so
    // their unit ids cannot be read earlier.
    g.Settle();
    EXPECT_EQ(g.Ads().bannerView->UnitId(), LEXI_AD_BANNER_ID);
    EXPECT_EQ(g.Ads().interstitial->UnitId(), LEXI_AD_INTER_ID);
    EXPECT_EQ(g.Client()->AppId(), LEXI_AD_APP_ID);
}
