#pragma once
// Clips everything below its object to its rectangle, for drawing and for the pointer alike: the
// viewport of a scroll view carries one so list rows scrolled out of sight can't be seen or tapped.
#include "platform/component.h"

namespace Engine {

class RectMask2D : public Component {
public:
    RectMask2D() : Component(UiRole::RectMask2D) {}
};

}  // namespace Engine
