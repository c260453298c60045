// In the browser a board may start before the chosen skin has all arrived: skin 1 stands in, and
// the board on screen takes the chosen skin the frame its last file is here.
#include <unistd.h>

#include <filesystem>

#include "economy/game_config.h"
#include "platform/late_assets.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

// Plays a board while its skin is still missing. The fetcher only queues each target with its
// callback; the test later copies the shipped image there, reports success and runs one frame.
// LateAssets is one shared instance, so TearDown has to undo the configuration.
class LateSkinBoard : public Scenario {
protected:
    void TearDown() override {
        Engine::LateAssets::Instance().Configure(late_, std::nullopt);
        std::error_code ec;
        fs::remove_all(late_, ec);
    }
    // The process id keeps test processes running at once out of each other's folder.
    fs::path late_ = fs::temp_directory_path() / ("vialora-late-board-" + std::to_string(::getpid()));
};

TEST_F(LateSkinBoard, TheBoardTakesTheChosenSkinWhenItsLastFileArrives) {
    std::vector<std::pair<fs::path, std::function<void(bool)>>> pending;
    Engine::LateAssets::Instance().Configure(
        late_, R"({"files": ["Images/Bottle/bottle-3_front.png", "Images/Bottle/bottle-3_close.png"]})");
    Engine::LateAssets::Instance().FetchAll(
        [&](const std::string&, const fs::path& target, std::function<void(bool)> done) {
            pending.emplace_back(target, std::move(done));
        });
    ASSERT_EQ(pending.size(), 2u);
    GameConfig::Unlock(true, 2);
    GameConfig::SetID_BOTTLE(2);
    Play(MakeLevel(5, 4, {{1, 1}, {1}, {}}));
    // The choice stays 2, which is bottle-3 in the file names; only the drawn sprite falls back.
    EXPECT_EQ(GameConfig::ID_BOTTLE_SELECT, 2);
    EXPECT_EQ(bottle(0).skinRenderer->sprite()->name, "Images/Bottle/bottle-1_front");
    const auto arrive = [&](size_t i) {
        const fs::path shipped = fs::path(VIALORA_ASSETS_DIR) / "Images/Bottle" / pending[i].first.filename();
        // The file must be in place before the callback reports it as arrived.
        fs::copy_file(shipped, pending[i].first, fs::copy_options::overwrite_existing);
        pending[i].second(true);
        sim->Frame();
    };
    arrive(0);
    EXPECT_EQ(bottle(0).skinRenderer->sprite()->name, "Images/Bottle/bottle-1_front") << "not half a skin";
    arrive(1);
    EXPECT_EQ(bottle(0).skinRenderer->sprite()->name, "Images/Bottle/bottle-3_front");
    // The back image is not among the late files, so this checks that the swap covers more than
    // what arrived.
    EXPECT_EQ(bottle(0).backRenderer->sprite()->name, "Images/Bottle/bottle-3_back");
}

}  // namespace
}  // namespace Vialora::Testing
