#pragma once
// An animation player with named states. Each state has a length and may loop; it may also carry
// keyframes that pose the object while it plays (a panel's "Show" pop). Time advances with the
// scaled frame time times speed(), or with the unscaled one in UnscaledTime mode (a pause menu that
// animates while the game stands still).
//
//   anim.AddState("Show", 0.35f, false, showKeys);
//   anim.Play("Show");
//   auto info = anim.GetCurrentAnimatorStateInfo();
//   if (info.shortNameHash == Animator::StringToHash("Show") && info.normalizedTime >= 0.99f) ...
//
// normalizedTime is time / length; it keeps counting past 1 (a looping state's whole part is the
// number of loops done). onStateFinished fires once when a non-looping state reaches its end.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/ui/keyframe.h"

namespace Engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    bool loop = false;
    bool IsName(std::string_view name) const;
};

class Animator : public Component {
public:
    // The 32-bit FNV-1a hash of the name; the same in every build and on every machine.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<unsigned char>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Adds a state or replaces the one of that name. A length of 0 or less finishes at once.
    void AddState(std::string name, float length, bool loop = false, std::vector<Keyframe> keys = {});
    bool HasState(std::string_view name) const { return HasState(StringToHash(name)); }
    bool HasState(int hash) const;
    // The state entered whenever the animator is enabled; none by default.
    void SetDefaultState(std::string_view name);

    // Starts the state from normalizedTime (0: its start), also when it is already playing.
    // An unknown state is logged and the current one plays on.
    void Play(std::string_view name, float normalizedTime = 0.0f);
    void Play(int hash, float normalizedTime = 0.0f);

    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = std::isfinite(s) ? s : 1.0f; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(AnimatorUpdateMode m) { updateMode_ = m; }

    // The current state (layer 0 is the only one); all zero while no state plays.
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInState(std::string_view name) const;
    // Empty while no state plays.
    const std::string& currentStateName() const;

    // The name of a non-looping state that reached its end.
    Event<std::string> onStateFinished;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct State {
        std::string name;
        int hash;
        float length;
        bool loop;
        std::vector<Keyframe> keys;
    };
    const State* Current() const;
    float NormalizedTime() const;
    void Pose();

    std::vector<State> states_;
    int current_ = -1;
    int default_ = 0;  // a hash; 0 for none
    float time_ = 0.0f;
    bool finished_ = false;
    float speed_ = 1.0f;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
};

}  // namespace Engine
