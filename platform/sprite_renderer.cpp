/*
 * Gives renderers their creation numbers and derives size and visibility from current state.
 */
#include "platform/sprite_renderer.h"

#include "platform/game_object.h"

namespace Engine {
namespace {
uint64_t NextSeq() {
    // Renderers and NextDrawSeq callers share this counter, which starts at 1.
    static uint64_t seq = 0;
    return ++seq;
}
}  // namespace

uint64_t NextDrawSeq() { return NextSeq(); }

SpriteRenderer::SpriteRenderer() : seq_(NextSeq()) {}
SpriteRenderer::~SpriteRenderer() = default;

glm::vec2 SpriteRenderer::size() const {
    // An explicit size wins even without a sprite.
    if (explicitSize_) return size_;
    return sprite_ ? sprite_->WorldSize() : glm::vec2(0.0f);
}

bool SpriteRenderer::IsVisible() const { return sprite_ && isActiveAndEnabled(); }

SpriteMask::SpriteMask() = default;
SpriteMask::~SpriteMask() = default;

}  // namespace Engine
