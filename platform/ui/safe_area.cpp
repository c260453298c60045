#include "platform/ui/safe_area.h"

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Engine {

glm::vec2 SafeArea::AnchorMin() {
    const PixelRect safe = Screen::safeArea();
    return {static_cast<float>(safe.x) / static_cast<float>(Screen::width()),
            static_cast<float>(safe.y) / static_cast<float>(Screen::height())};
}

glm::vec2 SafeArea::AnchorMax() {
    const PixelRect safe = Screen::safeArea();
    return {static_cast<float>(safe.x + safe.width) / static_cast<float>(Screen::width()),
            static_cast<float>(safe.y + safe.height) / static_cast<float>(Screen::height())};
}

void SafeArea::Fit() {
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    // Setting what is already there changes nothing, so the UI is not laid out anew every frame.
    rt->SetAnchors(AnchorMin(), AnchorMax());
    rt->SetSizeDelta({0.0f, 0.0f});
    rt->SetAnchoredPosition({0.0f, 0.0f});
}

}  // namespace Engine
