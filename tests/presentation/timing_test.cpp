// When things happen: the durations of each phase (from PourTiming) and the moments the model
// changes.
#include <nlohmann/json.hpp>

#include "core/pour_timing.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "presentation/pour_stream.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using Timing = Scenario;

TEST_F(Timing, LiftAndDropTakeAFifthOfASecondFromWhereverTheBottleIs) {
    Play(MakeLevel(5, 4, {{1, 2}, {2, 1}, {}}));
    Tap(0);
    const float lifted = bottle(0).PendingPoint.y;
    const int frames = FramesUntil([&] { return bottle(0).transform().Position().y >= lifted - 1e-5f; });
    const int lift = PourTiming::Frames(PourTiming::kLiftSpeed);  // 0.2 s, counting the tap's frame
    EXPECT_NEAR(frames + 1, lift, 1);
    Tap(0);
    EXPECT_NEAR(
        FramesUntil([&] { return bottle(0).transform().Position().y <= bottle(0).OriginalPoint.y + 1e-5f; }) + 1, lift,
        1);
    // Put down halfway up: the drop starts from where the lift had reached.
    Tap(0);
    sim->Frames(5);
    const float halfway = bottle(0).transform().Position().y;
    Tap(0);
    EXPECT_LT(bottle(0).transform().Position().y, halfway);
    EXPECT_GT(bottle(0).transform().Position().y, bottle(0).OriginalPoint.y);
    const std::string state = sim->StateJson();
    EXPECT_NE(state.find(R"(["SOUND_BOTTLE_SELECT",0.5])"), std::string::npos);
    EXPECT_NE(state.find(R"(["SOUND_BOTTLE_UNSELECT",0.35])"), std::string::npos);
}

TEST_F(Timing, PourPhasesLastAsLongAsTheirSpeedsSayAndTheModelChangesOnlyAtTheLanding) {
    // Four units in the source, a top layer of two, into an empty receiver: a tilt of 1 / v, a pour of
    // 2 × 2 / v.
    Play(MakeLevel(5, 4, {{3, 3, 1, 1}, {}, {3, 3, 1, 1}}));
    Holder& source = bottle(0);
    Holder& receiver = bottle(1);
    Tap(0);
    Tap(1);
    EXPECT_TRUE(source.IsTransfer);
    EXPECT_FALSE(source.IsPending);
    EXPECT_TRUE(receiver.IsReceiving());
    const int settled = FramesUntil([&] { return receiver.TargetTotal() == 2; });
    ASSERT_GT(settled, 0);
    // Reserved, not landed: the receiver's new layer of the source's colour still holds 0 units.
    ASSERT_EQ(receiver.Liquids().size(), 1u);
    EXPECT_EQ(receiver.Liquids()[0]->GroupId(), 1);
    EXPECT_EQ(receiver.CurrentTotal(), 0);
    EXPECT_EQ(source.CurrentTotal(), 4);
    const int landed = FramesUntil([&] { return receiver.CurrentTotal() == 2; });
    const float v = source._speed;
    EXPECT_EQ(v, PourTiming::kTemplateSpeed);
    const int tilt = PourTiming::Frames(PourTiming::TiltSpeed(v));
    EXPECT_NEAR(landed, tilt + PourTiming::Frames(PourTiming::PourSpeed(v, 2)), 2);
    EXPECT_EQ(source.CurrentTotal(), 2);
    EXPECT_FALSE(receiver.IsReceiving());
    EXPECT_TRUE(source.IsTransfer);  // still tilting back and returning
    const int home = FramesUntil([&] { return !source.IsTransfer; });
    EXPECT_GE(home, tilt);
    // The trip home takes at most a third of a second.
    EXPECT_LE(home, tilt + PourTiming::Frames(PourTiming::kSlowestTripSpeed) + 1);
    EXPECT_NEAR(source.transform().Position().x, source.OriginalPoint.x, 1e-4);
    EXPECT_NEAR(source.transform().EulerAngles().z, 0.0f, 1e-3);
    EXPECT_NE(sim->StateJson().find(R"(["SOUND_WATER",0.4])"), std::string::npos);
}

TEST_F(Timing, PourPhaseLastsOneSecondPerUnitOfTheTopLayerEvenWhenOnlyPartPours) {
    Play(MakeLevel(5, 4, {{2, 1, 1, 1}, {3, 3, 1}, {2, 3, 3, 2}}));
    Tap(0);
    Tap(1);
    const int settled = FramesUntil([&] { return bottle(1).TargetTotal() == 4; });
    ASSERT_GT(settled, 0);
    const float v = bottle(0)._speed;
    EXPECT_NEAR(FramesUntil([&] { return bottle(1).CurrentTotal() == 4; }),
                PourTiming::Frames(PourTiming::TiltSpeed(v)) + PourTiming::Frames(PourTiming::PourSpeed(v, 3)), 2);
    EXPECT_EQ(Layers(&bottle(0)), (L{{2, 1}, {1, 2}}));
}

TEST_F(Timing, BottomPourDrainsTheBottomLayerWhileTheRestSlidesDown) {
    Play(MakeLevel(5, 4, {{5, 5, 1}, {5, 5}, {1, 1, 1}, {2, 2, 2, 2}}));
    lm().Help_Bottom();
    Tap(0);
    Tap(1);
    Liquid* upper = bottle(0).Liquids()[1];
    const float startY = upper->transform().LocalPosition().y;
    // While its stream runs, the stream leaves from the source's glass and the source's marker,
    // which hangs right there, is not drawn; the receiver's marker still is.
    int streamed = 0;
    const int landed = FramesUntil([&] {
        if (bottle(0)._liquidLine->gameObject().activeInHierarchy()) {
            ++streamed;
            EXPECT_GE(bottle(0)._liquidLine->transform().Position().y,
                      bottle(0).transform().Position().y - 0.06f - 1e-4f);
            bool sourceMarker = false, receiverMarker = false;
            for (const auto& item : sim->Backend().LastFrame().items) {
                sourceMarker = sourceMarker || item.renderer == bottle(0).objActiveBottom;
                receiverMarker = receiverMarker || item.renderer == bottle(1).objActiveBottom;
            }
            EXPECT_FALSE(sourceMarker);
            EXPECT_EQ(receiverMarker, bottle(1).objActiveBottom->gameObject().activeInHierarchy());
        }
        return bottle(1).CurrentTotal() == 4;
    });
    // Flight up (at most 1/3 s) then 2 × 2 / v of pouring.
    const int pour = PourTiming::Frames(PourTiming::PourSpeed(bottle(0)._speed, 2));
    EXPECT_GT(streamed, pour * 5 / 6);
    EXPECT_GE(landed, pour);
    EXPECT_LE(landed, pour + PourTiming::Frames(PourTiming::kSlowestTripSpeed) + 2);
    EXPECT_NEAR(upper->transform().LocalPosition().y, startY - 2.0f * bottle(0)._unitSizeWater, 1e-3);
    EXPECT_EQ(Layers(&bottle(0)), (L{{1, 1}}));
    EXPECT_TRUE(bottle(1).IsFinish());
    Settle();
    EXPECT_NEAR(bottle(0).transform().Position().y, bottle(0).OriginalPoint.y, 1e-4);
}

// The whole cycle of a pour, from the tap that starts it until its source is home, on a typical
// board (two rows of a 13-bottle level on a phone, into the next bottle of the upper row): a pour
// of one unit takes at most 1.2 s, and each unit more adds 2 / v.
TEST_F(Timing, APourOfOneUnitIsHomeWithinASecondAndAFifth) {
    std::vector<float> seconds;
    for (int units = 1; units <= 4; ++units) {
        // Capacity 5: the source holds just the layer it pours, the receiver room for all of it.
        std::vector<std::vector<int>> columns(13, std::vector<int>{9});
        columns[1] = std::vector<int>(static_cast<size_t>(units), 1);
        columns[2] = std::vector<int>(static_cast<size_t>(4 - units), 2);
        columns[2].push_back(1);
        Play(MakeLevel(5, 5, columns));
        Tap(1);
        sim->Frames(PourTiming::Frames(PourTiming::kLiftSpeed));
        Tap(2);
        ASSERT_TRUE(bottle(1).IsTransfer);
        const int frames = FramesUntil([&] { return !bottle(1).IsTransfer; });
        ASSERT_GT(frames, 0);
        seconds.push_back(static_cast<float>(frames + 1) / 60.0f);
        const float v = bottle(1)._speed;
        // The tilts and the pour as PourTiming says, and two trips of at most a third of a second.
        EXPECT_GE(seconds.back(), 2.0f / v + 2.0f * static_cast<float>(units) / v) << units;
        EXPECT_LE(seconds.back(), 2.0f / v + 2.0f * static_cast<float>(units) / v + 2.0f / 3.0f + 0.05f) << units;
        RecordProperty("cycle_seconds_" + std::to_string(units), std::to_string(seconds.back()));
    }
    EXPECT_LE(seconds[0], 1.2f);
}

// What vialora-sim's state says of a pour: how long the last one took, the glass of every bottle
// and the stream as they are drawn, and the part of the world the screen shows with its bars.
TEST_F(Timing, TheStateTellsThePourSecondsTheOutlinesTheStreamsAndTheView) {
    Play(MakeLevel(5, 4, {{3, 3, 1}, {1}, {2, 2}}));
    auto state = [&] { return nlohmann::json::parse(sim->StateJson()); };
    nlohmann::json j = state();
    EXPECT_TRUE(j["pourSeconds"].is_null());
    EXPECT_TRUE(j["streams"].empty());
    const auto& rect = j["view"]["rect"];
    const Engine::Camera& cam = *lm()._camera;
    EXPECT_NEAR(rect[3].get<float>() - rect[1].get<float>(), 2.0f * cam.orthographicSize(), 1e-4f);
    EXPECT_NEAR(rect[2].get<float>() - rect[0].get<float>(), 2.0f * cam.orthographicSize() * cam.aspect(), 1e-4f);
    // The bars stand at the top and the bottom of the view, across it.
    EXPECT_FLOAT_EQ(j["view"]["topBar"][3].get<float>(), rect[3].get<float>());
    EXPECT_LT(j["view"]["topBar"][1].get<float>(), rect[3].get<float>());
    EXPECT_FLOAT_EQ(j["view"]["bottomBar"][1].get<float>(), rect[1].get<float>());
    EXPECT_GT(j["view"]["bottomBar"][3].get<float>(), rect[1].get<float>());
    for (const auto& b : j["bottles"]) {
        const auto& outline = b["outline"];
        ASSERT_GE(outline.size(), 8u);
        ASSERT_LE(outline.size(), 32u);
        // Around the bottle's origin, from its foot to its rim.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& p : outline) lo = std::min(lo, p[1].get<float>()), hi = std::max(hi, p[1].get<float>());
        EXPECT_LE(lo, b["y"].get<float>());
        EXPECT_GT(hi, b["y"].get<float>() + 2.0f * lm().BoardScale());
    }

    Tap(0);
    Tap(1);
    int frames = 0, streamed = 0;
    bool tilted = false;
    while (bottle(0).IsTransfer && frames < 600) {
        sim->Frame();
        ++frames;
        j = state();
        if (!j["streams"].empty()) {
            ++streamed;
            const auto& s = j["streams"][0];
            EXPECT_EQ(s["from"], 0);
            EXPECT_EQ(s["to"], 1);
            EXPECT_EQ(s["points"].size(), static_cast<size_t>(PourStream::kSegments + 1));
            EXPECT_GT(s["width"].get<float>(), 0.0f);
            // It ends no lower than the receiver's foot and starts at the source's spout, above it.
            EXPECT_GT(s["points"][0][1].get<float>(), s["points"].back()[1].get<float>());
        }
        // The outline turns with the bottle.
        const auto& o = j["bottles"][0]["outline"];
        tilted = tilted || std::fabs(o[0][1].get<float>() - o.back()[1].get<float>()) > 0.3f;
    }
    EXPECT_TRUE(tilted);
    EXPECT_GT(streamed, PourTiming::Frames(PourTiming::PourSpeed(bottle(0)._speed, 1)) / 2);
    j = state();
    ASSERT_FALSE(j["pourSeconds"].is_null());
    EXPECT_NEAR(j["pourSeconds"].get<float>(), static_cast<float>(frames + 1) / 60.0f, 1.5f / 60.0f);
}

}  // namespace
}  // namespace Vialora::Testing
