#pragma once
// The screen's safe area in a UI tree. A SafeArea on a RectTransform right under a root canvas
// spans the part of the screen no notch, rounded corner or home indicator covers
// (Screen::safeArea); the HUD, the bars and the panels are built under it and so anchor to its
// edges. What must still cover the whole screen from in there (a panel's dim) reaches past its
// parent's edges (the tap blocker does).
//
//   GameObject& safe = GameObject::Create("SafeArea", &canvas.transform());
//   safe.AddComponent<RectTransform>();
//   safe.AddComponent<SafeArea>();
//   ... the top bar anchored to safe's upper edge ...
//
// It follows the insets when the backend reports new ones (a phone turned, a browser's bars).
#include <glm/vec2.hpp>

#include "platform/component.h"

namespace Engine {

class SafeArea : public Component {
public:
    // The safe area as fractions of the screen, lower left and upper right: the anchors it takes.
    static glm::vec2 AnchorMin();
    static glm::vec2 AnchorMax();

protected:
    void Awake() override { Fit(); }
    void OnEnable() override { Fit(); }
    void Update() override { Fit(); }

private:
    void Fit();
};

}  // namespace Engine
