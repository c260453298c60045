#include "platform/ui/graphic.h"

#include "platform/game_object.h"
#include "platform/tween_manager.h"
#include "platform/ui/live_registry.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {
LiveRegistry<Graphic>& Registry() {
    static LiveRegistry<Graphic> registry;
    return registry;
}
}  // namespace

Graphic::Graphic(UiRole role) : Component(role), id_(Registry().Add(this)) {}

Graphic::~Graphic() {
    Registry().Remove(id_);
    // Tweens on the object die with it; this covers a graphic removed from a living object.
    Tweens::Kill(this);
}

void Graphic::Awake() { UiSystem::Install(); }

void Graphic::SetColor(glm::vec4 c) {
    if (c == color_) return;
    color_ = c;
    NoteUiChange();
    OnColorChanged();
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

Graphic* Graphic::Find(uint64_t id) { return Registry().Find(id); }

}  // namespace Engine
