/*
 * Places its object once, from Start or, when there is a delay, from the Update in which the
 * summed frame times reach it.
 */
#include "presentation/particle_position.h"

#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/particle_system.h"
#include "platform/time.h"

void ParticlePosition::Start() {
    if (delay <= 0.0f) {
        Place();
        return;
    }
    // Until it is placed it stands at the world's origin, over the board: it shows nothing there.
    if (auto* ps = gameObject().GetComponent<Engine::ParticleSystem>(); ps && ps->isPlaying()) {
        ps->Stop(true);
        held_ = true;
    }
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
    // Only a system that Start stopped is played again; one that was not playing then is left
    // alone.
    if (held_)
        if (auto* ps = gameObject().GetComponent<Engine::ParticleSystem>()) ps->Play();
    held_ = false;
}
