#pragma once
// The gate in front of every skin the player earns with a rewarded video: the skins panel's video
// button and the get-skin pop-up's Get button.
//
//   gate_.Request(WhenPaid);   // WhenPaid runs once, when the reward is earned
//
// A development build pays at once without a video. Otherwise the ads controller is asked for a
// loaded video; the answer comes back later, maybe after the asking panel has closed, and still
// pays (the payment carries what it needs). While one video is out, further taps are ignored, so a
// double tap cannot buy two skins with one video; a network that reports twice pays once.
#include <functional>
#include <memory>

namespace Vialora {

class RewardedGate {
public:
    static constexpr const char* kNotReady = "Rewarded video is not ready!";
    static constexpr const char* kNotFinished = "Rewarded video is not finished yet!";

    // False when the tap was ignored because a video is still out.
    bool Request(std::function<void()> pay);
    bool Pending() const { return pending_ && *pending_; }
    // A panel opened afresh may ask again even if an earlier answer never came.
    void Forget() { pending_.reset(); }

private:
    std::shared_ptr<bool> pending_;
};

}  // namespace Vialora
