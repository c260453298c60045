// The demo ad network on its own: answers a second later, fills per kind at its rate, shows a
// full-screen ad once and not after it went stale, and says nothing for an object that is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/process_state.h"
#include "platform/time.h"
#include "platform/ui/ui_system.h"

using namespace Engine;

namespace {

// Each test steps the headless backend by hand, so an ad's delay, countdown and expiry pass in
// simulated frames. Handlers append to one shared list, and comparing that whole list checks order
// and also proves that no extra event came.
class DemoAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        UiSystem::Install();
    }
    void TearDown() override { ResetProcessState(); }

    // Every event of an interstitial or rewarded ad, by name, in arrival order.
    template <typename Ad>
    void Watch(Ad& ad) {
        subs.push_back(ad.OnAdLoaded.Subscribe([this] { events.push_back("loaded"); }));
        subs.push_back(
            ad.OnAdFailedToLoad.Subscribe([this](AdError e) { events.push_back("load failed: " + e.message); }));
        subs.push_back(ad.OnAdOpening.Subscribe([this] { events.push_back("opening"); }));
        subs.push_back(
            ad.OnAdFailedToShow.Subscribe([this](AdError e) { events.push_back("show failed: " + e.message); }));
        subs.push_back(ad.OnAdClosed.Subscribe([this] { events.push_back("closed"); }));
        // An interstitial type has no reward event. The check is made at compile time, so one
        // template serves both kinds and the line is simply dropped where the member is missing.
        if constexpr (requires { ad.OnUserEarnedReward; })
            subs.push_back(ad.OnUserEarnedReward.Subscribe([this](AdReward) { events.push_back("reward"); }));
    }
    // Converts seconds to frames at 60 a second. Adding a half rounds to the nearest frame, so
    // 0.95 gives 57 and a product just under a whole number loses none.
    void Seconds(float s) { backend.StepFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    HeadlessBackend backend;
    // Bound from the backend, so it has to be declared after it: members initialise in declaration
    // order.
    DemoAdNetwork& net = backend.AdNetwork();
    std::vector<std::string> events;
    // Dropping a subscription unsubscribes its handler, so they are held here for the length of
    // the test.
    std::vector<Subscription> subs;
};

TEST_F(DemoAdNetworkTest, AnswersALoadAboutASecondLaterOnRealTime) {
    auto ad = net.CreateInterstitial("unit/i");
    Watch(*ad);
    // With game time frozen, the answer can only come if the delay counts unscaled time. It must
    // fall between frame 57 and frame 63.
    Time::SetTimeScale(0.0f);
    ad->LoadAd({});
    Seconds(0.95f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(ad->IsLoaded());
    Seconds(0.1f);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(DemoAdNetworkTest, FillsEachKindAtItsOwnRate) {
    net.SetFillRate(AdKind::Interstitial, 0.5f);
    int interstitials = 0, rewarded = 0;
    // The ads are kept until the answers are in, because a destroyed ad is never answered.
    std::vector<std::unique_ptr<IInterstitialAd>> is;
    std::vector<std::unique_ptr<IRewardedAd>> rs;
    for (int i = 0; i < 100; ++i) {
        is.push_back(net.CreateInterstitial("unit/i"));
        subs.push_back(is.back()->OnAdLoaded.Subscribe([&] { ++interstitials; }));
        is.back()->LoadAd({});
        rs.push_back(net.CreateRewarded("unit/r"));
        subs.push_back(rs.back()->OnAdLoaded.Subscribe([&] { ++rewarded; }));
        rs.back()->LoadAd({});
    }
    Seconds(1.1f);
    // A half rate over 100 requests averages 50 with a standard deviation of 5, so these bounds
    // leave about four deviations either side.
    EXPECT_GT(interstitials, 30);
    EXPECT_LT(interstitials, 70);
    EXPECT_EQ(rewarded, 100);
    // This mode overrides the fill rate: the counter is still subscribed, so a fill would make it
    // 101.
    net.SetMode(DemoAdNetwork::Mode::NoFill);
    rs.front()->LoadAd({});
    Seconds(1.1f);
    EXPECT_EQ(rewarded, 100);
}

TEST_F(DemoAdNetworkTest, AFullScreenAdShowsOnceAndNotWhenStale) {
    net.SetExpiry(60.0f);
    auto ad = net.CreateRewarded("unit/r");
    Watch(*ad);
    ad->LoadAd({});
    Seconds(1.1f);
    ad->Show();
    ASSERT_TRUE(net.CurrentOverlay());
    EXPECT_EQ(net.CurrentOverlay()->kind, AdKind::Rewarded);
    EXPECT_TRUE(net.CurrentOverlay()->canClose);
    // Outlasts the countdown. The reward is earned when it runs out, without the ad being closed,
    // hence no "closed" in the list below.
    Seconds(15.1f);
    EXPECT_EQ(net.CurrentOverlay()->secondsLeft, 0.0f);
    ad->Show();  // already on screen
    Seconds(0.1f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"loaded", "opening", "reward", "show failed: The ad has already been shown."}));

    auto other = net.CreateInterstitial("unit/i");
    events.clear();
    Watch(*other);
    other->LoadAd({});
    Seconds(1.1f);
    other->Show();
    Seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "show failed: Another full-screen ad is showing."}));
    ad.reset();  // dropping the ad object takes it off screen
    Seconds(0.1f);
    EXPECT_FALSE(net.CurrentOverlay());

    events.clear();
    other->LoadAd({});
    // The load takes about one second and the expiry 60 more, so the ad is stale by about 61.
    // Going stale raises no event; only the attempt to show it reports that.
    Seconds(61.5f);
    EXPECT_FALSE(other->IsLoaded());
    other->Show();
    Seconds(0.1f);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "show failed: The ad has expired."}));
}

TEST_F(DemoAdNetworkTest, NothingArrivesForAnObjectThatIsGone) {
    auto ad = net.CreateInterstitial("unit/i");
    Watch(*ad);
    ad->LoadAd({});
    ad->LoadAd({});  // the second request replaces the first
    ad.reset();
    auto banner =
        net.CreateBanner("unit/b", AdSize::AnchoredAdaptiveFullWidth(AdOrientation::Portrait), AdPosition::Bottom);
    subs.push_back(banner->OnBannerAdLoaded.Subscribe([this] { events.push_back("banner"); }));
    banner->LoadAd({});
    banner->LoadAd({});
    Seconds(1.1f);
    EXPECT_EQ(events, std::vector<std::string>{"banner"})
        << "one answer for the banner's newer request, none for the gone ad";
    // No show call was made: a loaded banner goes on screen by itself, and Destroy removes it
    // without a frame being stepped.
    EXPECT_EQ(net.BannerOnScreen(), "unit/b");
    banner->Destroy();
    EXPECT_EQ(net.BannersOnScreen(), 0);
}

}  // namespace
