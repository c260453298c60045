// Rewarded videos and the music around every full-screen ad: a reward is paid once when earned and
// never otherwise, callbacks are answered exactly once, late answers reach no dead object, and
// every mute has its unmute.
#include "economy/game_config.h"
#include "platform/alive.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "tests/ads/ads_fixture.h"

namespace Vialora::Testing {
namespace {

// The controller's network entry points, for answers the demo network would not give in that order.
struct NetworkSays : Orvik::Ads::AdsController {
    static void RewardedShowFailed(AdsController& c) { (c.*&NetworkSays::RewardedVideoShowFailedEvent)(); }
    static void RewardedClosed(AdsController& c) { (c.*&NetworkSays::RewardedVideoClosedEvent)(); }
    static void RewardEarned(AdsController& c) { (c.*&NetworkSays::RewardedVideoRewarededEvent)(); }
};

struct Answers {
    std::vector<bool> got;
    std::function<void(bool)> Callback() {
        return [this](bool earned) { got.push_back(earned); };
    }
};

using AdsRewarded = AdsScenario;

TEST_F(AdsRewarded, PaysOnceWhenEarnedAndNothingWhenClosedEarlyFailedOrNotReady) {
    enum class Way { Earned, ClosedEarly, ShowFails, Expired };
    struct Case {
        const char* name;
        Way way;
        bool earned;
        bool reloadsAtOnce;  // a new video is asked for as part of the answer (a failed show used its ad up)
    };
    const Case cases[] = {{"earned", Way::Earned, true, true},
                          {"closed early", Way::ClosedEarly, false, true},
                          {"show fails", Way::ShowFails, false, true},
                          {"expired", Way::Expired, false, true}};
    for (const Case& c : cases) {
        StartAds(Mode::Fill);
        PlayMusic();
        net().SetExpiry(30.0f);
        Seconds(1.5f);
        if (c.way == Way::ShowFails) net().FailNextShows(AdKind::Rewarded, 1);
        if (c.way == Way::Expired) Seconds(30.0f);
        const size_t loads = RequestsOf(AdKind::Rewarded).size();
        Answers answers;
        ads().ShowVideoReward(answers.Callback());
        if (c.way == Way::Earned || c.way == Way::ClosedEarly) {
            ASSERT_TRUE(HasOverlay()) << c.name;
            EXPECT_TRUE(MusicMuted()) << c.name;
            Seconds(c.way == Way::Earned ? 15.1f : 5.0f);
            EXPECT_TRUE(answers.got.empty()) << c.name << ": nothing is answered before the video closes";
            ASSERT_TRUE(PressClose()) << c.name << ": a rewarded video can be closed at any time";
        }
        Seconds(0.1f);
        EXPECT_EQ(answers.got, std::vector<bool>{c.earned}) << c.name;
        EXPECT_EQ(ads().RewardsPaid(), c.earned ? 1 : 0) << c.name;
        EXPECT_FALSE(MusicMuted()) << c.name;
        EXPECT_FALSE(ads().IsShowingVideoReward()) << c.name;
        EXPECT_EQ(RequestsOf(AdKind::Rewarded).size(), loads + (c.reloadsAtOnce ? 1 : 0)) << c.name;
        EXPECT_EQ(ads().callbackReward, nullptr) << c.name << ": the callback is cleared once answered";
    }
}

TEST_F(AdsRewarded, ASecondShowWhileOneRunsIsRefusedAtOnce) {
    Seconds(1.5f);
    Answers first, second;
    ads().ShowVideoReward(first.Callback());
    ads().ShowVideoReward(second.Callback());
    EXPECT_EQ(second.got, std::vector<bool>{false});
    Seconds(15.1f);
    ASSERT_TRUE(PressClose());
    Seconds(0.1f);
    EXPECT_EQ(first.got, std::vector<bool>{true});
    EXPECT_EQ(second.got, std::vector<bool>{false});
    EXPECT_EQ(net().Shown(AdKind::Rewarded), 1);
}

// Networks sometimes report a failure and then a close for the same show (or a close and then a
// late failure): the caller hears the first answer only, and is paid at most once.
TEST_F(AdsRewarded, AFailureAndACloseOfOneShowAnswerOnce) {
    struct Case {
        const char* name;
        bool rewardFirst;
        bool failBeforeClose;
        bool earned;
    };
    const Case cases[] = {{"fail then close", false, true, false},
                          {"close then late fail", false, false, false},
                          {"reward, fail, close", true, true, true}};
    for (const Case& c : cases) {
        StartAds(Mode::Fill);
        Seconds(1.5f);
        Answers answers;
        ads().ShowVideoReward(answers.Callback());
        if (c.rewardFirst) NetworkSays::RewardEarned(ads());
        if (c.failBeforeClose) NetworkSays::RewardedShowFailed(ads());
        NetworkSays::RewardedClosed(ads());
        if (!c.failBeforeClose) NetworkSays::RewardedShowFailed(ads());
        EXPECT_EQ(answers.got, std::vector<bool>{c.earned}) << c.name;
        EXPECT_EQ(ads().RewardsPaid(), c.earned ? 1 : 0) << c.name;
    }
}

// A panel of the game scene asks for a video, and the scene changes while it plays: the reward is
// paid once when it arrives, and the panel that asked is not called.
class RewardButton : public Engine::Component {
public:
    static inline int refreshed = 0;
    void Ask() {
        Orvik::Ads::AdsController::Instance()->ShowVideoReward([self = Engine::Alive<RewardButton>(this)](bool earned) {
            if (earned) GameConfig::SetCOIN(GameConfig::COIN() + 50);
            if (RewardButton* button = self.Get()) button->Refresh();
        });
    }
    void Refresh() { ++refreshed; }
};

TEST_F(AdsRewarded, ARewardAfterTheSceneChangedPaysOnceAndCallsNoDeadObject) {
    const Level level = MakeLevel(9, 4, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}});
    Play(level);
    Seconds(1.5f);
    RewardButton::refreshed = 0;
    const int coins = GameConfig::COIN();
    Engine::GameObject::Create("RewardButton").AddComponent<RewardButton>().Ask();
    ASSERT_TRUE(HasOverlay());
    Play(level);  // "Main" again: the button is gone
    ASSERT_TRUE(HasOverlay()) << "the ad survives the scene change";
    Seconds(15.1f);
    ASSERT_TRUE(PressClose());
    Seconds(0.5f);
    EXPECT_EQ(GameConfig::COIN(), coins + 50);
    EXPECT_EQ(RewardButton::refreshed, 0);
    EXPECT_EQ(ads().RewardsPaid(), 1);
}

TEST_F(AdsRewarded, TheCloseControlKeepsTapsOffTheBoard) {
    Play(MakeLevel(9, 4, {{1, 2, 1, 2}, {2, 1, 2, 1}, {}, {}}));
    Seconds(1.5f);
    ads().ShowVideoReward([](bool) {});
    ASSERT_TRUE(HasOverlay());
    Tap(0);
    Seconds(0.2f);
    EXPECT_FALSE(bottle(0).IsPending) << "a tap on the ad does not lift a bottle behind it";
    ASSERT_TRUE(PressClose());
    Seconds(0.2f);
    Tap(0);
    Seconds(0.2f);
    EXPECT_TRUE(bottle(0).IsPending) << "with the ad gone the same tap lifts it";
}

using AdsMusic = AdsScenario;

struct AppOpenAdapter : Orvik::Ads::AdsAdmob {
    static void Load(AdsAdmob& a) { (a.*&AppOpenAdapter::RealLoadOpenApp)(); }
    static void Show(AdsAdmob& a) { (a.*&AppOpenAdapter::RealShowOpenApp)(); }
};

TEST_F(AdsMusic, EveryMuteHasItsUnmuteFailuresToo) {
    enum class Kind { Interstitial, Rewarded, AppOpen };
    struct Case {
        const char* name;
        Kind kind;
        bool fails;
    };
    const Case cases[] = {
        {"interstitial closed", Kind::Interstitial, false}, {"interstitial fails", Kind::Interstitial, true},
        {"rewarded closed", Kind::Rewarded, false},         {"rewarded fails", Kind::Rewarded, true},
        {"app open closed", Kind::AppOpen, false},          {"app open fails", Kind::AppOpen, true}};
    for (const Case& c : cases) {
        StartAds(Mode::Fill);
        PlayMusic();
        Seconds(1.5f);
        const AdKind kind = c.kind == Kind::Interstitial ? AdKind::Interstitial
                            : c.kind == Kind::Rewarded   ? AdKind::Rewarded
                                                         : AdKind::AppOpen;
        if (c.fails) net().FailNextShows(kind, 1);
        if (c.kind == Kind::Interstitial) ads().ShowInterstitial();
        if (c.kind == Kind::Rewarded) ads().ShowVideoReward([](bool) {});
        if (c.kind == Kind::AppOpen) {  // only the adapter shows them: the game asks for none
            AppOpenAdapter::Load(ads());
            Seconds(1.5f);
            AppOpenAdapter::Show(ads());
        }
        EXPECT_TRUE(MusicMuted()) << c.name;
        EXPECT_EQ(HasOverlay(), !c.fails) << c.name;
        if (!c.fails) {
            Seconds(6.0f);
            EXPECT_TRUE(MusicMuted()) << c.name << ": still on screen";
            ASSERT_TRUE(PressClose()) << c.name;
        }
        Seconds(0.1f);
        EXPECT_FALSE(MusicMuted()) << c.name;
        EXPECT_FALSE(ads().IsMusicMutedByAds()) << c.name;
        if (c.kind == Kind::AppOpen && c.fails) {
            EXPECT_TRUE(LogContains("Failed to present the ad (reason: "));
        }
        if (c.kind == Kind::Interstitial) {
            EXPECT_TRUE(ads().isLoadingInter) << c.name << ": the next one is fetched";
        }
    }
}

TEST_F(AdsMusic, AnInterstitialRefusedDuringAVideoLeavesTheMusicToTheVideo) {
    PlayMusic();
    Seconds(1.5f);
    ads().ShowVideoReward([](bool) {});
    ads().ShowInterstitial();  // the network has a full-screen ad up already
    Seconds(0.1f);
    EXPECT_EQ(OverlayKind(), AdKind::Rewarded);
    EXPECT_TRUE(MusicMuted()) << "the failed interstitial gives back only its own hold";
    ASSERT_TRUE(PressClose());
    Seconds(0.1f);
    EXPECT_FALSE(MusicMuted());
}

}  // namespace
}  // namespace Vialora::Testing
