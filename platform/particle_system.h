#pragma once
// A small CPU particle emitter: enough for bubbles rising in a bottle and the bursts of a finished
// bottle. Particles live in the emitter's local space and are drawn as tinted sprites.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/component.h"
#include "platform/sorting_layer.h"
#include "platform/sprite.h"
#include "platform/sprite_renderer.h"

namespace Engine {

class ParticleSystem : public Component {
public:
    struct Particle {
        glm::vec2 position;
        glm::vec2 velocity;
        float age;
        float lifetime;
        float size;
        float tint;  // where between startColor and startColorRange this particle's colour lies
    };

    ~ParticleSystem() override;

    // Settings.
    float startLifetime = 1.0f;
    float startSpeed = 1.0f;
    float startSize = 0.1f;
    glm::vec4 startColor{1.0f};
    glm::vec4 startColorRange{-1.0f};  // when set (alpha >= 0), each particle picks a colour between the two
    float sizeOverLifetime = 1.0f;     // size at the end of a particle's life, as a share of its start size
    float emissionRate = 10.0f;        // particles per second while playing
    int maxParticles = 64;
    glm::vec2 direction{0.0f, 1.0f};
    float spreadDegrees = 15.0f;
    glm::vec2 emitBoxSize{0.0f};  // particles start anywhere in this box around the origin
    glm::vec2 gravity{0.0f};
    bool loop = true;
    float duration = 1.0f;  // for bursts that do not loop
    int burstCount = 0;     // particles emitted at once when playing starts
    bool playOnEnable = true;
    SpritePtr sprite;
    SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

    // Renderer settings (the emitter's "renderer").
    int sortingLayerID() const { return layer_; }
    const char* sortingLayerName() const { return SortingLayer::NameOf(layer_); }
    void SetSortingLayerName(const std::string& name) { layer_ = SortingLayer::IdOf(name); }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int o) { order_ = o; }
    SortKey sortKey() const { return {layer_, order_}; }

    void Play();
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }
    uint64_t seq() const { return seq_; }

    // Runtime.
    void Simulate(float dt);
    // The colour and size of a particle now, fading out over its life.
    glm::vec4 ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Emit(int count);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0.0f;
    float playTime_ = 0.0f;
    uint64_t rng_ = 0x9E3779B97F4A7C15ull;
    int layer_ = 0;
    int order_ = 0;
    uint64_t seq_ = 0;
};

}  // namespace Engine
