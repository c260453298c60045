#pragma once
// A screen-space canvas: the root of a UI tree. Its children are laid out in canvas units, a
// reference resolution scaled to the screen the way a canvas scaler does: matchWidthOrHeight 0
// keeps the reference width, 1 the reference height, values between blend the two in log space.
// Expand instead keeps the whole reference in view on every shape: the screen's extra width or
// height becomes extra canvas, so a layout drawn for the reference fits a tablet and a tall phone.
// It fits the reference inside the screen's safe area (Screen::safeArea), which a SafeArea child
// (safe_area.h) spans.
// Canvas units times scaleFactor() are screen pixels, with the origin at the lower left.
//
//   auto& root = GameObject::Create("Canvas");
//   root.AddComponent<Canvas>().SetSortingOrder(10);   // drawn above canvases with lower orders
//
// Only a root canvas (one with no canvas above it) is drawn and hit-tested as a unit; a canvas
// inside another one is laid out and drawn as part of its parent's tree.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "platform/component.h"

namespace Engine {

struct Rect;

enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    glm::vec2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(glm::vec2 resolution);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float match);
    ScreenMatchMode screenMatchMode() const { return mode_; }
    void SetScreenMatchMode(ScreenMatchMode mode) {
        mode_ = mode;
        NoteUiChange();
    }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        sortingOrder_ = order;
        NoteUiChange();
    }

    // Screen pixels per canvas unit, from the current screen size.
    float scaleFactor() const;
    // The scale an Expand canvas of `reference` takes on a screen of `screen` pixels.
    static float ExpandScale(glm::vec2 screen, glm::vec2 reference);
    // The canvas in canvas units: the screen divided by scaleFactor().
    glm::vec2 size() const;
    Rect rect() const;

    bool isRootCanvas() const;
    // Places the canvas object so that transform positions below it read as screen pixels.
    void SyncTransform();

    uint64_t seq() const { return seq_; }
    // Every canvas alive, in creation order.
    static const std::vector<Canvas*>& All();
    // The topmost canvas on `object` or above it, or none.
    static Canvas* RootCanvasOf(const GameObject& object);

protected:
    void Awake() override;

private:
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    float match_ = 0.0f;
    ScreenMatchMode mode_ = ScreenMatchMode::MatchWidthOrHeight;
    int sortingOrder_ = 0;
    uint64_t seq_;
};

}  // namespace Engine
