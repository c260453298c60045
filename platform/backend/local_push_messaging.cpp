/*
 * Imitates a push SDK inside the process. Listeners are kept in a shared State under a mutex;
 * readiness checks and token subscriptions schedule a delayed call that looks the State up again
 * and answers through OnSdkThread. Messages skip the delay and go out as soon as Deliver is
 * called. Listeners are copied under the lock and called after it is released, so they can
 * subscribe, unsubscribe or query this object without deadlock.
 */
#include "platform/backend/local_push_messaging.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <mutex>
#include <random>
#include <vector>

#include "platform/debug.h"
#include "platform/main_thread.h"
#include "platform/tween_manager.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace Engine {

// Held by shared_ptr so that delayed calls and subscriptions can keep weak references and notice
// when the owner is gone.
struct LocalPushMessaging::State {
    mutable std::mutex mutex;
    bool available = true;
    std::string token;
    // One counter serves both listener maps and is raised before use, so the first id is 1.
    uint64_t nextId = 0;
    uint64_t nextMessage = 0;
    std::map<uint64_t, std::function<void(std::string)>> tokenListeners;
    std::map<uint64_t, std::function<void(Message)>> messageListeners;

    static void UnsubscribeToken(void* raw, uint64_t id) {
        // The subscription carries an untyped pointer, so this cast holds only while it is created
        // from a State, as both subscribe methods do. Erasing an id that is already gone does
        // nothing.
        auto* s = static_cast<State*>(raw);
        std::lock_guard lock(s->mutex);
        s->tokenListeners.erase(id);
    }
    static void UnsubscribeMessage(void* raw, uint64_t id) {
        auto* s = static_cast<State*>(raw);
        std::lock_guard lock(s->mutex);
        s->messageListeners.erase(id);
    }
};

namespace {
// A listener that throws on the SDK's thread would end the process; the error is reported on the
// main thread instead, where the log lives.
void OnSdkThread(std::function<void()> fn) {
    // The catch has to sit inside the function the thread runs: an exception cannot cross from a
    // std::thread to the code that joins it.
    auto guarded = [fn = std::move(fn)] {
        try {
            fn();
        } catch (...) {
            MainThread::Post([] { Debug::LogError("Push messaging: a listener failed on the SDK's thread"); });
        }
    };
#ifdef __EMSCRIPTEN__
    guarded();
#else
    // Joined at once: the answer has been posted before the frame goes on, which keeps headless
    // runs frame-exact while the listener still runs off the main thread.
    std::thread(guarded).join();
#endif
}

std::string MakeToken() {
    std::random_device rd;
    std::mt19937_64 rng((static_cast<uint64_t>(rd()) << 32) ^ rd());
    // The text takes 6 characters for "local-", 32 hex digits and a terminator, 39 bytes in all.
    char buf[40];
    std::snprintf(buf, sizeof buf, "local-%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    return buf;
}
}  // namespace

LocalPushMessaging::LocalPushMessaging() : state_(std::make_shared<State>()) { state_->token = MakeToken(); }

void LocalPushMessaging::SetAvailable(bool available) {
    std::lock_guard lock(state_->mutex);
    state_->available = available;
}

bool LocalPushMessaging::Available() const {
    std::lock_guard lock(state_->mutex);
    return state_->available;
}

// Returned without the lock because the token is set in the constructor and not changed
// afterwards. The reference is valid as long as the State lives.
const std::string& LocalPushMessaging::Token() const { return state_->token; }

void LocalPushMessaging::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
    if (!done) return;
    std::weak_ptr<State> weak = state_;
    Tweens::DelayedCall(
        kCheckSeconds,
        [weak, done = std::move(done)] {
            auto s = weak.lock();
            if (!s) return;
            bool available = false;
            {
                std::lock_guard lock(s->mutex);
                // Read when the answer is due, not when the check was asked for:
                // SetAvailable(false) 0.05 s into the 0.1 s wait makes this check report
                // UnavailableMissing.
                available = s->available;
            }
            const DependencyStatus status =
                available ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
            OnSdkThread([done, status] { done(status); });
        },
        true);
}

Subscription LocalPushMessaging::SubscribeTokenReceived(std::function<void(std::string token)> listener) {
    if (!listener) return {};
    uint64_t id = 0;
    {
        std::lock_guard lock(state_->mutex);
        id = ++state_->nextId;
        state_->tokenListeners[id] = std::move(listener);
    }
    std::weak_ptr<State> weak = state_;
    Tweens::DelayedCall(
        kTokenSeconds,
        [weak, id] {
            auto s = weak.lock();
            if (!s) return;
            std::function<void(std::string)> fn;
            std::string token;
            {
                std::lock_guard lock(s->mutex);
                // Looks the listener up by id instead of capturing it, so one that unsubscribed
                // within the half second gets no token.
                auto it = s->tokenListeners.find(id);
                if (it == s->tokenListeners.end()) return;
                fn = it->second;
                token = s->token;
            }
            OnSdkThread([fn, token] { fn(token); });
        },
        true);
    return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), &State::UnsubscribeToken, id);
}

Subscription LocalPushMessaging::SubscribeMessageReceived(std::function<void(Message)> listener) {
    if (!listener) return {};
    // No token is scheduled here; the listener just waits in the map for Deliver.
    std::lock_guard lock(state_->mutex);
    const uint64_t id = ++state_->nextId;
    state_->messageListeners[id] = std::move(listener);
    return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), &State::UnsubscribeMessage, id);
}

int LocalPushMessaging::Deliver(const std::string& from) {
    std::vector<std::function<void(Message)>> listeners;
    Message message;
    {
        std::lock_guard lock(state_->mutex);
        // The map is ordered by id, so listeners are called in the order they subscribed. As these
        // are copies, a listener removed by an earlier one during this delivery still gets the
        // message.
        for (const auto& [id, fn] : state_->messageListeners) listeners.push_back(fn);
        // The number rises with each delivery, even one without listeners: "local-message-1", then
        // "local-message-2".
        message = {from, "local-message-" + std::to_string(++state_->nextMessage)};
    }
    for (const auto& fn : listeners) OnSdkThread([fn, message] { fn(message); });
    return static_cast<int>(listeners.size());
}

}  // namespace Engine
