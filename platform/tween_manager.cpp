/*
 * Animates values over time and fires delayed calls. The factory functions wrap a getter and a
 * setter into one record type working on four floats, kept in a single static store; a Tween
 * handle holds just an id and looks its record up on each use. Update takes each live record
 * through its delay, reads the start value, advances the time, applies the eased value and, after
 * the last loop, runs the completion callback. Killing only marks a record dead, and dead records
 * are recycled when no update is running.
 */
#include "platform/tween_manager.h"

#include <tweeny/easing.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"
#include "platform/transform.h"

namespace Engine {
namespace {

enum class ValueKind { Float, Vec2, Vec3, Vec4, Delay };

struct TweenData {
    uint64_t id = 0;
    ValueKind kind = ValueKind::Delay;
    const void* target = nullptr;
    // Compared by address in KillLinkedTo. Factory closures hold raw pointers to the object's
    // parts, so linked tweens must be killed before an update could run with the object gone.
    GameObject* link = nullptr;
    glm::vec4 from{0.0f}, to{0.0f};
    std::function<glm::vec4()> get;
    std::function<void(glm::vec4)> set;
    std::function<void()> onComplete;
    // delay counts down to zero; elapsed is the time within the current loop and not the total.
    float duration = 0, delay = 0, elapsed = 0;
    Ease ease = Ease::OutQuad;
    // A negative count repeats until the tween is killed.
    int loops = 1;
    int loopsDone = 0;
    LoopType loopType = LoopType::Restart;
    bool ignoreTimeScale = false;
    bool started = false;
    bool dead = false;
};

struct TweenStore {
    // Every tween record ever made; records never move, so tweens created by callbacks during an
    // update never disturb the one being updated. Dead records are cleared and reused, so a game
    // that keeps starting delayed calls and short tweens allocates nothing once warmed up.
    std::vector<std::unique_ptr<TweenData>> owned;
    std::vector<TweenData*> tweens;  // the live ones (and the ones killed since the last update), oldest first
    std::vector<TweenData*> spare;
    uint64_t nextId = 0;
    int updating = 0;

    // Moves the dead records to the spare ones; only outside an update.
    void Compact() {
        // Resetting a record sets its id to 0, which is what the erase below looks for; live ids
        // start at 1. It also releases the closures and whatever they captured.
        for (TweenData* t : tweens)
            if (t->dead) {
                *t = TweenData{};
                spare.push_back(t);
            }
        std::erase_if(tweens, [](const TweenData* t) { return t->id == 0; });
    }
};

TweenStore& Store() {
    static TweenStore store;
    return store;
}

// Dead records count as gone although they are still listed, so a handle to a killed or completed
// tween does nothing.
TweenData* Find(uint64_t id) {
    if (id == 0) return nullptr;
    for (TweenData* t : Store().tweens)
        if (t->id == id && !t->dead) return t;
    return nullptr;
}

Tween Add(TweenData data) {
    auto& s = Store();
    TweenData* slot = nullptr;
    if (!s.spare.empty()) {
        slot = s.spare.back();
        s.spare.pop_back();
    } else {
        s.owned.push_back(std::make_unique<TweenData>());
        slot = s.owned.back().get();
        // Both lists get room for twice the records that exist: the third record finds capacity 2
        // and reserves 6. Since neither list outgrows the number of records, Compact can push to
        // spare without allocating.
        if (s.tweens.capacity() < s.owned.size()) {
            s.tweens.reserve(2 * s.owned.size());
            s.spare.reserve(2 * s.owned.size());
        }
    }
    *slot = std::move(data);
    // Must follow the assignment, which overwrites the id. Ids are not reused, so an old handle
    // cannot reach the tween that now occupies its record.
    slot->id = ++s.nextId;
    s.tweens.push_back(slot);
    return Tween(slot->id);
}

template <typename V>
glm::vec4 Widen(V v);
template <>
glm::vec4 Widen(float v) {
    return {v, 0, 0, 0};
}
template <>
glm::vec4 Widen(glm::vec2 v) {
    return {v, 0, 0};
}
template <>
glm::vec4 Widen(glm::vec3 v) {
    return {v, 0};
}
template <>
glm::vec4 Widen(glm::vec4 v) {
    return v;
}

template <typename V>
V Narrow(glm::vec4 v);
template <>
float Narrow(glm::vec4 v) {
    return v.x;
}
template <>
glm::vec2 Narrow(glm::vec4 v) {
    return {v.x, v.y};
}
template <>
glm::vec3 Narrow(glm::vec4 v) {
    return {v.x, v.y, v.z};
}
template <>
glm::vec4 Narrow(glm::vec4 v) {
    return v;
}

// The start value is not read here but when the tween first runs. The record is live on return,
// and setters chained on the handle edit it in place. A negative duration becomes 0, which
// finishes in one step.
template <typename V>
Tween MakeTween(ValueKind kind, std::function<V()> get, std::function<void(V)> set, V to, float duration) {
    TweenData d;
    d.kind = kind;
    d.get = [g = std::move(get)] { return Widen<V>(g()); };
    d.set = [s = std::move(set)](glm::vec4 v) { s(Narrow<V>(v)); };
    d.to = Widen<V>(to);
    d.duration = std::max(0.0f, duration);
    return Add(std::move(d));
}

// From 2 to 10 with an eased factor of 0.25 gives 4. Back and elastic curves leave the range 0 to
// 1, so values can overshoot.
void Apply(TweenData& t, float progress) {
    if (!t.set) return;
    const float e = Evaluate(t.ease, progress);
    t.set(t.from + (t.to - t.from) * e);
}

// Marked dead first, so the callback sees the tween as inactive and cannot complete it again. The
// callback is moved to a local because it may call KillAll, which can reset this record while it
// runs.
void Complete(TweenData& t) {
    t.dead = true;
    if (t.onComplete) {
        auto fn = std::move(t.onComplete);
        t.onComplete = nullptr;
        CallGuarded("tween callback", [&] { fn(); });
    }
}

}  // namespace

// Turns linear progress into the factor between start and end: OutQuad at 0.5 gives 0.75. A value
// outside the enum falls through to linear.
float Evaluate(Ease ease, float t) {
    using namespace tweeny;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return easing::linear.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return easing::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return easing::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return easing::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return easing::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return easing::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return easing::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart: return easing::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return easing::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return easing::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuint: return easing::quinticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuint: return easing::quinticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuint: return easing::quinticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine: return easing::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return easing::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return easing::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InExpo: return easing::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return easing::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return easing::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc: return easing::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return easing::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return easing::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return easing::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return easing::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return easing::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return easing::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return easing::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return easing::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return easing::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return easing::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return easing::bounceInOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

// --- handle -------------------------------------------------------------------------------------

Tween& Tween::SetEase(Ease ease) {
    if (auto* t = Find(id_)) t->ease = ease;
    return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
    if (auto* t = Find(id_)) {
        t->loops = loops == 0 ? 1 : loops;
        t->loopType = type;
    }
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    // Also works on a tween that has started: Update holds it where it is until the new delay has
    // run out.
    if (auto* t = Find(id_)) t->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* t = Find(id_)) t->ignoreTimeScale = ignoreTimeScale;
    return *this;
}
Tween& Tween::SetLink(GameObject* object) {
    if (auto* t = Find(id_)) t->link = object;
    return *this;
}
Tween& Tween::SetTarget(const void* target) {
    if (auto* t = Find(id_)) t->target = target;
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto* t = Find(id_)) t->onComplete = std::move(fn);
    return *this;
}
void Tween::Kill(bool complete) {
    auto* t = Find(id_);
    if (!t) return;
    if (complete) {
        // A tween killed before it started has no start value yet, and one case needs it: a Yoyo
        // with an even loop count ends where it began. With 2 loops it is set to the start, with 3
        // to the end; an endless one goes to the end.
        if (!t->started && t->get) t->from = t->get();
        Apply(*t, (t->loopType == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0) ? 0.0f : 1.0f);
        Complete(*t);
    } else {
        t->dead = true;
    }
}
bool Tween::IsActive() const { return Find(id_) != nullptr; }

// --- factory ------------------------------------------------------------------------------------

Tween Tweens::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return MakeTween<float>(ValueKind::Float, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to, float duration) {
    return MakeTween<glm::vec2>(ValueKind::Vec2, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(std::function<glm::vec3()> get, std::function<void(glm::vec3)> set, glm::vec3 to, float duration) {
    return MakeTween<glm::vec3>(ValueKind::Vec3, std::move(get), std::move(set), to, duration);
}
Tween Tweens::To(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to, float duration) {
    return MakeTween<glm::vec4>(ValueKind::Vec4, std::move(get), std::move(set), to, duration);
}

// Works in world space, so each step goes through the parent's current matrix and the goal stays
// put if the parent moves. Having the transform as target lets one Tweens::Kill call stop its
// Move, LocalMove and Scale tweens.
Tween Tweens::Move(Transform& tr, glm::vec3 to, float duration) {
    Transform* p = &tr;
    return To(std::function<glm::vec3()>([p] { return p->Position(); }),
              std::function<void(glm::vec3)>([p](glm::vec3 v) { p->SetPosition(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&tr.gameObject());
}
Tween Tweens::LocalMove(Transform& tr, glm::vec3 to, float duration) {
    Transform* p = &tr;
    return To(std::function<glm::vec3()>([p] { return p->LocalPosition(); }),
              std::function<void(glm::vec3)>([p](glm::vec3 v) { p->SetLocalPosition(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&tr.gameObject());
}
Tween Tweens::Scale(Transform& tr, glm::vec3 to, float duration) {
    Transform* p = &tr;
    return To(std::function<glm::vec3()>([p] { return p->LocalScale(); }),
              std::function<void(glm::vec3)>([p](glm::vec3 v) { p->SetLocalScale(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&tr.gameObject());
}
// The target is the renderer, so killing by transform leaves colour tweens running.
Tween Tweens::Color(SpriteRenderer& r, glm::vec4 to, float duration) {
    SpriteRenderer* p = &r;
    return To(std::function<glm::vec4()>([p] { return p->color(); }),
              std::function<void(glm::vec4)>([p](glm::vec4 v) { p->SetColor(v); }), to, duration)
        .SetTarget(p)
        .SetLink(&r.gameObject());
}
// Red, green and blue are read now and become part of the goal, so a colour set during a later
// delay fades back to them.
Tween Tweens::Fade(SpriteRenderer& r, float alpha, float duration) {
    glm::vec4 c = r.color();
    c.a = alpha;
    return Color(r, c, duration);
}

// Has no getter or setter; Update completes it once the delay is used up. A delay of 0 fires in
// the next update, not inside this call.
Tween Tweens::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale, GameObject* link) {
    TweenData d;
    d.kind = ValueKind::Delay;
    d.duration = 0;
    d.delay = std::max(0.0f, delay);
    d.onComplete = std::move(fn);
    d.ignoreTimeScale = ignoreTimeScale;
    d.link = link;
    d.ease = Ease::Linear;
    return Add(std::move(d));
}

int Tweens::Kill(const void* target, bool complete) {
    // Tweens without a target hold null, so a null argument would otherwise match all of them.
    if (!target) return 0;
    // By index, up to the tweens there are now: a completion callback may start new ones.
    auto& s = Store();
    int killed = 0;
    const size_t count = s.tweens.size();
    for (size_t i = 0; i < count && i < s.tweens.size(); ++i) {
        TweenData* t = s.tweens[i];
        if (t->dead || t->target != target) continue;
        Tween(t->id).Kill(complete);
        ++killed;
    }
    return killed;
}

// Runs no completion callbacks. The object must not be null, since tweens without a link hold null
// and would match.
void Tweens::KillLinkedTo(const GameObject* object) {
    for (TweenData* t : Store().tweens)
        if (t->link == object) t->dead = true;
}

void Tweens::KillAll() {
    auto& s = Store();
    for (TweenData* t : s.tweens) t->dead = true;
    // During an update the records stay in place, because the loop there still uses them; Update
    // compacts at its end.
    if (s.updating == 0) s.Compact();
}

int Tweens::ActiveCount() {
    int n = 0;
    for (TweenData* t : Store().tweens) n += !t->dead;
    return n;
}

void Tweens::Update(float scaledDt, float unscaledDt) {
    auto& s = Store();
    ++s.updating;
    // Tweens created by callbacks during this pass start in the next one.
    const size_t count = s.tweens.size();
    for (size_t i = 0; i < count && i < s.tweens.size(); ++i) {
        TweenData* t = s.tweens[i];
        if (t->dead) continue;
        float dt = t->ignoreTimeScale ? unscaledDt : scaledDt;
        if (t->delay > 0) {
            // Time left over after the delay goes into the tween: with 0.1 of delay and a step of
            // 0.25, it starts 0.15 in.
            const float used = std::min(dt, t->delay);
            t->delay -= used;
            dt -= used;
            if (t->delay > 1e-7f) continue;
            t->delay = 0;
        }
        if (!t->started) {
            t->started = true;
            // Read after the delay, so the tween sets off from the value as it is now and not as
            // it was at creation.
            if (t->get) t->from = t->get();
        }
        if (t->kind == ValueKind::Delay) {
            Complete(*t);
            continue;
        }
        t->elapsed += dt;
        bool finished = false;
        float progress;
        if (t->duration <= 0) {
            progress = 1.0f;
            finished = true;
            // All loops count as done at once, so the Yoyo rule below still picks the right end.
            // An endless tween of no length is applied once and finishes.
            t->loopsDone = t->loops < 0 ? 0 : t->loops;
        } else {
            // One long step can cover several loops: with duration 0.5, 3 loops and elapsed 1.2,
            // two loops are counted, 0.2 remains and progress is 0.4.
            while (t->elapsed >= t->duration - 1e-6f) {
                t->elapsed -= t->duration;
                ++t->loopsDone;
                if (t->loops >= 0 && t->loopsDone >= t->loops) {
                    finished = true;
                    break;
                }
            }
            // The tolerance above can leave elapsed slightly below zero, hence the clamp.
            progress = finished ? 1.0f : std::clamp(t->elapsed / t->duration, 0.0f, 1.0f);
        }
        // Yoyo: odd rounds play backwards. The finishing round is round loopsDone - 1.
        const int round = finished ? t->loopsDone - 1 : t->loopsDone;
        // Reversed before easing, so the way back retraces the same curve. With 2 loops the
        // finishing round is 1 and progress 1 becomes 0, the start value, as in Tween::Kill.
        if (t->loopType == LoopType::Yoyo && (round % 2) == 1) progress = 1.0f - progress;
        CallGuarded("tween update", [&] { Apply(*t, progress); });
        // Records never move, so t is still this tween even if the setter created tweens; it may have killed t.
        if (finished && !t->dead) Complete(*t);
    }
    --s.updating;
    // A callback may call Update itself; just the outermost call compacts, as the outer loop still
    // holds a record.
    if (s.updating == 0) s.Compact();
}

}  // namespace Engine
