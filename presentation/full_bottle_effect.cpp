/*
 * Plays a short burst of light, sparks and stars over a bottle and keeps the finished effects for
 * reuse. Awake fills a pool of inactive effects, and Create takes the first inactive one, or
 * builds another, then places, numbers and activates it. Activation is the trigger: it runs
 * OnEnable, which flares the glow and books the moment the effect switches itself off. Being
 * inactive is also what marks an effect as free, so no separate list is kept.
 */
#include "presentation/full_bottle_effect.h"

#include <glm/gtc/quaternion.hpp>

#include "core/game_seams.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/resource_store.h"
#include "platform/sprite_renderer.h"
#include "platform/tween_manager.h"
#include "presentation/bottle_template.h"

namespace Vialora {

// Count 0 gives order 81, count 1 gives 83, count 2 gives 85. Trail and firework of one effect
// share the number.
void FullBottleEffect::SorttingLayerId(int countLayerIdFull) {
    const int order = 2 * countLayerIdFull + 81;
    if (particleTrail) particleTrail->SetSortingOrder(order);
    if (particleFirework) particleFirework->SetSortingOrder(order);
}

void FullBottleEffect::OnEnable() {
    Engine::GameObject* self = &gameObject();
    if (glow) {
        // Real time, like the effect's own end: it flares whatever the game's time does.
        Engine::SpriteRenderer* g = glow;
        // A reused effect may still have a fade from its last showing. Kill finds it by target,
        // which is why both fades below call SetTarget(g).
        Engine::Tweens::Kill(g);
        glm::vec4 c = g->color();
        c.a = 0.0f;
        g->SetColor(c);
        // The second fade starts only when the first completes: 0.1 s up to alpha 0.9, then 0.4 s
        // down to 0, well inside the default timeActive of 1 s.
        Engine::Tweens::Fade(*g, kGlowAlpha, kGlowRise).SetUpdate(true).SetTarget(g).OnComplete([g] {
            Engine::Tweens::Fade(*g, 0.0f, kGlowFade).SetEase(Engine::Ease::OutQuad).SetUpdate(true).SetTarget(g);
        });
    }
    Engine::Tweens::DelayedCall(
        timeActive, [self] { self->SetActive(false); }, true, self);
}

namespace {

glm::quat TurnAboutX(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)); }

Engine::ParticleSystem& Emitter(Engine::Transform& parent, const char* name, const char* sprite, glm::vec3 at) {
    Engine::GameObject& go = Engine::GameObject::Create(name, &parent);
    go.transform().SetLocalPosition(at);
    auto& ps = go.AddComponent<Engine::ParticleSystem>();
    ps.sprite = Engine::ResourceStore::Instance().LoadSprite(sprite);
    ps.SetSortingLayerName("Front");
    ps.loop = false;
    // No steady emission: the particles come from the burstCount each caller sets.
    ps.emissionRate = 0.0f;
    ps.duration = 0.1f;
    ps.playOnEnable = true;
    return ps;
}

}  // namespace

FullBottleEffect& BuildFullBottleEffect(Engine::Transform* parent) {
    Engine::GameObject& root = Engine::GameObject::Create("FullBottleEffect", parent);
    // Stays inactive while being built, so OnEnable cannot run before the pointers are set and
    // playOnEnable cannot fire the bursts early.
    root.SetActive(false);
    Engine::GameObject& upright = Engine::GameObject::Create("Upright", &root.transform());
    // Cancels the turn Create gives the root: -130.297 + 130.297 = 0 degrees, so the offsets below
    // are measured straight up the bottle.
    upright.transform().SetLocalRotation(TurnAboutX(-FullBottleEffects::kTiltDegrees));

    // Sparks shoot up out of the neck and fall back a little, gold turning white, shrinking.
    Engine::ParticleSystem& trail =
        Emitter(upright.transform(), "particleTrail", "Images/Effect/spark", {0.0f, BottleGeometry::kLipHeight, 0});
    trail.burstCount = 28;
    trail.maxParticles = 28;
    trail.direction = {0.0f, 1.0f};
    trail.spreadDegrees = 22.0f;
    trail.startSpeed = 3.8f;
    trail.gravity = {0.0f, -4.5f};
    trail.startLifetime = 0.75f;
    trail.startSize = 0.3f;
    trail.sizeOverLifetime = 0.3f;
    trail.emitBoxSize = {0.3f, 0.1f};
    trail.startColor = {1.0f, 0.9f, 0.4f, 1.0f};
    trail.startColorRange = {1.0f, 1.0f, 1.0f, 1.0f};

    // Stars burst in every direction above the bottle, in party colours.
    Engine::ParticleSystem& firework = Emitter(upright.transform(), "particleFirework", "Images/Effect/star",
                                               {0.0f, BottleGeometry::kLipHeight + 0.9f, 0});
    firework.burstCount = 44;
    firework.maxParticles = 44;
    firework.spreadDegrees = 180.0f;
    firework.startSpeed = 2.6f;
    firework.gravity = {0.0f, -2.2f};
    firework.startLifetime = 0.8f;
    firework.startSize = 0.42f;
    firework.sizeOverLifetime = 0.35f;
    firework.emitBoxSize = {0.2f, 0.2f};
    firework.startColor = {1.0f, 0.55f, 0.8f, 1.0f};
    firework.startColorRange = {0.55f, 0.95f, 1.0f, 1.0f};

    // The flare: the spark's soft glow, stretched over the whole bottle, warm, under the sparks.
    Engine::GameObject& light = Engine::GameObject::Create("glow", &upright.transform());
    light.transform().SetLocalPosition({0.0f, BottleGeometry::kLipHeight * 0.5f, 0.0f});
    light.transform().SetLocalScale({13.0f, 26.0f, 1.0f});
    auto& glow = light.AddComponent<Engine::SpriteRenderer>();
    glow.SetSprite(Engine::ResourceStore::Instance().LoadSprite("Images/Effect/spark"));
    glow.SetColor({1.0f, 0.95f, 0.75f, 0.0f});
    glow.SetSortingLayerName("Front");
    // Fixed below 81, the lowest order SorttingLayerId gives, so a glow lies under the sparks of
    // every effect, not just its own.
    glow.SetSortingOrder(80);

    auto& effect = root.AddComponent<FullBottleEffect>();
    effect.glow = &glow;
    effect.particleTrail = &trail;
    effect.particleFirework = &firework;
    return effect;
}

void FullBottleEffects::Awake() {
    for (int i = 0; i < kPrebuilt; ++i) effects_.push_back(&BuildFullBottleEffect(&transform()));
}

FullBottleEffect& FullBottleEffects::Create(glm::vec3 position) {
    FullBottleEffect* effect = nullptr;
    // With four prebuilt, a fifth effect is built only while the other four are still showing.
    for (FullBottleEffect* e : effects_)
        if (!e->gameObject().activeSelf()) {
            effect = e;
            break;
        }
    if (!effect) {
        effect = &BuildFullBottleEffect(&transform());
        effects_.push_back(effect);
    }
    Engine::Transform& t = effect->transform();
    t.SetPosition(position);
    t.SetRotation(TurnAboutX(kTiltDegrees));
    // The count rises on reuse too, so a recycled effect still draws over those started before it.
    effect->SorttingLayerId(count_++);
    // Comes last, since activation starts the effect and it must already be in place.
    effect->gameObject().SetActive(true);
    return *effect;
}

}  // namespace Vialora
