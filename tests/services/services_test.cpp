// The platform services in the running game: push messaging at start-up, the game count and the
// rating prompt after wins, the first-run consent question, and what reaches the platform.
#include "services/services.h"

#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "core/game_manager.h"
#include "economy/game_config.h"
#include "economy/pref_manager.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

// Scenario::SetUp has already started a driver with default options, so a test that needs others
// calls Start again, which replaces it.
class Services : public Scenario {
protected:
    // With a capacity of 4, pouring bottle 1's single unit onto bottle 0's three fills it with one
    // colour, while bottle 2 is complete from the start, so one pour wins. FramesUntil gives -1 on
    // a timeout, hence the check for more than 0.
    void WinALevel() {
        Play(MakeLevel(5, 4, {{1, 1, 1}, {1}, {2, 2, 2, 2}}));
        Tap(1);
        Tap(0);
        ASSERT_GT(FramesUntil([&] { return sim->EventCounters().levelCompleted > 0; }), 0);
    }
    // The menu scene is the screens' to build; an empty one stands in for it here.
    void OpenMenu() {
        // The scene has to be registered under this name before LoadScene asks for it; the frames
        // that follow let the load take place.
        Engine::Runtime::Get().RegisterScene(kConsentScene, [] {});
        GameManager::LoadScene(kConsentScene, false, 1.0f);
        sim->Frames(3);
    }
};

TEST_F(Services, UnavailablePushSdkStaysSilent) {
    Sim::Options o;
    o.pushAvailable = false;
    Start(o);
    // Taken before any waiting, so that start-up and the time after the delivery are searched
    // separately below.
    const std::string atLaunch = sim->TakeLogJson();
    sim->Wait(2.0f);
    sim->Backend().PushMessaging().Deliver("news-desk");
    sim->Wait(1.0f);
    // Other parts of the game log as they start (the ads); nothing comes from push messaging.
    const std::string later = sim->TakeLogJson();
    // The first letters are left off so that one fragment matches both spellings: "irebase" finds
    // "Firebase" and "firebase".
    for (const char* word : {"irebase", "essag", "oken", "news-desk", "ush"}) {
        EXPECT_EQ(later.find(word), std::string::npos) << later;
        EXPECT_EQ(atLaunch.find(word), std::string::npos) << atLaunch;
    }
    // The message delivered above must not be listed either: without the SDK it is dropped, not
    // queued.
    EXPECT_EQ(Execute("push"), "{\"isReady\":false,\"tokenReceived\":false,\"messages\":[]}\n");

    std::string error;
    EXPECT_FALSE(Sim::ParseOptions({"--push", "sometimes"}, &error));
    EXPECT_NE(error.find("--push"), std::string::npos);
}

TEST_F(Services, TokenAndMessagesReachTheGameOnTheMainThread) {
    Start({});
    // Records the thread of every log line; the driver's own sink still gets each one.
    struct Seen {
        // Lines may arrive from other threads, so both the sink and the check at the end take this
        // lock.
        std::mutex mutex;
        std::vector<std::pair<std::thread::id, std::string>> lines;
    };
    auto seen = std::make_shared<Seen>();
    // The old sink is known only once SetSink returns, yet the new one has to forward to it. The
    // lambda therefore holds a pointer to a slot filled by the assignment, and tests the slot
    // because it is empty until then.
    auto previous = std::make_shared<Engine::Debug::Sink>();
    *previous = Engine::Debug::SetSink([seen, previous](Engine::LogLevel level, const std::string& text) {
        {
            // The inner scope releases the lock before the line is forwarded, so the earlier sink
            // never runs under it.
            std::lock_guard lock(seen->mutex);
            seen->lines.emplace_back(std::this_thread::get_id(), text);
        }
        if (*previous) (*previous)(level, text);
    });
    // The test itself steps the frames, so its own thread is the game's main thread.
    const std::thread::id mainThread = std::this_thread::get_id();

    sim->Wait(1.0f);
    EXPECT_EQ(Execute("push"), "{\"isReady\":true,\"tokenReceived\":true,\"messages\":[]}\n");
    // The text after "push message" is kept whole, spaces included, as the list below shows.
    Execute("push message news desk");
    EXPECT_TRUE(LogContains("Received a new message from: news desk"));
    EXPECT_TRUE(LogContains("Registration firebase message"));
    EXPECT_TRUE(LogContains("Received a registration token"));
    EXPECT_EQ(Execute("push"), "{\"isReady\":true,\"tokenReceived\":true,\"messages\":[\"news desk\"]}\n");

    // Searching for an empty string succeeds at position 0, so an empty token would make the check
    // below fail on every line.
    const std::string token = sim->Backend().PushMessaging().Token();
    ASSERT_FALSE(token.empty());
    {
        std::lock_guard lock(seen->mutex);
        for (const auto& [thread, text] : seen->lines) {
            EXPECT_EQ(thread, mainThread) << text;
            // The log may say that a token came, but must not contain the token itself.
            EXPECT_EQ(text.find(token), std::string::npos) << text;
        }
    }
    Engine::Debug::SetSink(*previous);
}

TEST_F(Services, EveryWinCountsAndTheSixthOffersTheRatingPrompt) {
    EnsureServicePanels();
    // Starting from 4, the first win makes 5 and stays quiet, and the second makes 6 and opens the
    // prompt, so both sides of the threshold are seen.
    GameManager::SetTOTAL_GAME_COUNT(4);
    WinALevel();
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 5);
    EXPECT_FALSE(RatingPopUp::Instance()->Showing());

    WinALevel();
    EXPECT_EQ(GameManager::TOTAL_GAME_COUNT(), 6);
    EXPECT_TRUE(RatingPopUp::Instance()->Showing());
    sim->Wait(1.0f);
    ASSERT_TRUE(PressServicesControl("btnRate"));
    sim->Wait(1.0f);
    EXPECT_FALSE(RatingPopUp::Instance()->Showing());
    EXPECT_EQ(PrefManager::GetInt("Rated"), 1);

    const auto state = nlohmann::json::parse(sim->StateJson());
    // Comparing the whole array also proves that the store was opened exactly once.
    EXPECT_EQ(state["urls"], nlohmann::json::array({"market://details?id=" + Engine::Application::identifier()}));
    WinALevel();  // rated: never offered again
    EXPECT_FALSE(RatingPopUp::Instance()->Showing());
}

TEST_F(Services, TheStoreTakingNothingLeavesThePlayerUnrated) {
    // With no application to take the link, RateGame must record neither an opened address nor a
    // rating; sharing further down goes another way and still works.
    sim->Backend().Urls().SetAvailable(false);
    RateGame();
    const auto state = nlohmann::json::parse(sim->StateJson());
    EXPECT_EQ(state["urls"], nlohmann::json::array());
    EXPECT_FALSE(GameConfig::Rated());

    ShareGame();
    const auto shared = nlohmann::json::parse(sim->StateJson());
    EXPECT_EQ(shared["shares"],
              nlohmann::json::array({nlohmann::json::array(
                  {"Download and play with me!\nmarket://details?id=" + Engine::Application::identifier(),
                   "Select App To Share With"})}));
}

TEST_F(Services, ConsentIsAskedOnTheFirstRunOnTheMenuOnly) {
    EnsureServicePanels();
    WinALevel();  // never over a level in play
    EXPECT_FALSE(ConsentPanel::Instance()->Showing());

    OpenMenu();
    ASSERT_TRUE(ConsentPanel::Instance()->Showing());
    sim->Wait(1.0f);
    ASSERT_TRUE(PressServicesControl("btnNo"));
    sim->Wait(1.0f);
    EXPECT_FALSE(ConsentPanel::Instance()->Showing());
    EXPECT_TRUE(LogContains("No"));

    // The answer has to survive a restart, so the panels are made again and the same menu is
    // opened a second time.
    sim->Relaunch();
    EnsureServicePanels();
    OpenMenu();
    sim->Wait(1.0f);
    EXPECT_FALSE(ConsentPanel::Instance()->Showing());
    // Having answered and having agreed are kept apart: after "No" the first is true and the
    // second false, which is enough to stop the question.
    EXPECT_TRUE(GameConfig::HaveSetupConsent());
    EXPECT_FALSE(GameConfig::ConsentActive());
}

}  // namespace
}  // namespace Vialora::Testing
