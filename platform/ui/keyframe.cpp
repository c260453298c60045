/*
 * Works out an object's pose at one moment from a list of keyframes with optional channels.
 * SortedKeyframes puts the keys in time order, and ApplyKeyframes counts on that order when it
 * calls Sample once per channel. Sample finds the neighbouring keys that set the channel and
 * blends between them. A channel without a value leaves the object as it is.
 */
#include "platform/ui/keyframe.h"

#include <algorithm>
#include <cmath>

#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace Engine {
namespace {

template <typename T>
std::optional<T> Sample(const std::vector<Keyframe>& keys, float time, std::optional<T> Keyframe::*channel) {
    const Keyframe* before = nullptr;
    const Keyframe* after = nullptr;
    for (const Keyframe& k : keys) {
        if (!(k.*channel)) continue;
        // Among keys at the same time the last one wins, so two such keys make the value jump.
        if (k.time <= time) {
            before = &k;
        } else {
            // In sorted order the first later key is the nearest, so the search ends here.
            after = &k;
            break;
        }
    }
    if (!before && !after) return std::nullopt;
    if (!before) return *(after->*channel);
    if (!after) return *(before->*channel);
    const float span = after->time - before->time;
    // Between keys at 0.25 s and 0.35 s, time 0.30 gives 0.05 / 0.10 = 0.5 before easing.
    const float t = span > 0 ? Evaluate(before->ease, (time - before->time) / span) : 1.0f;
    const T a = *(before->*channel), b = *(after->*channel);
    return a + (b - a) * t;
}

}  // namespace

std::vector<Keyframe> SortedKeyframes(std::vector<Keyframe> keys) {
    // A time that is not a number would break the ordering; such a key goes to the start.
    for (Keyframe& k : keys)
        if (!std::isfinite(k.time) || k.time < 0) k.time = 0;
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return keys;
}

float KeyframesLength(const std::vector<Keyframe>& keys) {
    float end = 0.0f;
    for (const Keyframe& k : keys) end = std::max(end, k.time);
    return end;
}

void ApplyKeyframes(GameObject& object, const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) return;
    Transform& t = object.transform();
    // Layout overwrites the local position of a RectTransform, so there the pose must go through
    // the anchored position to last.
    if (auto p = Sample(keys, time, &Keyframe::position)) {
        if (auto* rt = object.GetComponent<RectTransform>())
            rt->SetAnchoredPosition({p->x, p->y});
        else
            t.SetLocalPosition(*p);
    }
    if (auto s = Sample(keys, time, &Keyframe::scale)) t.SetLocalScale(*s);
    if (auto r = Sample(keys, time, &Keyframe::rotation)) t.SetLocalRotation(RotationZ(*r));
    if (auto c = Sample(keys, time, &Keyframe::color)) {
        if (auto* g = object.GetComponent<Graphic>())
            g->SetColor(*c);
        else if (auto* sr = object.GetComponent<SpriteRenderer>())
            sr->SetColor(*c);
    }
}

}  // namespace Engine
