/*
 * Shows a button's state on its target graphic as a tint and, on an Image, a swapped sprite.
 * Setters and lifecycle hooks lead to Refresh, which asks EventSystem whether this button is held
 * instead of keeping a flag of its own.
 */
#include "platform/ui/button.h"

#include "platform/game_object.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/live_registry.h"
#include "platform/ui/ui_system.h"

namespace Engine {
namespace {
LiveRegistry<Button>& Registry() {
    static LiveRegistry<Button> registry;
    return registry;
}
}  // namespace

Button::Button() : id_(Registry().Add(this)) {}
Button::~Button() { Registry().Remove(id_); }

Button* Button::Find(uint64_t id) { return id ? Registry().Find(id) : nullptr; }

void Button::Awake() { UiSystem::Install(); }

Graphic* Button::targetGraphic() const {
    // Looked up by id on each call, so a destroyed target gives null, without falling back to the
    // object's own graphic.
    if (targetGraphic_) return Graphic::Find(targetGraphic_);
    return gameObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    targetGraphic_ = graphic ? graphic->uiId() : 0;
    Refresh();
}

void Button::SetInteractable(bool on) {
    interactable_ = on;
    // Refresh returns early on an inactive button, so the tint is set here first.
    ApplyTint(on ? normalColor_ : disabledColor_);
    Refresh();
}

bool Button::IsPressed() const { return EventSystem::PressedButton() == this; }

void Button::Click() {
    if (!interactable_ || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

void Button::Refresh() {
    if (!isActiveAndEnabled()) return;
    const bool pressed = interactable_ && IsPressed();
    ApplyTint(!interactable_ ? disabledColor_ : pressed ? pressedColor_ : normalColor_);
    ShowPressed(pressed);
}

void Button::OnEnable() { Refresh(); }

// The builder may give the button its graphic after the button itself.
void Button::Start() { Refresh(); }

void Button::OnDisable() {
    // Set directly, since Refresh needs an active button and would still show a held press.
    ApplyTint(interactable_ ? normalColor_ : disabledColor_);
    ShowPressed(false);
}

void Button::ShowPressed(bool pressed) {
    // Pressing twice must not save the pressed sprite as the released one. A release skips the
    // sprite check, so the saved face returns even if pressedSprite_ was cleared meanwhile.
    if (pressed == showingPressed_ || (pressed && !pressedSprite_)) return;
    auto* image = dynamic_cast<Image*>(targetGraphic());
    if (!image) return;
    if (pressed) {
        releasedSprite_ = image->sprite();
        image->SetSprite(pressedSprite_);
    } else {
        image->SetSprite(std::move(releasedSprite_));
        releasedSprite_.reset();
    }
    showingPressed_ = pressed;
}

void Button::ApplyTint(glm::vec4 tint) {
    if (Graphic* g = targetGraphic()) g->SetTint(tint);
}

}  // namespace Engine
