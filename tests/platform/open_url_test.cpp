// What reaches the platform when the game opens an address.
#include <gtest/gtest.h>

#include "platform/application.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/process_state.h"

namespace {

using Strings = std::vector<std::string>;

TEST(OpenUrl, OnlyWebAndStoreAddressesAreHandedOverAndOnlyTakenOnesCount) {
    // The list of opened addresses is read through static calls, so the test resets the process
    // state before and after itself.
    Engine::ResetProcessState();
    Engine::HeadlessBackend backend;
    for (const char* refused : {"", "https://", "javascript:alert(1)", "file:///etc/passwd", "--help",
                                "https://example.org/\nrm", "market://details?id=x\x7f"}) {
        // A new capture per address makes the expected count exactly one error for that address.
        Engine::LogCapture log;
        EXPECT_FALSE(Engine::Application::OpenURL(refused)) << refused;
        EXPECT_EQ(log.ErrorCount(), 1) << refused;
    }
    EXPECT_TRUE(Engine::Application::openedUrls().empty());

    EXPECT_TRUE(Engine::Application::OpenURL("https://example.org/privacy"));
    // With the backend unavailable, even a well-formed store address returns false and is not
    // recorded, so the list below still holds just the first address.
    backend.Urls().SetAvailable(false);
    EXPECT_FALSE(Engine::Application::OpenURL("market://details?id=com.example"));
    EXPECT_EQ(Engine::Application::openedUrls(), Strings{"https://example.org/privacy"});

    EXPECT_EQ(Engine::StorePageOnTheWeb("market://details?id=com.example"),
              "https://play.google.com/store/apps/details?id=com.example");
    // An address that is not a store link comes back unchanged.
    EXPECT_EQ(Engine::StorePageOnTheWeb("https://example.org/"), "https://example.org/");
    Engine::ResetProcessState();
}

}  // namespace
