#include "screens/effects.h"

#include "platform/particle_system.h"
#include "platform/resource_store.h"
#include "platform/tween_manager.h"

namespace Vialora {

namespace {
Engine::ParticleSystem& Burst(Engine::GameObject& host, glm::vec4 colour, int count, float speed, float size) {
    auto& ps = host.AddComponent<Engine::ParticleSystem>();
    ps.sprite = Engine::ResourceStore::Instance().LoadSprite("Images/Liquid/bubble");
    ps.loop = false;
    ps.burstCount = count;
    ps.emissionRate = 0.0f;
    ps.startLifetime = 0.9f;
    ps.startSpeed = speed;
    ps.startSize = size;
    ps.startColor = colour;
    ps.spreadDegrees = 180.0f;
    ps.gravity = {0.0f, -4.0f};
    ps.maxParticles = count;
    ps.SetSortingLayerName("Front");
    return ps;
}
}  // namespace

Engine::GameObject& BuildWinEffect(glm::vec3 position) {
    Engine::GameObject& root = Engine::GameObject::Create("WinEffect");
    root.SetActive(false);
    root.transform().SetPosition(position);
    const glm::vec4 colours[] = {{1.0f, 0.45f, 0.3f, 1.0f}, {0.35f, 0.8f, 1.0f, 1.0f}, {1.0f, 0.85f, 0.3f, 1.0f}};
    for (int i = 0; i < 3; ++i) {
        Engine::GameObject& part = Engine::GameObject::Create("Burst", &root.transform());
        auto& ps = Burst(part, colours[i], 40, 6.0f + i, 0.2f);
        ps.SetSortingOrder(200 + i);
    }
    Engine::GameObject* self = &root;
    Engine::Tweens::DelayedCall(
        2.0f, [self] { self->SetActive(false); }, true, self);
    root.SetActive(true);
    return root;
}

}  // namespace Vialora
