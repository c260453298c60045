#pragma once
// Liveness guards for callbacks that may arrive after their owner is gone. A rewarded video, a
// dialog button, a delayed call or an SDK event is often answered after a scene change destroyed
// the component that asked; the guard turns that late call into nothing instead of a call on freed
// memory.
//
//   Engine::Alive<LevelCompletePanel> self(this);
//   ads.ShowVideoReward([self](bool earned) {
//       if (auto* panel = self.Get()) panel->OnReward(earned);    // null once the panel is destroyed
//   });
//
//   // or, for a callback that simply should not run without its owner:
//   ads.ShowVideoReward(Engine::WhileAlive(this, [this](bool earned) { OnReward(earned); }));
//
// A guard is a pointer plus the owner's shared life token: copying it is cheap, it never keeps
// the owner alive, and it answers null from the moment the owner's OnDestroy runs. It is checked on
// the main thread; callbacks from other threads first go through Engine::MainThread::Post.
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/component.h"
#include "platform/game_object.h"

namespace Engine {

template <typename T>
class Alive {
    static_assert(std::is_base_of_v<Component, T> || std::is_same_v<GameObject, T>,
                  "a liveness guard watches a component or a game object");

public:
    Alive() = default;
    explicit Alive(T* target) : target_(target), life_(target ? target->LifeToken() : nullptr) {}

    T* Get() const { return life_ && *life_ ? target_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

private:
    T* target_ = nullptr;
    std::shared_ptr<const bool> life_;
};

// Wraps fn so that it runs only while owner lives; a late call does nothing (and returns a
// default value when fn returns one).
template <typename Owner, typename Fn>
auto WhileAlive(Owner* owner, Fn fn) {
    return [guard = Alive<Owner>(owner), fn = std::move(fn)](auto&&... args) mutable {
        using R = decltype(fn(std::forward<decltype(args)>(args)...));
        if (!guard.Get()) {
            if constexpr (std::is_void_v<R>)
                return;
            else
                return R{};
        }
        return fn(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace Engine
