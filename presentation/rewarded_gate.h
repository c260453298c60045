#pragma once
// The one gate in front of everything the player earns with a rewarded video: the boosters, Skip,
// the doubled rewards of a won level, the gift, the shop's coins and the skins.
//
//   gate_.Request(Engine::WhileAlive(this, [this] { PayHint(); }));   // pays once, when earned
//
// A development build pays at once without a video (unless the gate asks for one there too). Otherwise the ads are
// asked for a video; when none is ready the gate says so (its notReady notice) and the ads start loading one, so a
// later tap finds it. The answer of a video comes back later, maybe after the asking panel has closed: a payment that
// needs its panel guards itself (Engine::WhileAlive) or carries what it needs. While one video is out further taps are
// ignored, so a double tap cannot buy twice with one video, and a network that reports twice pays once.
#include <functional>
#include <memory>

namespace Vialora {

class RewardedGate {
public:
    static constexpr const char* kNotReady = "Rewarded video is not ready!";
    static constexpr const char* kNotFinished = "Rewarded video is not finished yet!";

    // What the gate says (an empty notice says nothing), and whether a development build still
    // shows the video (the shop's coins are not a development shortcut).
    struct Options {
        std::function<void()> notReady = ToastNotReady;  // no video to show
        std::function<void()> notFinished;               // a video closed before its reward
        bool videoInDevelopment = false;
    };
    static void ToastNotReady();
    static void ToastNotFinished();

    RewardedGate() = default;
    explicit RewardedGate(Options options) : options_(std::move(options)) {}

    // False when the tap was ignored because a video is still out. A development build pays with
    // `developmentPay` when given (a booster gives one item there, not a video's worth), else `pay`.
    bool Request(std::function<void()> pay, std::function<void()> developmentPay = nullptr);
    // For a confirmation before the video: whether one could show now. When none can, the gate says
    // so and the ads start loading one. A development build that pays at once always can.
    bool Ready() const;
    bool Pending() const { return pending_ && *pending_; }
    // A panel opened afresh may ask again even if an earlier answer never came.
    void Forget() { pending_.reset(); }

private:
    bool PaysAtOnce() const;
    void Say(const std::function<void()>& notice) const {
        if (notice) notice();
    }
    Options options_;
    std::shared_ptr<bool> pending_;
};

}  // namespace Vialora
