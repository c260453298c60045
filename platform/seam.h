#pragma once
// A seam is how a lower floor of the game calls into a higher one it may not include: the bottle
// asks the game screen for a full-bottle effect, the coin label opens the shop, rating tells the
// ads controller the player is leaving. The lower floor owns the seam; the higher one installs its
// handler when it comes to life and keeps the returned Subscription for as long as it answers.
//
//   // lower floor, owns the seam:
//   static inline Engine::Seam<void(glm::vec3)> CreateFullBottleEffect{"no game screen to show a full-bottle effect"};
//   CreateFullBottleEffect(position);
//
//   // higher floor, answers it (the subscription uninstalls the handler when the member dies):
//   installed_ = GameSeams::CreateFullBottleEffect.Install([this](glm::vec3 p) { ... });
//
// A call with nothing installed logs the seam's message at information level and returns the
// fallback value, so a widget in a bare test scene or a tool never crashes. Installing replaces
// the handler before it; an older subscription that dies later leaves the newer handler alone.
// Every seam is cleared by Engine::ResetProcessState().
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/debug.h"
#include "platform/event.h"
#include "platform/process_state.h"

namespace Engine {

template <typename Signature>
class Seam;

struct NoFallback {};

template <typename R, typename... Args>
class Seam<R(Args...)> {
public:
    using Handler = std::function<R(Args...)>;
    using Fallback = std::conditional_t<std::is_void_v<R>, NoFallback, R>;

    explicit Seam(std::string missingMessage, Fallback fallback = {})
        : message_(std::move(missingMessage)),
          state_(std::make_shared<State>()),
          fallback_(std::move(fallback)),
          reset_("seam", [s = std::weak_ptr<State>(state_)] {
              if (auto st = s.lock()) st->handler = nullptr;
          }) {}
    Seam(const Seam&) = delete;
    Seam& operator=(const Seam&) = delete;

    [[nodiscard]] Subscription Install(Handler handler) {
        state_->handler = std::move(handler);
        state_->id = ++state_->nextId;
        return Subscription(std::weak_ptr<void>(std::static_pointer_cast<void>(state_)), &Uninstall, state_->id);
    }
    bool IsInstalled() const { return static_cast<bool>(state_->handler); }
    void Clear() { state_->handler = nullptr; }

    R operator()(Args... args) const {
        if (!state_->handler) {
            Debug::Log(message_);
            if constexpr (std::is_void_v<R>)
                return;
            else
                return fallback_;
        }
        // A copy, so a handler that reinstalls or clears the seam while it runs stays alive.
        Handler h = state_->handler;
        return h(std::forward<Args>(args)...);
    }

private:
    struct State {
        Handler handler;
        uint64_t id = 0;
        uint64_t nextId = 0;
    };
    static void Uninstall(void* raw, uint64_t id) {
        auto* s = static_cast<State*>(raw);
        if (s->id == id) s->handler = nullptr;
    }

    std::string message_;
    std::shared_ptr<State> state_;
    Fallback fallback_{};
    ResetHook reset_;
};

}  // namespace Engine
