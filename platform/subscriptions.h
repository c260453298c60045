#pragma once
// Keeps the subscriptions a layout makes (button taps wired to a panel's handlers) for as long as
// the object lives, so a builder can wire controls without giving every panel a member per button.
//
//   auto& subs = panel.AddComponent<Engine::Subscriptions>();
//   subs.Add(close.onClick.Subscribe([p] { p->OnClickClose(); }));
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"

namespace Engine {

class Subscriptions : public Component {
public:
    void Add(Subscription s) { subs_.push_back(std::move(s)); }

protected:
    void OnDestroy() override { subs_.clear(); }

private:
    std::vector<Subscription> subs_;
};

}  // namespace Engine
