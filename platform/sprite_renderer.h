#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/component.h"
#include "platform/sorting_layer.h"
#include "platform/sprite.h"

namespace Engine {

enum class SpriteMaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Draws a sprite at the object's transform, in sort order (sorting layer, then order, then
// creation order). With an explicit size the sprite is stretched to that size in local units.
class SpriteRenderer : public Component {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }
    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c) { color_ = c; }

    const char* sortingLayerName() const { return SortingLayer::NameOf(layer_); }
    void SetSortingLayerName(const std::string& name) { layer_ = SortingLayer::IdOf(name); }
    int sortingLayerID() const { return layer_; }
    int sortingOrder() const { return order_; }
    void SetSortingOrder(int order) { order_ = order; }
    SortKey sortKey() const { return {layer_, order_}; }

    bool HasExplicitSize() const { return explicitSize_; }
    glm::vec2 size() const;
    void SetSize(glm::vec2 size) {
        size_ = size;
        explicitSize_ = true;
    }
    void ClearExplicitSize() { explicitSize_ = false; }

    SpriteMaskInteraction maskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(SpriteMaskInteraction m) { maskInteraction_ = m; }

    uint64_t seq() const { return seq_; }
    bool IsVisible() const;

private:
    SpritePtr sprite_;
    glm::vec4 color_{1.0f};
    int layer_ = 0;
    int order_ = 0;
    bool explicitSize_ = false;
    glm::vec2 size_{1.0f};
    SpriteMaskInteraction maskInteraction_ = SpriteMaskInteraction::None;
    uint64_t seq_;
};

// Clips the sprites whose sort key lies in its range (back exclusive, front inclusive) to its shape.
// Without a custom range it acts on every sort key.
class SpriteMask : public Component {
public:
    SpriteMask();
    ~SpriteMask() override;

    const SpritePtr& sprite() const { return sprite_; }
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    bool isCustomRangeActive() const { return customRange_; }
    void SetCustomRangeActive(bool on) { customRange_ = on; }
    SortKey front() const { return front_; }
    SortKey back() const { return back_; }
    void SetFrontSortingLayerName(const std::string& name) { front_.layer = SortingLayer::IdOf(name); }
    void SetFrontSortingOrder(int order) { front_.order = order; }
    void SetBackSortingLayerName(const std::string& name) { back_.layer = SortingLayer::IdOf(name); }
    void SetBackSortingOrder(int order) { back_.order = order; }
    const char* frontSortingLayerName() const { return SortingLayer::NameOf(front_.layer); }
    const char* backSortingLayerName() const { return SortingLayer::NameOf(back_.layer); }

    bool Affects(SortKey key) const { return !customRange_ || (back_ < key && key <= front_); }

private:
    SpritePtr sprite_;
    bool customRange_ = false;
    SortKey front_{};
    SortKey back_{};
};

}  // namespace Engine
