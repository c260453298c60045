/*
 * Plays one named keyframe list at a time on its object. AddAnimation stores sorted keys with
 * their length, SetAnimation selects a list and applies its first pose, and Update advances the
 * clock and poses the object. The current animation is kept by name and looked up each frame, so
 * adding or replacing animations leaves no stale pointer between frames.
 */
#include "platform/ui/keyframe_animation.h"

#include <cmath>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace Engine {

void KeyframeAnimation::AddAnimation(std::string name, std::vector<Keyframe> keys) {
    Animation a{std::move(name), SortedKeyframes(std::move(keys)), 0.0f};
    a.length = KeyframesLength(a.keys);
    for (Animation& existing : animations_) {
        if (existing.name == a.name) {
            existing = std::move(a);
            return;
        }
    }
    animations_.push_back(std::move(a));
}

const KeyframeAnimation::Animation* KeyframeAnimation::Find(std::string_view name) const {
    for (const Animation& a : animations_)
        if (a.name == name) return &a;
    return nullptr;
}

float KeyframeAnimation::Duration(std::string_view name) const {
    const Animation* a = Find(name);
    return a ? a->length : 0.0f;
}

bool KeyframeAnimation::SetAnimation(std::string_view name, bool loop) {
    const Animation* a = Find(name);
    if (!a) {
        Debug::LogError("Animation \"" + std::string(name) + "\" not found on \"" + gameObject().name() + "\"");
        return false;
    }
    current_ = a->name;
    loop_ = loop;
    playing_ = true;
    time_ = 0.0f;
    ApplyKeyframes(gameObject(), a->keys, 0.0f);
    return true;
}

void KeyframeAnimation::Stop() { playing_ = false; }

void KeyframeAnimation::Update() {
    if (!playing_) return;
    const Animation* a = Find(current_);
    if (!a) {
        playing_ = false;
        return;
    }
    const float dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * timeScale_;
    if (time_ < a->length) {
        ApplyKeyframes(gameObject(), a->keys, time_);
        return;
    }
    // The end of a round: show its last pose before anyone hears of it.
    ApplyKeyframes(gameObject(), a->keys, a->length);
    // Copied because a handler that adds an animation may reallocate or overwrite the entry behind
    // a.
    const std::string name = a->name;
    if (loop_ && a->length > 0) {
        // The overshoot is carried over: a 0.35 s loop reaching 0.40 s goes on from 0.05 s.
        time_ = std::fmod(time_, a->length);
    } else {
        time_ = a->length;
        playing_ = false;
    }
    // Comes last, so that a SetAnimation call in a handler isn't undone by the state changes
    // above.
    onComplete.Invoke(name);
}

}  // namespace Engine
