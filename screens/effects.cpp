/*
 * Builds two particle effects in code: a looping corner glint and a one-shot win celebration. The
 * glint is a single object that keeps emitting at a low rate. The win effect is a root with one
 * child per row of a table, each child set up by Burst, and the root is switched on only when all
 * of them are ready. Both functions return the new object to the caller.
 */
#include "screens/effects.h"

#include "platform/debug.h"
#include "platform/particle_system.h"
#include "platform/resource_store.h"
#include "platform/tween_manager.h"
#include "presentation/particle_position.h"
#include "presentation/ui_style.h"

namespace Vialora {

namespace {
Engine::ParticleSystem& Burst(Engine::GameObject& host, const char* sprite, glm::vec4 colour, glm::vec4 range,
                              int count, float speed, float size) {
    auto& ps = host.AddComponent<Engine::ParticleSystem>();
    ps.sprite = Engine::ResourceStore::Instance().LoadSprite(sprite);
    if (!ps.sprite) {
        Engine::Debug::LogError(std::string("effects: no sprite \"") + sprite + "\", the win burst uses bubbles");
        ps.sprite = Engine::ResourceStore::Instance().LoadSprite("Images/Liquid/bubble");
    }
    ps.loop = false;
    // The whole burst leaves at once: the rate is 0, nothing loops, and maxParticles equals the
    // burst count, so no piece is dropped.
    ps.burstCount = count;
    ps.emissionRate = 0.0f;
    ps.startLifetime = 1.3f;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startColor = colour;
    ps.startColorRange = range;
    ps.spreadDegrees = 180.0f;
    ps.gravity = {0.0f, -4.0f};
    ps.maxParticles = count;
    ps.SetSortingLayerName("Front");
    return ps;
}
}  // namespace

Engine::GameObject& BuildCornerGlint(float delay) {
    // A few slow glints drifting from the top-right corner of the view, under the screens.
    Engine::GameObject& go = Engine::GameObject::Create("CornerGlint");
    go.AddComponent<ParticlePosition>().delay = delay;
    auto& ps = go.AddComponent<Engine::ParticleSystem>();
    ps.sprite = Engine::ResourceStore::Instance().LoadSprite(Style::Sprites::kSparkle);
    ps.loop = true;
    ps.emissionRate = 2.5f;
    ps.startLifetime = 2.4f;
    ps.startSpeed = 0.7f;
    ps.startSize = 0.45f;
    ps.startColor = {1.0f, 1.0f, 1.0f, 0.55f};
    ps.startColorRange = {1.0f, 0.95f, 0.75f, 0.35f};
    ps.spreadDegrees = 180.0f;
    ps.gravity = {0.0f, -0.2f};
    // At 2.5 a second, each living 2.4 seconds, about 6 glints exist at a time, well under this
    // cap.
    ps.maxParticles = 12;
    ps.SetSortingOrder(-500);
    return go;
}

Engine::GameObject& BuildWinEffect(glm::vec3 position) {
    Engine::GameObject& root = Engine::GameObject::Create("WinEffect");
    // Kept inactive while the children are built, so all the bursts start together at the end.
    root.SetActive(false);
    root.transform().SetPosition(position);
    // Paper strips and squares in the liquids' warm and cool colours, and white glints.
    struct Piece {
        const char* sprite;
        glm::vec4 from, to;
        int count;
        float speed, size;
    };
    const Piece pieces[] = {
        {Style::Sprites::kConfettiStrip, {1.0f, 0.35f, 0.45f, 1.0f}, {1.0f, 0.8f, 0.25f, 1.0f}, 40, 6.0f, 0.36f},
        {Style::Sprites::kConfettiStrip, {0.3f, 0.75f, 1.0f, 1.0f}, {0.55f, 0.95f, 0.5f, 1.0f}, 40, 7.0f, 0.36f},
        {Style::Sprites::kConfettiSquare, {0.75f, 0.45f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.8f, 1.0f}, 30, 7.5f, 0.26f},
        {Style::Sprites::kSparkle, {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 0.95f, 0.7f, 1.0f}, 24, 5.0f, 0.5f},
    };
    for (int i = 0; i < 4; ++i) {
        const Piece& p = pieces[i];
        Engine::GameObject& part = Engine::GameObject::Create("Burst", &root.transform());
        // The extra 0.5 per row gives start speeds of 6, 7.5, 8.5 and 6.5.
        auto& ps = Burst(part, p.sprite, p.from, p.to, p.count, p.speed + 0.5f * i, p.size);
        ps.SetSortingOrder(200 + i);
    }
    Engine::GameObject* self = &root;
    // Pieces live 1.3 seconds, so the burst has ended before the root is switched off after 2. The
    // root is only deactivated here, not destroyed.
    Engine::Tweens::DelayedCall(
        2.0f, [self] { self->SetActive(false); }, true, self);
    root.SetActive(true);
    return root;
}

}  // namespace Vialora
