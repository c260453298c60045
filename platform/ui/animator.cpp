/*
 * Plays named, timed states on an object, posing it from the state's keyframes. Play picks a state
 * by hash, sets the clock and poses at once; each Update then advances the clock, poses again and,
 * for a state that doesn't loop, raises onStateFinished at the end. Everything reads the state
 * through Current(), an index into states_, so AddState keeps existing entries in their places.
 */
#include "platform/ui/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/time.h"

namespace Engine {
namespace {
// currentStateName() returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoState;
}  // namespace

bool AnimatorStateInfo::IsName(std::string_view name) const { return Animator::StringToHash(name) == shortNameHash; }

void Animator::AddState(std::string name, float length, bool loop, std::vector<Keyframe> keys) {
    const int hash = StringToHash(name);
    State s{std::move(name), hash, std::isfinite(length) ? length : 0.0f, loop, SortedKeyframes(std::move(keys))};
    for (State& existing : states_) {
        // Replaced in place, so current_ still points at the same slot. If that state is playing,
        // its clock and finished flag carry on with the new data.
        if (existing.hash == hash) {
            existing = std::move(s);
            return;
        }
    }
    states_.push_back(std::move(s));
}

bool Animator::HasState(int hash) const {
    for (const State& s : states_)
        if (s.hash == hash) return true;
    return false;
}

void Animator::SetDefaultState(std::string_view name) { default_ = name.empty() ? 0 : StringToHash(name); }

void Animator::Play(std::string_view name, float normalizedTime) {
    if (!HasState(name)) {
        Debug::LogError("Animator on \"" + gameObject().name() + "\": state \"" + std::string(name) +
                        "\" could not be found");
        return;
    }
    Play(StringToHash(name), normalizedTime);
}

void Animator::Play(int hash, float normalizedTime) {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].hash != hash) continue;
        current_ = static_cast<int>(i);
        const float nt = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
        // Turns a fraction into seconds: 0.5 of a 0.35 s state starts at 0.175. A negative length
        // counts as 0.
        time_ = nt * std::max(states_[i].length, 0.0f);
        finished_ = false;
        Pose();
        return;
    }
    Debug::LogError("Animator on \"" + gameObject().name() + "\": state hash " + std::to_string(hash) +
                    " could not be found");
}

const Animator::State* Animator::Current() const {
    return current_ >= 0 && current_ < static_cast<int>(states_.size()) ? &states_[static_cast<size_t>(current_)]
                                                                        : nullptr;
}

float Animator::NormalizedTime() const {
    const State* s = Current();
    if (!s) return 0.0f;
    // There is nothing to divide by here, so progress jumps from 0 to 1 once Update has marked the
    // state finished.
    if (s->length <= 0) return finished_ ? 1.0f : 0.0f;
    return time_ / s->length;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int /*layer*/) const {
    const State* s = Current();
    if (!s) return {};
    return {s->hash, NormalizedTime(), s->length, s->loop};
}

bool Animator::IsInState(std::string_view name) const {
    const State* s = Current();
    return s && s->hash == StringToHash(name);
}

const std::string& Animator::currentStateName() const {
    const State* s = Current();
    return s ? s->name : kNoState;
}

void Animator::OnEnable() {
    if (default_ != 0 && HasState(default_)) Play(default_);
}

void Animator::Pose() {
    const State* s = Current();
    if (!s || s->keys.empty()) return;
    float t = time_;
    // A looping state wraps (time 5 with length 2 poses at 1), others hold their last pose. Only
    // the pose is limited; time_ itself keeps growing.
    if (s->length > 0) t = s->loop ? std::fmod(std::max(time_, 0.0f), s->length) : std::clamp(time_, 0.0f, s->length);
    ApplyKeyframes(gameObject(), s->keys, t);
}

void Animator::Update() {
    const State* s = Current();
    if (!s) return;
    const float dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    time_ += dt * speed_;
    const bool reachedEnd = s->length <= 0 || time_ >= s->length;
    if (!s->loop && reachedEnd && !finished_) {
        // The flag and the final pose come before the event, so a handler that calls Play gets a
        // fresh state that nothing here overwrites afterwards.
        finished_ = true;
        Pose();
        onStateFinished.Invoke(s->name);
        return;
    }
    Pose();
}

}  // namespace Engine
