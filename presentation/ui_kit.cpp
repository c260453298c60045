/*
 * Builds the screens' elements out of game objects, each helper adding its components and
 * returning a reference to what the caller goes on with. Node and Stretch are the two ways an
 * element is placed, at a point of its parent or across it, and the images, labels, lists and
 * panels are built on them. Sprites are loaded through UiSprite, whose null result leads to a
 * plain coloured rectangle. Captions, icons and ornaments take no taps, so a tap on them reaches
 * the button or panel they lie on.
 */
#include "presentation/ui_kit.h"

#include "platform/debug.h"
#include "platform/resource_store.h"
#include "platform/ui/animator.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/safe_area.h"
#include "platform/ui/scroll_rect.h"

namespace Vialora::Ui {

Engine::Canvas& MakeCanvas(const std::string& name, int order, Transform* parent) {
    GameObject& go = GameObject::Create(name, parent);
    go.AddComponent<Engine::RectTransform>();
    auto& canvas = go.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetScreenMatchMode(Engine::ScreenMatchMode::Expand);
    canvas.SetSortingOrder(order);
    // SafeRoot looks this child up by its name, so the two strings must stay the same.
    GameObject& safe = Stretch("SafeArea", go.transform());
    safe.AddComponent<Engine::SafeArea>();
    return canvas;
}

Transform& SafeRoot(Engine::Canvas& canvas) {
    Transform* safe = canvas.transform().Find("SafeArea");
    // A canvas without the safe-area child serves as its own root, so callers get a usable parent
    // either way.
    return safe ? *safe : canvas.transform();
}

GameObject& Node(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<Engine::RectTransform>();
    // With both anchors on one point the parent's size plays no part, and the size delta is the
    // element's own size.
    rt.SetAnchors(anchor, anchor);
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return go;
}

GameObject& Stretch(const std::string& name, Transform& parent, float grow) {
    GameObject& go = GameObject::Create(name, &parent);
    auto& rt = go.AddComponent<Engine::RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // The anchors span the parent, so the size delta is what is added to the parent's size: a grow
    // of 10 makes the element 20 wider and 20 taller, which is 10 past each edge.
    rt.SetSizeDelta(glm::vec2(2.0f * grow));
    return go;
}

GameObject& PanelRoot(const std::string& name, Transform& parent, bool modal, glm::vec4 dim) {
    GameObject& go = Stretch(name, parent);
    go.SetActive(false);
    // A panel that is not modal gets no blocker, so dim has no effect on it and taps beside its
    // content reach what lies behind.
    if (modal) {
        GameObject& blocker = Engine::AddTapBlocker(go);
        if (auto* image = blocker.GetComponent<Engine::Image>()) image->SetColor(dim);
    }
    return go;
}

Engine::Animator& PopAnimation(GameObject& content) {
    auto& a = content.AddComponent<Engine::Animator>();
    a.SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
    // The overshoot peaks at 72% of the time: with kPopShow at 0.25 s the content reaches 1.05 at
    // 0.18 s and settles to 1 in the remaining 0.07 s.
    a.AddState("Show", kPopShow, false,
               {{.time = 0.0f, .scale = glm::vec3(0.7f), .ease = Engine::Ease::OutQuad},
                {.time = kPopShow * 0.72f, .scale = glm::vec3(1.05f), .ease = Engine::Ease::InOutQuad},
                {.time = kPopShow, .scale = glm::vec3(1.0f)}});
    a.AddState("Hide", kPopHide, false,
               {{.time = 0.0f, .scale = glm::vec3(1.0f), .ease = Engine::Ease::InQuad},
                {.time = kPopHide, .scale = glm::vec3(0.7f)}});
    return a;
}

void AddShowHideAnimation(Engine::ShowHidable& panel, GameObject& content) {
    // The content pops; the dimmer behind it stays put, so the board is covered the whole time.
    panel.anim = &PopAnimation(content);
}

// One object is the well's picture, the mask and the scroll view together; the content is its
// child, so items scrolled outside the well are cut off.
Engine::RectTransform& ScrollList(Transform& parent, glm::vec2 position, glm::vec2 size) {
    GameObject& viewport = Node("Viewport", parent, position, size);
    auto& well = viewport.AddComponent<Engine::Image>();
    well.SetSprite(UiSprite(Sprites::kWell));
    well.SetType(Engine::ImageType::Sliced);
    well.SetBorder(Sprites::kWellBorder);
    // Without the art, a faint dark rectangle still shows where the list is.
    well.SetColor(well.sprite() ? Colors::kText : glm::vec4{0.0f, 0.0f, 0.0f, 0.15f});
    viewport.AddComponent<Engine::RectMask2D>();
    GameObject& content = Node("Content", viewport.transform(), {0.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 1.0f});
    auto& contentRect = *content.GetComponent<Engine::RectTransform>();
    // Replaces the point anchor Node gave it: the content is now as wide as the viewport and hangs
    // from its top edge. Its height is zero until the caller sets it, and with the pivot at the
    // top a growing list extends downwards only.
    contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    contentRect.SetPivot({0.5f, 1.0f});
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(viewport.GetComponent<Engine::RectTransform>());
    scroll.SetHorizontal(false);
    return contentRect;
}

Engine::SpritePtr UiSprite(const std::string& path) {
    Engine::SpritePtr sprite = Engine::ResourceStore::Instance().LoadSprite(path);
    if (!sprite) Engine::Debug::LogError("ui: no sprite \"" + path + "\", drawn as a plain rectangle");
    return sprite;
}

Engine::Image& MakeImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite, glm::vec2 anchor) {
    GameObject& go = Node(name, parent, position, size, anchor);
    auto& image = go.AddComponent<Engine::Image>();
    // An empty path asks for a plain rectangle, so nothing is loaded and no error is logged.
    if (!sprite.empty()) {
        image.SetSprite(UiSprite(sprite));
        image.SetPreserveAspect(true);
    }
    image.SetColor(color);
    return image;
}

bool SetSliced(Engine::Image& image, const std::string& sprite, glm::vec4 border, float borderScale) {
    Engine::SpritePtr art = UiSprite(sprite);
    // The art is loaded before the image is touched, so on failure the image keeps its type,
    // border and sprite as they were.
    if (!art) return false;
    image.SetSprite(std::move(art));
    image.SetType(Engine::ImageType::Sliced);
    image.SetBorder(border);
    image.SetBorderScale(borderScale);
    return true;
}

void Outline(GameObject& parent, glm::vec4 color, float width) {
    // Top, bottom, left and right. Each edge stretches along its side, and its pivot lies on that
    // side, so the width grows inwards: the top one has its pivot at y = 1 and reaches from the
    // rim down by width.
    const struct {
        glm::vec2 min, max, pivot, size;
    } edges[] = {{{0, 1}, {1, 1}, {0.5f, 1}, {0, width}},
                 {{0, 0}, {1, 0}, {0.5f, 0}, {0, width}},
                 {{0, 0}, {0, 1}, {0, 0.5f}, {width, 0}},
                 {{1, 0}, {1, 1}, {1, 0.5f}, {width, 0}}};
    int i = 0;
    for (const auto& e : edges) {
        GameObject& go = GameObject::Create("Edge" + std::to_string(i++), &parent.transform());
        auto& rt = go.AddComponent<Engine::RectTransform>();
        rt.SetAnchors(e.min, e.max);
        rt.SetPivot(e.pivot);
        rt.SetSizeDelta(e.size);
        auto& image = go.AddComponent<Engine::Image>();
        image.SetColor(color);
        image.SetRaycastTarget(false);
    }
}

Engine::Image& SlicedImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                           glm::vec4 color, const std::string& sprite, glm::vec4 border, float borderScale,
                           glm::vec2 anchor) {
    Engine::Image& image = MakeImage(name, parent, position, size, color, sprite, anchor);
    // MakeImage keeps a sprite's proportions, but a 9-slice has to fill the whole size, with its
    // border keeping the corners in shape. The type is set to sliced even when the sprite is
    // missing; a caller that wants another look then checks sprite(), as Frame does.
    image.SetPreserveAspect(false);
    image.SetType(Engine::ImageType::Sliced);
    image.SetBorder(border);
    image.SetBorderScale(borderScale);
    return image;
}

Engine::Image& Icon(const std::string& name, Transform& parent, const std::string& sprite, glm::vec2 position,
                    glm::vec2 size, glm::vec4 color) {
    Engine::Image& icon = MakeImage(name, parent, position, size, color, sprite);
    icon.SetRaycastTarget(false);
    return icon;
}

Engine::Image& Badge(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size, glm::vec4 color) {
    Engine::Image& badge = MakeImage(name, parent, position, size, color, Sprites::kBadge);
    badge.SetRaycastTarget(false);
    return badge;
}

// The caption is measured once, here, so its text and font size must be set before the icon is
// added. An iconSize of zero or less picks 62% of the button's height, and a button with no
// caption, or an empty one, gets its icon in the middle.
Engine::Image& AddButtonIcon(Engine::Button& button, const std::string& sprite, float iconSize) {
    auto* rect = button.gameObject().GetComponent<Engine::RectTransform>();
    const glm::vec2 size = rect ? rect->sizeDelta() : glm::vec2(200.0f, 100.0f);
    const float side = iconSize > 0.0f ? iconSize : size.y * 0.62f;
    Engine::Text* caption = button.gameObject().GetComponentInChildren<Engine::Text>();
    const bool alone = !caption || caption->text().empty();
    // The icon's left side stands 18 in from the button's left edge. On a 360 × 130 button the
    // side is 80.6, so the middle lies at -180 + 40.3 + 18 = -121.7.
    const float x = alone ? 0.0f : -size.x / 2.0f + side / 2.0f + 18.0f;
    // A caption that leaves room for the icon at its left stays centred (a rough width: the text
    // face averages under 0.6 em a letter); a longer one moves over.
    const float captionWidth =
        alone ? 0.0f : 0.58f * static_cast<float>(caption->fontSize()) * static_cast<float>(caption->text().size());
    // True when the centred caption's left end stays more than 16 clear of the icon. On that 360 ×
    // 130 button the limit is -65.4: at font size 40, five letters are taken as 116 wide and start
    // at -58, so they stay; eight are 185.6 wide, start at -92.8 and move over.
    const bool wide = -captionWidth / 2.0f > x + side / 2.0f + 16.0f;
    Engine::Image& icon = Icon("icon", button.transform(), sprite, {x, 4.0f}, {side, side});
    if (!alone && !wide) {
        // The caption takes the room right of the icon, a size smaller so long words still fit.
        auto* r = caption->gameObject().GetComponent<Engine::RectTransform>();
        // The room runs from 6 past the icon to 28 short of the right edge. On the same button
        // that is -75.4 to 152, so the caption is centred at 38.3 in a box 227.4 wide.
        const float left = x + side / 2.0f + 6.0f, right = size.x / 2.0f - 28.0f;
        r->SetAnchoredPosition({(left + right) / 2.0f, 4.0f});
        r->SetSizeDelta({right - left, size.y - 10.0f});
        // Only ever made smaller: a caption already at or below this size keeps its own.
        if (caption->fontSize() > Style::Font::kSmallButton) caption->SetFontSize(Style::Font::kSmallButton);
    }
    return icon;
}

Engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                    glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    GameObject& go = Node(name, parent, position, size, anchor);
    auto& label = go.AddComponent<Engine::Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetColor(Colors::kText);
    label.SetRaycastTarget(false);
    return label;
}

Engine::Text& FillLabel(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                        glm::vec4 color) {
    GameObject& go = Stretch(name, parent);
    auto& label = go.AddComponent<Engine::Text>(text);
    label.SetFontSize(fontSize);
    label.SetColor(color);
    label.SetAlignment(Engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

// Returns the panel image's object, not the panel. The strip and the title are its children, so
// when ModalPanel animates the returned frame they pop along with it.
GameObject& Frame(GameObject& panel, glm::vec2 position, glm::vec2 size, const std::string& title,
                  const Style::PanelLook& look) {
    // The panel image reaches past the frame by its shadow, so the frame itself is `size` big.
    const float shadow = Sprites::kPanelShadow;
    Engine::Image& edge = SlicedImage("Frame", panel.transform(), position, size + glm::vec2(2.0f * shadow),
                                      Colors::kText, Sprites::kPanel, Sprites::kPanelBorder);
    // SlicedImage has already made the image sliced and tinted it for the art, so both are undone
    // here. The edge colour then covers the whole image, shadow margin included, and the fill on
    // top leaves a rim of it, 8 wide plus that margin, on each side.
    if (!edge.sprite()) {
        edge.SetType(Engine::ImageType::Simple);
        edge.SetColor(look.edge);
        MakeImage("FrameFill", edge.transform(), {0.0f, 0.0f}, size - glm::vec2(16.0f), look.fill)
            .SetRaycastTarget(false);
    }
    if (look.strip.a > 0.0f) {
        // A thin accent under the top rim, half the frame wide.
        Engine::Image& strip = SlicedImage("Strip", edge.transform(), {0.0f, -22.0f - shadow}, {size.x * 0.5f, 18.0f},
                                           look.strip, Sprites::kBarFill, Sprites::kBarBorder, 0.5f, {0.5f, 1.0f});
        strip.gameObject().GetComponent<Engine::RectTransform>()->SetPivot({0.5f, 1.0f});
        strip.SetRaycastTarget(false);
    }
    if (!title.empty()) {
        // The title sits on a ribbon across the top rim.
        Engine::Image& strip =
            SlicedImage("TitleStrip", edge.transform(), {0.0f, size.y / 2.0f - 30.0f}, {size.x * 0.62f, 130.0f},
                        Colors::kButtonBlue, Sprites::kButton, Sprites::kButtonBorder, Sprites::kButtonScale);
        strip.SetRaycastTarget(false);
        Label("txtTitle", strip.transform(), title, Style::Font::kTitle, {0.0f, 4.0f}, {size.x * 0.62f - 40.0f, 100.0f})
            .SetFace(Engine::FontFace::Display);
    }
    return edge.gameObject();
}

Engine::Button& MakeButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color, glm::vec2 anchor) {
    // The sides must be exactly equal: 120 × 120 is round, while 120 × 110 and 130 × 130 get the
    // sliced face.
    const bool round = size.x == size.y && size.x <= 120.0f;
    Engine::Image& image = round ? MakeImage(name, parent, position, size, color, Sprites::kRoundButton, anchor)
                                 : SlicedImage(name, parent, position, size, color, Sprites::kButton,
                                               Sprites::kButtonBorder, Sprites::kButtonScale, anchor);
    auto& button = image.gameObject().AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    button.SetPressedColor(Colors::kPressed);
    // When the normal face is missing, the pressed one is not asked for either, and a press shows
    // by its colour alone.
    if (image.sprite())
        button.SetPressedSprite(UiSprite(round ? Sprites::kRoundButtonPressed : Sprites::kButtonPressed));
    // The face stands a little above its lip, and the caption with it, clear of the rim on both
    // sides (the renderer sets a caption smaller where it would not fit).
    if (!caption.empty())
        Label("Text", image.transform(), caption, Style::Font::kButton, {0.0f, 4.0f}, size - glm::vec2(56.0f, 16.0f));
    return button;
}

}  // namespace Vialora::Ui
