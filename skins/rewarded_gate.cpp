/*
 * Turns a tap into at most one payment, using two flags shared with the video callback: one marks
 * the video as out, the other its answer as taken.
 */
#include "skins/rewarded_gate.h"

#include "economy/ads_seam.h"
#include "platform/application.h"
#include "platform/ui/toast.h"

namespace Vialora {

bool RewardedGate::Request(std::function<void()> pay) {
    if (Pending()) return false;
    if (Engine::Application::isDevelopmentBuild()) {
        pay();
        return true;
    }
    if (!AdsSeam::IsLoadedVideoReward()) {
        Engine::Toast::ShowShortText(kNotReady);
        return true;
    }
    // The callback holds this flag and not the gate, so it may outlive the gate. After Forget and
    // a new Request, a late answer clears its own flag and leaves the newer one set.
    auto pending = std::make_shared<bool>(true);
    pending_ = pending;
    auto answered = std::make_shared<bool>(false);
    const bool started = AdsSeam::ShowVideoReward([pending, answered, pay = std::move(pay)](bool earned) {
        if (*answered) return;
        *answered = true;
        *pending = false;
        if (earned)
            pay();
        else
            Engine::Toast::ShowShortText(kNotFinished);
    });
    // A video that did not start will never answer: the button must not stay dead.
    if (!started && !*answered) {
        *answered = true;
        *pending = false;
        Engine::Toast::ShowShortText(kNotReady);
    }
    return true;
}

}  // namespace Vialora
