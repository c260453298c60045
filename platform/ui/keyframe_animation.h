#pragma once
// A small stand-in for a skeletal animation player: named keyframe animations that pose the
// object they sit on, one playing at a time.
//
//   gift.AddAnimation("open", openKeys);
//   gift.AddAnimation("idle", idleKeys);
//   done = gift.onComplete.Subscribe([&](const std::string& name) {
//       if (name == "open") gift.SetAnimation("idle", true);
//   });
//   gift.SetAnimation("open", false);
//
// An animation lasts until its last keyframe. onComplete fires with the animation's name each
// time it reaches its end: once for a single play, at the end of every round for a looping one.
// A handler may start another animation.
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/animator.h"
#include "platform/ui/keyframe.h"

namespace Engine {

class KeyframeAnimation : public Component {
public:
    // Adds an animation or replaces the one of that name.
    void AddAnimation(std::string name, std::vector<Keyframe> keys);
    bool HasAnimation(std::string_view name) const { return Find(name) != nullptr; }
    // The length in seconds of the named animation (0 when there is none).
    float Duration(std::string_view name) const;

    // Plays the named animation from its start, its first pose applied at once. An unknown name
    // is logged and returns false; what was playing plays on.
    bool SetAnimation(std::string_view name, bool loop);
    // Stops where it is; the pose stays.
    void Stop();

    const std::string& currentAnimation() const { return current_; }
    bool IsPlaying() const { return playing_; }
    bool loop() const { return loop_; }
    // Seconds into the current round.
    float time() const { return time_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = std::isfinite(s) && s >= 0 ? s : 1.0f; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }

    Event<std::string> onComplete;

protected:
    void Update() override;

private:
    struct Animation {
        std::string name;
        std::vector<Keyframe> keys;
        float length;
    };
    const Animation* Find(std::string_view name) const;

    std::vector<Animation> animations_;
    std::string current_;
    bool playing_ = false;
    bool loop_ = false;
    float time_ = 0.0f;
    float timeScale_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
