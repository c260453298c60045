#pragma once
// The pointer as the UI sees it.
//
// Hit testing: RaycastAll lists the UI objects under a screen point, topmost first. An object
// counts when it is active, has an enabled Image or Text that is a raycast target, and the point
// lies inside its rectangle and inside every RectMask2D above it. Colour and fill don't matter: an
// invisible full-screen image is how a pop-up keeps taps off what is behind it.
//
// Game code that reacts to taps on the board asks first:
//
//   if (Input::GetMouseButtonDown(0) && !EventSystem::IsPointerOverGameObject()) { ...board tap... }
//
// Delivery: the topmost hit, or its nearest ancestor with a Button, takes a press; the click comes
// when the pointer is released over that same button. A press that starts a drag on a scroll view
// becomes the scroll view's drag and no longer clicks. The runtime calls Process() once a frame,
// just before the Update phase (it acts once per frame however often it is called), so clicks
// happen before any Update of that frame.
#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

namespace Engine {

class Button;
class GameObject;
class ScrollRect;

class EventSystem {
public:
    static std::vector<GameObject*> RaycastAll(glm::vec2 screenPoint);
    // Whether the pointer (Input::mousePosition) is over a UI object.
    static bool IsPointerOverGameObject();

    // Pixels the pointer must move while held before a press becomes a drag.
    static float dragThreshold() { return dragThreshold_; }
    static void SetDragThreshold(float pixels) { dragThreshold_ = pixels >= 0 ? pixels : 0; }

    // The button held down right now, if any.
    static Button* PressedButton();
    static ScrollRect* DraggedScrollRect();

    static void Process();

private:
    static inline float dragThreshold_ = 10.0f;
};

}  // namespace Engine
