// What vibrates: a short pulse where a pour lands, a stronger one where it completes a bottle, the
// strongest for the win, and nothing at all while the vibration setting is off.
#include <nlohmann/json.hpp>

#include "audio/vibration_manager.h"
#include "platform/backend/backend.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using Haptics = Scenario;

// Capacity 3: bottle 2 into the empty bottle 3 only lands; bottle 0 then completes bottle 1, and
// its last layer completes bottle 3, which wins.
const Level kBoard = MakeLevel(60, 3, {{1, 1, 2}, {2, 2}, {1}, {}});

std::vector<int> PulsesOfThreePours(Sim::SimDriver& sim) {
    const size_t before = Engine::Vibration::Pulses().size();
    for (auto [from, to] : {std::pair{2, 3}, std::pair{0, 1}, std::pair{0, 3}}) {
        sim.Tap(from);
        sim.Tap(to);
        EXPECT_TRUE(sim.Settle());
    }
    const auto& all = Engine::Vibration::Pulses();
    return {all.begin() + static_cast<long>(before), all.end()};
}

TEST_F(Haptics, ALandingPulsesShortACompletedBottleStrongerAndTheWinStrongest) {
    Play(kBoard);
    ASSERT_TRUE(VibrationManager::IsVibrationEnable());
    const std::vector<int> pulses = PulsesOfThreePours(*sim);
    EXPECT_EQ(pulses, (std::vector<int>{VibrationManager::kLandingMs, VibrationManager::kBottleCompleteMs,
                                        VibrationManager::kWinMs}));
    EXPECT_LT(VibrationManager::kLandingMs, VibrationManager::kBottleCompleteMs);
    EXPECT_LT(VibrationManager::kBottleCompleteMs, VibrationManager::kWinMs);
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Over);
    // The driver's state shows them.
    EXPECT_EQ(nlohmann::json::parse(sim->StateJson())["vibrations"].back(), VibrationManager::kWinMs);
}

TEST_F(Haptics, NothingVibratesWhileTheSettingIsOff) {
    VibrationManager::SetIsVibrationEnable(false);
    Play(kBoard);
    EXPECT_TRUE(PulsesOfThreePours(*sim).empty());
    EXPECT_EQ(lm().CurrentState, LevelManager::State::Over);
}

}  // namespace
}  // namespace Vialora::Testing
