// The driver's advertising commands, and the placeholder adapter that loads nothing.
#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/ads_ironsource.h"
#include "platform/game_object.h"
#include "tests/ads/ads_fixture.h"

namespace Vialora::Testing {
namespace {

using AdsScript = AdsScenario;

TEST_F(AdsScript, AdsPrintsTheControllerTheNetworkAndTheOverlay) {
    // No time passes before this command, so it reports the loads while they are still running.
    // Parsing and dumping again sorts the keys, which lets the whole state be compared as one
    // string.
    auto start = nlohmann::json::parse(Script(*sim, "ads\n"));
    // The menu is up: it asked for the banner before it loaded, so it shows as soon as it loads.
    EXPECT_EQ(start.dump(), R"({"banner":{"loaded":false,"loading":true,"needShow":true,"showing":false},)"
                            R"("interstitial":{"loaded":false,"loading":true},"isInited":true,"nextTimeInterval":0.0,)"
                            R"("overlay":null,"rewarded":{"loaded":false,"loading":true},"rewardsPaid":0,)"
                            R"("shown":{"appOpen":0,"banner":0,"interstitial":0,"rewarded":0}})");

    Script(*sim, "wait 1.5\n");
    ads().ShowVideoReward([](bool) {});
    auto playing = nlohmann::json::parse(Script(*sim, "wait 5\nads\n"));
    EXPECT_EQ(playing["overlay"]["kind"], "rewarded");
    // A rewarded video runs 15 s, so 10 remain after the wait of 5. The tolerance of 0.05 s allows
    // for three frames.
    EXPECT_NEAR(playing["overlay"]["secondsLeft"].get<double>(), 10.0, 0.05);
    EXPECT_EQ(playing["shown"]["rewarded"], 1);

    // Waiting 10.1 s takes the video just past its end, so closing it pays the reward. The short
    // wait after the button lets the answer arrive before the state is printed.
    auto after = nlohmann::json::parse(Script(*sim, "wait 10.1\nbutton btnAdClose\nwait 0.1\nads\n"));
    EXPECT_EQ(after["overlay"], nullptr);
    EXPECT_EQ(after["rewardsPaid"], 1);
    EXPECT_TRUE(after["rewarded"]["loading"].get<bool>()) << "the next video is on its way";
}

TEST_F(AdsScript, AdnetChangesTheNetworkAndBadLinesAreRefused) {
    StartAds(Mode::ShowFail);
    EXPECT_EQ(net().mode(), Mode::ShowFail);
    Script(*sim, "adnet nofill\nwait 1.5\n");
    // A new load is asked for after each change of mode, since the start-up load was sent under
    // the old one.
    ads().LoadVideoReward();
    auto j = nlohmann::json::parse(Script(*sim, "wait 1.5\nads\n"));
    EXPECT_FALSE(j["rewarded"]["loaded"].get<bool>());
    Script(*sim, "adnet fill\n");
    ads().LoadVideoReward();
    j = nlohmann::json::parse(Script(*sim, "wait 1.5\nads\n"));
    EXPECT_TRUE(j["rewarded"]["loaded"].get<bool>());

    // These cover a missing argument, an unknown mode and extra words after a complete command.
    ExpectMalformed({"adnet", "adnet maybe", "adnet fill now", "ads now", "button", "buttons now"});
    std::string error;
    EXPECT_FALSE(Sim::ParseOptions({"--ads", "sometimes"}, &error));
    EXPECT_NE(error.find("--ads"), std::string::npos);
    auto parsed = Sim::ParseOptions({"--ads", "nofill"}, &error);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ads, Mode::NoFill);
}

TEST_F(AdsScript, ButtonOnAControlThatIsNotThereSaysSoOnStderrAndTheScriptGoesOn) {
    int status = -1;
    std::string errors;
    const std::string out = Script(*sim, "button btnAdClose\nwait 0.1\nbuttons\n", &status, &errors);
    EXPECT_EQ(status, 0);
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the command's name.
    EXPECT_EQ(errors.rfind("button:", 0), 0u) << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_FALSE(out.empty());  // the script went on
}

TEST_F(AdsScript, ThePlaceholderAdapterNeverHasAnAd) {
    Engine::GameObject::Destroy(&ads().gameObject());
    // The old controller must be gone before the next is created, because a second one beside a
    // living instance destroys itself.
    sim->Frame();
    ASSERT_EQ(Orvik::Ads::AdsController::Instance(), nullptr);
    const size_t requests = net().Requests().size();
    auto& placeholder = Engine::GameObject::Create("AdsController").AddComponent<Orvik::Ads::AdsIronsource>();
    ASSERT_EQ(Orvik::Ads::AdsController::Instance(), &placeholder);
    EXPECT_TRUE(LogContains("Ads Real show"));
    Seconds(1.5f);
    EXPECT_FALSE(placeholder.IsLoadedVideoReward());
    std::vector<bool> answers;
    placeholder.ShowVideoReward([&](bool earned) { answers.push_back(earned); });
    // No frame runs between the call and this check, so the refusal must come from within
    // ShowVideoReward itself.
    EXPECT_EQ(answers, std::vector<bool>{false});
    placeholder.ShowInterstitial();
    sim->Frame();
    EXPECT_FALSE(HasOverlay());
    EXPECT_EQ(net().Requests().size(), requests) << "it asks no network for anything";
}

}  // namespace
}  // namespace Vialora::Testing
