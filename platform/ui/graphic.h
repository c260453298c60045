#pragma once
// What Image and Text share: a colour, whether it catches the pointer, and a tint that belongs to
// whoever shows the element's state (a button dims its graphic when it can't be pressed). The tint
// is kept apart from the colour so a colour tween and a button's state never overwrite each other;
// the element is drawn in color() * tint().
#include <cstdint>
#include <glm/vec4.hpp>

#include "platform/component.h"

namespace Engine {

class RectTransform;

class Graphic : public Component {
public:
    ~Graphic() override;

    glm::vec4 color() const { return color_; }
    void SetColor(glm::vec4 c);
    // Only the alpha, as a fade would.
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    glm::vec4 tint() const { return tint_; }
    void SetTint(glm::vec4 t) {
        if (t == tint_) return;
        tint_ = t;
        NoteUiChange();
    }
    glm::vec4 drawColor() const { return color_ * tint_; }

    RectTransform* rectTransform() const;

    uint64_t uiId() const { return id_; }
    // The graphic with that id, if it still exists.
    static Graphic* Find(uint64_t id);

protected:
    explicit Graphic(UiRole role);
    void Awake() override;
    virtual void OnColorChanged() {}

private:
    glm::vec4 color_{1.0f};
    glm::vec4 tint_{1.0f};
    bool raycastTarget_ = true;
    uint64_t id_;
};

}  // namespace Engine
