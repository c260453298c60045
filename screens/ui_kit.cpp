/*
 * Builds the pieces that screens are laid out from, each as a child object with a RectTransform.
 * Node and Stretch do the placing; images, labels, buttons, frames and scroll lists are composed
 * on top of them. For a modal panel the order is root, panel component, frame, then animation,
 * because the animation needs both the panel and the frame it scales. The functions return
 * references to what they add, so callers can go on adjusting it.
 */
#include "screens/ui_kit.h"

#include "platform/resource_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/scroll_rect.h"

namespace Vialora::Ui {

Engine::Canvas& MakeCanvas(const std::string& name, int order, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<Engine::RectTransform>();
    auto& canvas = go.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetSortingOrder(order);
    return canvas;
}

// Both anchors share one point, so the size delta is the element's real size, whatever the parent
// measures. With the pivot in the middle, `position` places the element's centre, not a corner.
GameObject& Node(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<Engine::RectTransform>();
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return go;
}

GameObject& Stretch(const std::string& name, Transform& parent) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<Engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the rectangle equal to the parent's
    // and keep it so when the parent is resized.
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    return go;
}

GameObject& PanelRoot(const std::string& name, Transform& parent, bool modal) {
    GameObject& go = Stretch(name, parent);
    go.SetActive(false);
    if (modal) {
        // The blocker is added before any content, so what the caller adds to the panel later
        // comes after it among the children.
        GameObject& blocker = Engine::AddTapBlocker(go);
        if (auto* image = blocker.GetComponent<Engine::Image>()) image->SetColor(Colors::kDim);
    }
    return go;
}

void AddShowHideAnimation(Engine::ShowHidable& panel, GameObject& content) {
    // The content pops; the dimmer behind it stays put, so the board is covered the whole time.
    auto& anim = content.AddComponent<Engine::Animator>();
    // Unscaled time keeps the pop running while the game's time scale is zero, as in a pause.
    anim.SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    // OutBack overshoots: the scale climbs from 0.7 to a little above 1 before it settles at 1.
    // The last key's time matches the state's length, here and in "Hide", so a change to one needs
    // the other.
    anim.AddState("Show", 0.25f, false,
                  {{.time = 0.0f, .scale = glm::vec3(0.7f), .ease = Engine::Ease::OutBack},
                   {.time = 0.25f, .scale = glm::vec3(1.0f)}});
    anim.AddState("Hide", 0.2f, false,
                  {{.time = 0.0f, .scale = glm::vec3(1.0f), .ease = Engine::Ease::InQuad},
                   {.time = 0.2f, .scale = glm::vec3(0.6f)}});
    // The panel keeps a plain pointer to an animator that lives on `content`, so `content` must
    // last as long as the panel uses it.
    panel.anim = &anim;
}

Engine::RectTransform& ScrollList(Transform& parent, glm::vec2 position, glm::vec2 size) {
    GameObject& viewport = Node("Viewport", parent, position, size);
    viewport.AddComponent<Engine::Image>().SetColor({0.0f, 0.0f, 0.0f, 0.15f});
    viewport.AddComponent<Engine::RectMask2D>();
    // Node gives a fixed, centred element; the anchors and pivot set next turn it into a strip
    // along the viewport's top edge, as wide as the viewport and of zero height.
    GameObject& content = Node("Content", viewport.transform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto& contentRect = *content.GetComponent<Engine::RectTransform>();
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // With the pivot on the top edge, added height grows downwards and the first item stays in
    // place. The caller must set that height: 1200 in a viewport of 800 leaves 400 to scroll.
    contentRect.SetPivot({0.5f, 1.0f});
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(viewport.GetComponent<Engine::RectTransform>());
    scroll.SetHorizontal(false);
    return contentRect;
}

Engine::Image& MakeImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite, glm::vec2 anchor) {
    GameObject& go = Node(name, parent, position, size, anchor);
    auto& image = go.AddComponent<Engine::Image>();
    // Without a sprite name the image stays a plain rectangle in `color`, and no aspect ratio is
    // kept.
    if (!sprite.empty()) {
        image.SetSprite(Engine::ResourceStore::Instance().LoadSprite(sprite));
        image.SetPreserveAspect(true);
    }
    image.SetColor(color);
    return image;
}

Engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                    glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    GameObject& go = Node(name, parent, position, size, anchor);
    auto& label = go.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetColor(Colors::kText);
    // Text takes no taps, so a press on a caption reaches the button beneath it.
    label.SetRaycastTarget(false);
    return label;
}

GameObject& Frame(GameObject& panel, glm::vec2 position, glm::vec2 size, const std::string& title) {
    // The edge is 16 larger in all, which leaves a border of 8 on each side: a fill of 820 gets an
    // edge of 836. The edge is also the object returned, so children placed in it move and scale
    // with the whole frame.
    Engine::Image& edge = MakeImage("Frame", panel.transform(), position, size + glm::vec2(16.0f), Colors::kFrameEdge);
    MakeImage("FrameFill", edge.transform(), {0.0f, 0.0f}, size, Colors::kFrame).SetRaycastTarget(false);
    if (!title.empty()) {
        // The strip's centre lies 70 below the top of the fill: for a height of 820 that is y =
        // 340, and the 110 tall strip spans 285 to 395, 15 short of the fill's top at 410.
        Engine::Image& strip = MakeImage("TitleStrip", edge.transform(), {0.0f, size.y / 2.0f - 70.0f},
                                         {size.x - 60.0f, 110.0f}, Colors::kButtonBlue);
        strip.SetRaycastTarget(false);
        Label("txtTitle", strip.transform(), title, 60, {0.0f, 0.0f}, {size.x - 80.0f, 100.0f});
    }
    return edge.gameObject();
}

Engine::Button& MakeButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color, glm::vec2 anchor) {
    Engine::Image& image = MakeImage(name, parent, position, size, color, "", anchor);
    auto& button = image.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    button.SetPressedColor({0.8f, 0.8f, 0.8f, 1.0f});
    // The caption box is inset by 10 at the sides and 5 above and below, so a 480 by 130 button
    // gives its text 460 by 120.
    if (!caption.empty()) Label("Text", image.transform(), caption, 52, {0.0f, 0.0f}, size - glm::vec2(20.0f, 10.0f));
    return button;
}

}  // namespace Vialora::Ui
