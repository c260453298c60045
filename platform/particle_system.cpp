/*
 * Emits, moves and ages particles on the CPU. Play resets the clocks and fires the burst, Simulate
 * advances the living particles and then adds new ones through Emit, and ColorOf and SizeOf derive
 * the look from age without changing the particle.
 */
#include "platform/particle_system.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

namespace Engine {

uint64_t NextDrawSeq();  // shared with sprite renderers, so emitters sort stably among sprites

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::Awake() {
    seq_ = NextDrawSeq();
    particles_.reserve(static_cast<size_t>(std::max(0, maxParticles)));
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() { Stop(true); }

void ParticleSystem::Play() {
    playing_ = true;
    playTime_ = 0.0f;
    emitAccumulator_ = 0.0f;
    if (burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

namespace {
// A xorshift step; the state must never be zero, or it would stay zero. The top 24 bits over 2^24
// give a value from 0 up to but not including 1.
float Rand01(uint64_t& s) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    return static_cast<float>((s >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}
}  // namespace

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        // Maps 0..1 to -1..1, so 15 degrees means up to 15 to either side.
        const float spread = glm::radians(spreadDegrees) * (Rand01(rng_) * 2.0f - 1.0f);
        const float c = std::cos(spread), s = std::sin(spread);
        const glm::vec2 dir{direction.x * c - direction.y * s, direction.x * s + direction.y * c};
        Particle p;
        p.position = {(Rand01(rng_) - 0.5f) * emitBoxSize.x, (Rand01(rng_) - 0.5f) * emitBoxSize.y};
        p.velocity = dir * startSpeed * (0.7f + 0.6f * Rand01(rng_));
        p.age = 0.0f;
        p.lifetime = startLifetime * (0.8f + 0.4f * Rand01(rng_));
        p.size = startSize * (0.6f + 0.8f * Rand01(rng_));
        p.tint = Rand01(rng_);
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Expired particles go before emission, which frees their places under maxParticles in the
    // same step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (!playing_) return;
    playTime_ += dt;
    // Ends emission only; particles already out live on.
    if (!loop && playTime_ >= duration) {
        playing_ = false;
        return;
    }
    emitAccumulator_ += emissionRate * dt;
    // The fraction carries over: at rate 10 and dt 0.016 each step adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    const int n = static_cast<int>(emitAccumulator_);
    if (n > 0) {
        emitAccumulator_ -= static_cast<float>(n);
        Emit(n);
    }
}

glm::vec4 ParticleSystem::ColorOf(const Particle& p) const {
    glm::vec4 c = startColorRange.a >= 0.0f ? startColor + (startColorRange - startColor) * p.tint : startColor;
    c.a *= 1.0f - p.age / (p.lifetime > 0 ? p.lifetime : 1.0f);
    return c;
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / (p.lifetime > 0 ? p.lifetime : 1.0f), 0.0f, 1.0f);
    // With sizeOverLifetime 0.5, a particle halfway through its life has 0.75 of its size.
    return p.size * (1.0f + (sizeOverLifetime - 1.0f) * t);
}

}  // namespace Engine
