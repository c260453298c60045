#pragma once
// Walks the UI: every root canvas in sorting order (creation order breaks ties), each tree
// depth-first with parents before children, laying out RectTransforms on the way. The draw list
// gets one item per visible Image and Text in that order; the event system hit-tests the same walk
// backwards. The draw list is made again only in a frame after the UI changed (see
// Transform::UiNode), and a clipped subtree that did not change and lies outside its clip is
// skipped whole, so a long list costs what it shows.
//
// Install() hooks the walk into the runtime's draw step. Canvases and graphics install it when
// they wake, so a scene with UI draws it without anyone remembering to.
#include <functional>
#include <glm/mat4x4.hpp>
#include <vector>

#include "platform/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

class Canvas;
class Graphic;

class UiSystem {
public:
    static void Install();

    // One enabled graphic of an active object, as the walk reaches it.
    struct Visit {
        Graphic* graphic = nullptr;
        const Canvas* canvas = nullptr;
        glm::mat4 toScreen{1.0f};  // the element's local space to screen pixels
        Rect rect;                 // local
        glm::vec2 pivot{0.5f};
        bool clipped = false;
        Rect clip;  // screen pixels
    };
    static void ForEachGraphic(const std::function<void(const Visit&)>& fn);
    // The same walk, leaving out the graphics a clip hides whole (a list's rows scrolled away):
    // what the draw list and the pointer see.
    static void ForEachGraphicInSight(const std::function<void(const Visit&)>& fn);
    // The enabled root canvases of active objects, in drawing order.
    static std::vector<Canvas*> CanvasesInOrder();

    // The frame's UI draw items, written over `out` in place (the runtime's collector); false when
    // nothing changed since the last call and `out` is left as it was.
    static bool Collect(std::vector<UiDrawItem>& out);
};

}  // namespace Engine
