#pragma once
// The push SDK's stand-in where there is none (the desktop, the browser, the headless runs). As
// far as the game can tell it behaves like the phone SDKs: the readiness check answers a moment
// later, each token listener gets a registration token a little after it subscribed, and a
// message handed to Deliver reaches every message listener. Every answer is given on a thread of
// its own (in the browser, which has no threads, on the calling one), so the game's listeners
// live by the same rule as with a real SDK: post to the main thread, touch nothing directly.
//
//   push.SetAvailable(false);     // the next check reports the SDK missing
//   push.Deliver("news-desk");    // a message from sender "news-desk"
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace Engine {

class LocalPushMessaging : public IPushMessaging {
public:
    static constexpr float kCheckSeconds = 0.1f;  // real time from the check to its answer
    static constexpr float kTokenSeconds = 0.5f;  // real time from subscribing to the token

    LocalPushMessaging();
    // Answers still scheduled hold only a weak reference and come to nothing once this is gone.
    ~LocalPushMessaging() override = default;
    LocalPushMessaging(const LocalPushMessaging&) = delete;
    LocalPushMessaging& operator=(const LocalPushMessaging&) = delete;

    // Read by each check when it answers; available by default.
    void SetAvailable(bool available);
    bool Available() const;
    // Answers how many listeners the message reached (none before push messaging registered).
    int Deliver(const std::string& from);
    // The token this stand-in hands out, so a test can look for it where it must not be.
    const std::string& Token() const;

    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
    Subscription SubscribeTokenReceived(std::function<void(std::string token)> listener) override;
    Subscription SubscribeMessageReceived(std::function<void(Message)> listener) override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace Engine
