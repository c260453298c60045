#pragma once
// A tappable control. onClick fires when the pointer is pressed and released over it (see
// EventSystem), or when Click() is called, in both cases only while it is interactable and active.
// A handler that throws is logged and the other handlers still run.
//
//   auto& b = go.AddComponent<Button>();
//   clickSub = b.onClick.Subscribe([this] { OnClickPlay(); });
//
// The target graphic (by default the Image or Text on the button's own object) is tinted to show
// the state: normalColor, pressedColor while held, disabledColor when not interactable. With a
// pressed sprite, an Image target also shows that sprite while held (a button face pushed down).
#include <cstdint>
#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"

namespace Engine {

class Graphic;

class Button : public Component {
public:
    Button();
    ~Button() override;

    Event<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // The graphic tinted by state; null means the one on this object.
    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    glm::vec4 normalColor() const { return normalColor_; }
    void SetNormalColor(glm::vec4 c) {
        normalColor_ = c;
        Refresh();
    }
    glm::vec4 pressedColor() const { return pressedColor_; }
    void SetPressedColor(glm::vec4 c) {
        pressedColor_ = c;
        Refresh();
    }
    glm::vec4 disabledColor() const { return disabledColor_; }
    void SetDisabledColor(glm::vec4 c) {
        disabledColor_ = c;
        Refresh();
    }

    const SpritePtr& pressedSprite() const { return pressedSprite_; }
    void SetPressedSprite(SpritePtr sprite) {
        pressedSprite_ = std::move(sprite);
        Refresh();
    }

    void Click();
    bool IsPressed() const;
    // Shows the state on the target graphic. The event system calls it when the press moves to or
    // from this button; a button has no Update of its own, so a screen of idle buttons costs nothing.
    void Refresh();

    uint64_t uiId() const { return id_; }
    static Button* Find(uint64_t id);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ApplyTint(glm::vec4 tint);
    void ShowPressed(bool pressed);

    bool interactable_ = true;
    uint64_t targetGraphic_ = 0;
    glm::vec4 normalColor_{1.0f};
    glm::vec4 pressedColor_{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 disabledColor_{0.784f, 0.784f, 0.784f, 0.5f};
    uint64_t id_;
    SpritePtr pressedSprite_, releasedSprite_;
    bool showingPressed_ = false;
};

}  // namespace Engine
