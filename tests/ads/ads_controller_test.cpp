// The ads controller in the running game: what it loads at start, the banner's wish to show,
// leaving and coming back, interstitial pacing on real time and retries after failed loads.
#include "ads/ads_scene.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "economy/game_config.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "tests/ads/ads_fixture.h"

namespace Vialora::Testing {
namespace {

using AdsStart = AdsScenario;

// Each pass calls StartAds, which starts the game afresh, so the counts below belong to one
// launch. The dev flag decides which set of unit ids the requests must carry: the test units when
// it is on, the demo network's own units when it is off.
TEST_F(AdsStart, LoadsEveryKindOnceWithTheBuildsUnitsAndInitialisesOnce) {
    struct Case {
        bool dev;
        Orvik::Ads::AdsAdmob::AdmobId ids;
    };
    for (const Case& c : {Case{true, Orvik::Ads::AdsAdmob::TestIds()}, Case{false, Orvik::Ads::DemoNetworkIds()}}) {
        StartAds(Mode::Fill, c.dev);
        // Start-up has already initialised the controller by itself, so both calls are repeats.
        // They must leave one initialisation and one request for each kind, or every answer to the
        // consent panel would load a second set of ads.
        ads().InitAds();
        ads().InitAds();  // the consent panel's two answers
        // A load takes the demo network about one second, so 1.5 s (90 frames) is enough for the
        // loads sent at start-up to be answered.
        Seconds(1.5f);
        EXPECT_EQ(net().Initializations(), 1) << c.dev;
        EXPECT_TRUE(LogContains("Admob is ready!"));
        const std::pair<AdKind, std::string> expected[] = {{AdKind::Banner, c.ids._bannerId},
                                                           {AdKind::Interstitial, c.ids._interstitialId},
                                                           {AdKind::Rewarded, c.ids._rewardedId}};
        for (const auto& [kind, unit] : expected) {
            const auto requests = RequestsOf(kind);
            ASSERT_EQ(requests.size(), 1u) << Engine::AdKindName(kind) << " dev " << c.dev;
            EXPECT_EQ(requests[0].unitId, unit);
            EXPECT_TRUE(requests[0].nonPersonalized) << "no consent was given";
        }
        EXPECT_TRUE(RequestsOf(AdKind::AppOpen).empty()) << "app-open ads are not asked for";
        EXPECT_TRUE(ads().isLoadedBanner && ads().isLoadedInter && ads().isLoadedRewarded);
        // The menu asks for the banner when it comes up; it shows once, when it has loaded.
        EXPECT_EQ(net().BannersOnScreen(), 1) << "the menu's banner";
        EXPECT_EQ(net().Shown(AdKind::Banner), 1);
    }
}

TEST_F(AdsStart, ConsentReachesTheNextRequests) {
    GameConfig::SetConsentActive(true);
    ads().LoadVideoReward();
    GameConfig::SetConsentActive(false);
    ads().LoadVideoReward();
    const auto requests = RequestsOf(AdKind::Rewarded);
    // The first request is the start-up load, sent before consent was touched. The other two are
    // the calls above, and each carries the consent in force when it was sent. LoadVideoReward
    // sends a request even while an earlier one is still running.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_FALSE(requests[1].nonPersonalized);
    EXPECT_TRUE(requests[2].nonPersonalized);
}

TEST_F(AdsStart, ASecondControllerDestroysItselfAndStartsNothing) {
    Orvik::Ads::AdsController* first = &ads();
    const size_t requests = net().Requests().size();
    // With an instance already registered, the new controller is marked destroyed by the time the
    // builder returns. The pointer to its object is kept so that this can be checked before a
    // frame runs.
    Engine::GameObject* second = &Orvik::Ads::BuildAdsController().gameObject();
    EXPECT_EQ(Orvik::Ads::AdsController::Instance(), first);
    EXPECT_TRUE(second->IsDestroyed());
    // A frame gives the duplicate the chance to start loading, so the counts below would catch a
    // controller that was destroyed too late.
    sim->Frame();
    EXPECT_EQ(net().Requests().size(), requests);
    EXPECT_EQ(net().Initializations(), 1);
}

TEST_F(AdsStart, WithAdsDisabledOnlyRewardedVideosLoadAndShow) {
    ResourceManager::SetEnableAds(false);
    // The network's request log outlives Relaunch, so the loop below starts at this index and
    // collects only what the game asked for after ads were switched off.
    const size_t before = net().Requests().size();
    sim->Relaunch();
    Seconds(1.5f);
    ads().ShowBanner();
    ads().LoadBanner();
    ads().LoadInterstitial();
    ads().ShowInterstitial();
    ads().LoadOpenApp();
    Seconds(1.5f);
    std::vector<AdKind> kinds;
    for (size_t i = before; i < net().Requests().size(); ++i) kinds.push_back(net().Requests()[i].kind);
    EXPECT_EQ(kinds, std::vector<AdKind>{AdKind::Rewarded});
    EXPECT_FALSE(ads().isNeedShowBanner || ads().isLoadingBanner || ads().isLoadingInter || ads().isLoadedInter);
    // The log line is written even with ads off. It shows that the call got through to the
    // controller, while the missing overlay shows that nothing came of it.
    EXPECT_TRUE(LogContains("Show interstitial ads"));
    EXPECT_FALSE(HasOverlay());

    ASSERT_TRUE(ads().IsLoadedVideoReward());
    ads().ShowVideoReward([](bool) {});
    sim->Frame();
    EXPECT_EQ(OverlayKind(), AdKind::Rewarded);
}

TEST_F(AdsStart, ABannerAskedForBeforeItLoadedShowsWhenItLoads) {
    ads().ShowBanner();
    EXPECT_TRUE(ads().isNeedShowBanner);
    EXPECT_FALSE(ads().isShowingBanner);
    EXPECT_EQ(RequestsOf(AdKind::Banner).size(), 1u) << "the load already running is not asked again";
    // Half a second is shorter than the load, so the wish is recorded but nothing is on screen
    // yet. The next second takes the wait past the load, and the banner then appears without
    // another call.
    Seconds(0.5f);
    EXPECT_EQ(net().BannersOnScreen(), 0);
    Seconds(1.0f);
    EXPECT_TRUE(ads().isShowingBanner);
    EXPECT_EQ(net().BannersOnScreen(), 1);
    EXPECT_EQ(net().BannerOnScreen(), Orvik::Ads::AdsAdmob::TestIds()._bannerId);

    // Asking again reaches the SDK once: the adapter remembers it already showed the banner.
    ads().ShowBanner();
    // CountLog compares whole lines, so only log lines that consist of exactly this text are
    // counted.
    EXPECT_EQ(CountLog("4"), 2);
    EXPECT_EQ(CountLog("5"), 1);
    EXPECT_EQ(net().Shown(AdKind::Banner), 1);

    // Hiding drops the wish as well as the banner, so a later load cannot bring it back. It also
    // makes the adapter forget that it showed the banner, which is why the next ShowBanner reaches
    // the network and the shown count goes from 1 to 2.
    ads().HideBanner();
    EXPECT_FALSE(ads().isShowingBanner || ads().isNeedShowBanner);
    EXPECT_EQ(net().BannersOnScreen(), 0);
    ads().ShowBanner();
    EXPECT_EQ(net().BannersOnScreen(), 1);
    EXPECT_EQ(net().Shown(AdKind::Banner), 2);
}

TEST_F(AdsStart, ADestroyedBannerIsLoadedAgainWhenAskedFor) {
    ads().ShowBanner();
    Seconds(1.5f);
    ads().DestroyBanner();
    EXPECT_EQ(net().BannersOnScreen(), 0);
    ads().ShowBanner();
    // Request one was the start-up load. With its view destroyed there is nothing to show, so
    // ShowBanner has to start request two and the banner appears when that one fills.
    EXPECT_EQ(RequestsOf(AdKind::Banner).size(), 2u);
    Seconds(1.5f);
    EXPECT_EQ(net().BannersOnScreen(), 1);
    EXPECT_EQ(net().BannerViews(), 1) << "the destroyed view was replaced, not kept beside the new one";
}

// What a retry after a failed refresh does: a new view replaces the one on screen.
struct AdapterDoes : Orvik::Ads::AdsAdmob {
    // C++ lets a derived class take the address of a protected base member only through its own
    // name. The pointer still belongs to the base, so it can be called on a controller that is not
    // an AdapterDoes.
    static void LoadBanner(AdsAdmob& a) { (a.*&AdapterDoes::RealLoadBanner)(); }
};

TEST_F(AdsStart, AReplacedBannerLeavesOneBannerOnScreen) {
    Seconds(1.5f);
    ads().ShowBanner();  // after it loaded: wanted, no pending wish
    ASSERT_EQ(net().BannersOnScreen(), 1);
    AdapterDoes::LoadBanner(ads());
    EXPECT_EQ(net().BannerViews(), 1) << "the old view was destroyed before the new one was made";
    // The highest count over 90 frames is kept because two banners might overlap for a few frames
    // only, which a check at the end would miss.
    int most = 0;
    for (int i = 0; i < 90; ++i) {
        sim->Frame();
        most = std::max(most, net().BannersOnScreen());
    }
    EXPECT_EQ(most, 1);
    EXPECT_EQ(net().BannersOnScreen(), 1) << "a banner meant to be on screen comes back when it reloads";
    EXPECT_EQ(net().BannerViews(), 1);
}

using AdsLeaving = AdsScenario;

TEST_F(AdsLeaving, LeavingHidesTheBannerAndComingBackShowsIt) {
    ads().ShowBanner();
    Seconds(1.5f);
    ASSERT_EQ(net().BannersOnScreen(), 1);
    Engine::Runtime::Get().SetApplicationPaused(true);
    EXPECT_TRUE(LogContains("home: True"));
    EXPECT_EQ(net().BannersOnScreen(), 0);
    EXPECT_TRUE(ads().isShowingBanner) << "leaving changes what is on screen, not what is wanted";
    GameConfig::Rate();  // the player went to the store page: the return is expected
    EXPECT_TRUE(ads().isLeftApplicationByAds);
    Engine::Runtime::Get().SetApplicationPaused(false);
    EXPECT_FALSE(ads().isLeftApplicationByAds);
    EXPECT_EQ(net().BannersOnScreen(), 1);
    sim->Frame();
    EXPECT_FALSE(HasOverlay()) << "an expected return shows no app-open ad";

    // The second round leaves with the banner hidden on purpose. The return may restore only what
    // was wanted before, so the screen must stay empty. The flag is set by hand here, where the
    // first round had Rate set it.
    ads().HideBanner();
    Engine::Runtime::Get().SetApplicationPaused(true);
    EXPECT_TRUE(LogContains("home: False"));
    ads().isLeftApplicationByAds = true;
    Engine::Runtime::Get().SetApplicationPaused(false);
    EXPECT_EQ(net().BannersOnScreen(), 0);
}

// Returns to the game, however many and however close together, and over a daily level in play:
// no app-open ad is asked for or shown, and the banner comes straight back.
TEST_F(AdsLeaving, NoReturnAsksForOrShowsAnAppOpenAd) {
    struct Case {
        const char* name;
        bool daily;
    };
    for (const Case& c : {Case{"menu", false}, Case{"daily level", true}}) {
        StartAds(Mode::Fill);
        if (c.daily) {
            ASSERT_TRUE(DailyChallenge::Instance()->StartChallenge());
            ASSERT_TRUE(sim->PlayLevel(GameMode::DailyChallenge, MakeLevel(1, 2, {{1, 2}, {2, 1}, {}})));
        }
        PlayMusic();
        ads().ShowBanner();
        Seconds(1.5f);
        // Pause and resume follow each other with no frame between them, the shortest absence
        // there can be. Three rounds two seconds apart also cover a rule that would spare only the
        // first return.
        for (int i = 0; i < 3; ++i) {
            Engine::Runtime::Get().SetApplicationPaused(true);
            Engine::Runtime::Get().SetApplicationPaused(false);
            sim->Frame();
            EXPECT_FALSE(HasOverlay()) << c.name << " return " << i + 1;
            EXPECT_FALSE(ads().isShowingAdOpenApp) << c.name;
            EXPECT_FALSE(MusicMuted()) << c.name;
            EXPECT_EQ(net().BannersOnScreen(), 1) << c.name;
            Seconds(2.0f);
        }
        EXPECT_EQ(net().Shown(AdKind::AppOpen), 0) << c.name;
        EXPECT_TRUE(RequestsOf(AdKind::AppOpen).empty()) << c.name;
        ads().LoadOpenApp();
        ads().ShowOpenApp();
        Seconds(1.5f);
        EXPECT_TRUE(RequestsOf(AdKind::AppOpen).empty()) << c.name << ": the facade's operations do nothing";
        EXPECT_FALSE(HasOverlay()) << c.name;
    }
}

// The adapter keeps the kind: asked directly, it loads and shows an app-open ad, and an ad's age is
// real time since start-up, so moving the device's clock changes nothing and only an ad younger
// than four hours shows.
struct AppOpenAdapter : Orvik::Ads::AdsAdmob {
    // The public LoadOpenApp and ShowOpenApp do nothing, so these helpers call the Real versions
    // behind them directly.
    static void Load(AdsAdmob& a) { (a.*&AppOpenAdapter::RealLoadOpenApp)(); }
    static void Show(AdsAdmob& a) { (a.*&AppOpenAdapter::RealShowOpenApp)(); }
    static bool Loaded(AdsAdmob& a) { return (a.*&AppOpenAdapter::IsLoadedOpenAppAd)(); }
};

TEST_F(AdsLeaving, TheAdapterStillLoadsAndShowsAppOpenAdsOnAMonotonicClock) {
    struct Case {
        float minutes;
        bool shows;
    };
    // Time passes in steps of 30 s, two for each minute. 239 minutes is 478 steps or 14340 s, just
    // under the limit of 14400 s; 240 minutes is 480 steps or 14400 s, and the moments since the
    // load put the ad over it.
    for (const Case& c : {Case{0.5f, true}, Case{239.0f, true}, Case{240.0f, false}}) {
        StartAds(Mode::Fill);
        net().SetExpiry(5 * 3600.0f);  // the network would keep it longer than the adapter does
        AppOpenAdapter::Load(ads());
        Seconds(1.5f);
        ASSERT_EQ(RequestsOf(AdKind::AppOpen).size(), 1u);
        // If an ad's age were read from this clock, it would look years old in every case, and the
        // two that expect an ad would fail.
        Engine::WallClock::SetLocal({2031, 1, 1, 0, 0, 0});  // years later by the device's clock
        sim->Backend().StepFrames(static_cast<int>(c.minutes * 2), 30.0f);
        EXPECT_EQ(AppOpenAdapter::Loaded(ads()), c.shows) << c.minutes << " minutes";
        AppOpenAdapter::Show(ads());
        sim->Frame();
        EXPECT_EQ(HasOverlay(), c.shows) << c.minutes << " minutes";
        if (!c.shows) continue;
        EXPECT_EQ(OverlayKind(), AdKind::AppOpen);
        EXPECT_TRUE(ads().isShowingAdOpenApp);
        EXPECT_TRUE(LogContains("Displayed app open ad"));
        ASSERT_TRUE(PressClose());
        sim->Frame();
        EXPECT_TRUE(LogContains("Closed ad open app"));
        EXPECT_FALSE(ads().isShowingAdOpenApp);
        EXPECT_EQ(RequestsOf(AdKind::AppOpen).size(), 1u) << "nothing asks for the next one";
    }
}

using AdsPacing = AdsScenario;

TEST_F(AdsPacing, OneInterstitialPerMinuteOfRealTimeEvenAtTimeScaleZero) {
    Seconds(1.5f);
    ASSERT_TRUE(ads().isLoadedInter);
    ads().ShowInterstitial();  // the first of the run shows at once
    const double shownAt = Engine::Time::realtimeSinceStartup();
    // The next allowed time is fixed when the ad is shown, not when it is closed, so the seconds
    // spent watching count towards the minute.
    EXPECT_FLOAT_EQ(ads().nextTimeInterval, static_cast<float>(shownAt) + 60.0f);
    sim->Frame();
    ASSERT_TRUE(HasOverlay());
    EXPECT_EQ(OverlayKind(), AdKind::Interstitial);
    EXPECT_FALSE(PressClose()) << "the close control comes after the countdown";
    Seconds(5.0f);
    ASSERT_TRUE(PressClose());
    sim->Frame();
    EXPECT_FALSE(HasOverlay());
    Seconds(1.5f);
    ASSERT_TRUE(ads().isLoadedInter) << "closing fetched the next one";
    const size_t requests = RequestsOf(AdKind::Interstitial).size();

    // The wait is worked out from shownAt because the steps above have already used part of it:
    // about 6.5 s are gone, so some 23.5 s remain. A fixed number here would drift whenever an
    // earlier wait changed.
    Seconds(static_cast<float>(shownAt + 30.0 - Engine::Time::realtimeSinceStartup()));
    // A call that comes too early is dropped without cost: the loaded ad is kept for later and no
    // request is sent.
    ads().ShowInterstitial();
    sim->Frame();
    EXPECT_FALSE(HasOverlay()) << "30 s after the last one";
    EXPECT_TRUE(ads().isLoadedInter);
    EXPECT_EQ(RequestsOf(AdKind::Interstitial).size(), requests) << "and no new load";

    Engine::Time::SetTimeScale(0.0f);  // a paused game: real time runs on
    // Seconds rounds to whole frames, so the extra 0.05 s (three frames) makes sure the minute is
    // really over and rounding cannot leave the call just short of it.
    Seconds(static_cast<float>(shownAt + 60.0 - Engine::Time::realtimeSinceStartup()) + 0.05f);
    ads().ShowInterstitial();
    sim->Frame();
    ASSERT_TRUE(HasOverlay());
    EXPECT_EQ(net().Shown(AdKind::Interstitial), 2);
}

TEST_F(AdsPacing, WithNothingLoadedShowInterstitialStartsALoadOnly) {
    StartAds(Mode::NoFill);
    Seconds(1.5f);
    ASSERT_FALSE(ads().isLoadingInter || ads().isLoadedInter);
    // countLoadInter counts failed loads in a row: one here, and back to 0 after the fill below.
    EXPECT_EQ(ads().countLoadInter, 1);
    Seconds(30.0f);
    EXPECT_EQ(RequestsOf(AdKind::Interstitial).size(), 1u) << "the AdMob adapter does not retry on its own";
    net().SetMode(Mode::Fill);
    // Unlike the banner, an interstitial leaves no wish behind. The call starts a load, and when
    // the ad arrives it waits for the next call instead of interrupting the player.
    ads().ShowInterstitial();
    EXPECT_TRUE(ads().isLoadingInter);
    Seconds(1.5f);
    EXPECT_FALSE(HasOverlay());
    EXPECT_TRUE(ads().isLoadedInter);
    EXPECT_EQ(ads().countLoadInter, 0);
}

// With automatic retry on, the n-th failure in a row retries after 3 × n seconds, for every kind.
TEST_F(AdsPacing, FailedLoadsAreRetriedAfterThreeSixAndNineSeconds) {
    StartAds(Mode::NoFill);
    // This must come after StartAds, which builds a new controller, and before the first answer
    // about a second later, so that the first failure already finds retry switched on.
    ads().isAutoReloadAdsWhenLoadFailed = true;  // the base controller's default
    // With a latency of about 1 s the requests go out near 0, 4, 11 and 21 s, and the fourth fails
    // near 22 s. At 22.5 s there are four requests and four failures, and the next retry is not
    // due until about 34 s.
    Seconds(22.5f);
    const float latency = net().Latency();
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) {
        const auto requests = RequestsOf(kind);
        ASSERT_EQ(requests.size(), 4u) << Engine::AdKindName(kind);
        for (int n = 1; n <= 3; ++n) {
            // The retry delay runs from the failure, not from the request, so the time the network
            // took to answer is subtracted.
            const double gap = requests[n].realtime - requests[n - 1].realtime - latency;
            // The tolerance is two and a half frames, because answers and retries can only happen
            // on a frame.
            EXPECT_NEAR(gap, 3.0 * n, 2.5 / 60.0) << Engine::AdKindName(kind) << " retry " << n;
        }
    }
    EXPECT_EQ(ads().countLoadBanner, 4);
    net().SetMode(Mode::Fill);
    Seconds(14.0f);  // the fourth retry, 12 s after the fourth failure
    EXPECT_TRUE(ads().isLoadedBanner && ads().isLoadedInter && ads().isLoadedRewarded);
    EXPECT_EQ(ads().countLoadBanner + ads().countLoadInter + ads().countLoadRewarded, 0);
}

TEST_F(AdsPacing, TheAnswerToAnOlderRequestIsIgnored) {
    Seconds(1.5f);
    net().FailNextLoads(AdKind::Rewarded, 1);
    ads().LoadVideoReward();  // will fail
    // One frame between the two requests puts their answers one frame apart, so there is a moment
    // when the old answer is in and the new one is not.
    sim->Frame();
    ads().LoadVideoReward();  // replaces it and fills
    Seconds(1.0f);            // the first answer is due now
    // If the late failure were accepted, it would end the loading state and count as a failed
    // load, although the newer request is still on its way.
    EXPECT_TRUE(ads().isLoadingRewarded);
    EXPECT_EQ(ads().countLoadRewarded, 0);
    Seconds(0.1f);
    EXPECT_TRUE(ads().isLoadedRewarded);
    EXPECT_EQ(ads().countLoadRewarded, 0);
}

}  // namespace
}  // namespace Vialora::Testing
