/*
 * Pays a reward once a video reports it earned, one request at a time per gate, or immediately in
 * development builds that skip the video.
 */
#include "presentation/rewarded_gate.h"

#include "economy/ads_seam.h"
#include "platform/application.h"
#include "platform/ui/toast.h"

namespace Vialora {

void RewardedGate::ToastNotReady() { Engine::Toast::ShowShortText(kNotReady); }
void RewardedGate::ToastNotFinished() { Engine::Toast::ShowShortText(kNotFinished); }

bool RewardedGate::PaysAtOnce() const {
    return Engine::Application::isDevelopmentBuild() && !options_.videoInDevelopment;
}

bool RewardedGate::Ready() const {
    if (PaysAtOnce() || AdsSeam::AskVideoReward()) return true;
    Say(options_.notReady);
    return false;
}

// False means only that an earlier request is still pending; a video that fails to start still
// returns true.
bool RewardedGate::Request(std::function<void()> pay, std::function<void()> developmentPay) {
    if (Pending()) return false;
    if (PaysAtOnce()) {
        if (developmentPay)
            developmentPay();
        else if (pay)
            pay();
        return true;
    }
    // The answer holds this flag and its own copies of the callbacks, not the gate, so it may
    // arrive after the gate is gone.
    auto pending = std::make_shared<bool>(true);
    pending_ = pending;
    const bool started =
        AdsSeam::ShowVideoReward([pending, pay = std::move(pay), notFinished = options_.notFinished](bool earned) {
            // A network that answers twice (a failure, then a close) pays and speaks once.
            if (!*pending) return;
            *pending = false;
            if (earned) {
                if (pay) pay();
            } else if (notFinished) {
                notFinished();
            }
        });
    // Clearing the flag also turns any later answer to this request into a no-op.
    if (!started) {
        *pending = false;
        Say(options_.notReady);
    }
    return true;
}

}  // namespace Vialora
