#include "presentation/particle_position.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/time.h"

void ParticlePosition::Start() {
    if (delay <= 0.0f) Place();
}

void ParticlePosition::Update() {
    if (placed_) return;
    waited_ += Engine::Time::deltaTime();
    if (waited_ >= delay) Place();
}

void ParticlePosition::Place() {
    placed_ = true;
    if (Engine::Camera* camera = Engine::Camera::main())
        transform().SetPosition(camera->ViewportToWorldPoint({1.0f, 1.0f, 10.0f}));
}
