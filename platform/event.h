#pragma once
// Events with RAII subscriptions: a listener keeps its Subscription as a member, so when the listener
// dies the subscription dies with it and the event can never call into a destroyed object.
// A subscription that outlives its event is harmless too.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/errors.h"

namespace Engine {

class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<void> state, void (*unsubscribe)(void*, uint64_t), uint64_t id)
        : state_(std::move(state)), unsubscribe_(unsubscribe), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            state_ = std::move(other.state_);
            unsubscribe_ = other.unsubscribe_;
            id_ = other.id_;
            other.unsubscribe_ = nullptr;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (unsubscribe_) {
            if (auto s = state_.lock()) unsubscribe_(s.get(), id_);
        }
        unsubscribe_ = nullptr;
        state_.reset();
    }
    bool Active() const { return unsubscribe_ && !state_.expired(); }

private:
    std::weak_ptr<void> state_;
    void (*unsubscribe_)(void*, uint64_t) = nullptr;
    uint64_t id_ = 0;
};

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() : state_(std::make_shared<State>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = ++state_->nextId;
        state_->handlers.push_back({id, std::move(handler)});
        return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), &Unsubscribe, id);
    }

    // Handlers run in subscription order. A handler that unsubscribes itself or another one during
    // the dispatch takes effect at once; handlers added during a dispatch run from the next one.
    // An exception from a handler is logged and the remaining handlers still run.
    void Invoke(Args... args) {
        auto keep = state_;
        ++keep->dispatching;
        const size_t count = keep->handlers.size();
        for (size_t i = 0; i < count && i < keep->handlers.size(); ++i) {
            if (keep->handlers[i].id == 0) continue;
            Handler& h = keep->handlers[i].fn;
            CallGuarded("event handler", [&] { h(args...); });
        }
        if (--keep->dispatching == 0 && keep->dirty) {
            std::erase_if(keep->handlers, [](const Entry& e) { return e.id == 0; });
            keep->dirty = false;
        }
    }

    bool HasListeners() const {
        for (const auto& e : state_->handlers)
            if (e.id != 0) return true;
        return false;
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : state_->handlers) n += e.id != 0;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Handler fn;
    };
    struct State {
        // A deque: a handler that subscribes during a dispatch appends without moving the handler
        // that is running (erasing only happens once no dispatch is under way).
        std::deque<Entry> handlers;
        uint64_t nextId = 0;
        int dispatching = 0;
        bool dirty = false;
    };
    static void Unsubscribe(void* raw, uint64_t id) {
        auto* s = static_cast<State*>(raw);
        for (auto& e : s->handlers) {
            if (e.id == id) {
                if (s->dispatching > 0) {
                    e.id = 0;
                    s->dirty = true;
                } else {
                    std::erase_if(s->handlers, [id](const Entry& x) { return x.id == id; });
                }
                return;
            }
        }
    }
    std::shared_ptr<State> state_;
};

}  // namespace Engine
