// The C key saves the screen next to the persistent data folder, named by the local time.
#include "presentation/screenshot_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/sim/sim_driver.h"
#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/screen_capture.h"

namespace Vialora {
namespace {

Engine::LocalDateTime At(int year, int month, int day, int hour, int minute, int second) {
    return {year, month, day, hour, minute, second};
}

TEST(ScreenShotManager, NamesTheFileByLocalTime) {
    struct Case {
        Engine::LocalDateTime when;
        const char* name;
    };
    for (const Case& c : {Case{At(2024, 3, 5, 9, 7, 2), "Screenshot_20240305_90702.png"},
                          Case{At(2024, 3, 5, 14, 30, 5), "Screenshot_20240305_143005.png"},
                          Case{At(1999, 12, 31, 0, 0, 0), "Screenshot_19991231_00000.png"},
                          Case{At(2031, 1, 9, 23, 59, 59), "Screenshot_20310109_235959.png"}})
        EXPECT_EQ(ScreenShotManager::FileNameFor(c.when), c.name);
}

TEST(ScreenShotManager, SavesInTheParentOfThePersistentFolder) {
    const auto saved = Engine::Application::persistentDataPath();
    for (const char* data : {"/home/ana/.local/share/vialora", "/home/ana/.local/share/vialora/"}) {
        Engine::Application::SetPersistentDataPath(data);
        EXPECT_EQ(ScreenShotManager::Folder(), std::filesystem::path("/home/ana/.local/share")) << data;
    }
    Engine::Application::SetPersistentDataPath(".");
    EXPECT_EQ(ScreenShotManager::Folder(), std::filesystem::current_path().parent_path());
    Engine::Application::SetPersistentDataPath(saved);
}

// The real start-up scene on the headless backend: a press of C asks for one capture after the
// frame is drawn, two presses in the same second ask for the same file, the capture is claimed only
// once the file is written, a failed write is an error, and without a backend that can capture
// nothing is claimed.
TEST(ScreenShotManager, CapturesOnTheCKeyAtTheEndOfTheFrame) {
    Sim::Options options;
    options.now = At(2024, 3, 5, 9, 7, 0);  // the game's one wall clock names the file
    Sim::SimDriver sim(options);
    ASSERT_NE(ScreenShotManager::Instance(), nullptr);
    Engine::WallClock::SetLocal(At(2024, 3, 5, 9, 7, 2));
    const auto expected = ScreenShotManager::Folder() / "Screenshot_20240305_90702.png";

    std::vector<std::filesystem::path> requests;
    std::vector<long> drawnFrames;
    std::vector<Engine::ScreenCapture::Written> pending;
    Engine::ScreenCapture::SetCapturer([&](const std::filesystem::path& file, Engine::ScreenCapture::Written done) {
        requests.push_back(file);
        drawnFrames.push_back(sim.Backend().Renderer().FramesRendered());
        pending.push_back(std::move(done));
    });
    Engine::LogCapture log;
    sim.Backend().KeyDown(Engine::KeyCode::C);
    sim.Frame();
    ASSERT_EQ(requests, std::vector<std::filesystem::path>{expected});
    EXPECT_EQ(drawnFrames[0], sim.Backend().Renderer().FramesRendered());  // this frame was drawn first
    EXPECT_FALSE(log.Contains("Screen Shot Captured"));                    // not before the file is written
    ASSERT_EQ(pending.size(), 1u);
    pending[0](true);
    EXPECT_TRUE(log.Contains("Screen Shot Captured"));
    sim.Frame();
    EXPECT_EQ(requests.size(), 1u);  // one press, one capture
    sim.Backend().KeyDown(Engine::KeyCode::C);
    sim.Frame();
    EXPECT_EQ(requests, (std::vector<std::filesystem::path>{expected, expected}));
    log.Clear();
    ASSERT_EQ(pending.size(), 2u);
    pending[1](false);
    EXPECT_FALSE(log.Contains("Screen Shot Captured"));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("Screenshot_20240305_90702.png could not be saved"));

    Engine::ScreenCapture::SetCapturer(nullptr);
    log.Clear();
    sim.Backend().KeyDown(Engine::KeyCode::C);
    sim.Frame();
    EXPECT_FALSE(log.Contains("Screen Shot Captured"));
    EXPECT_TRUE(log.Contains("Screenshot_20240305_90702.png is not written"));
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST(ScreenShotManager, LogsThePersistentFolderWhenItStarts) {
    Sim::SimDriver sim(Sim::Options{});
    bool logged = false;
    for (const auto& line : sim.AllLogs()) logged = logged || line.text == sim.DataFolder().string();
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace Vialora
