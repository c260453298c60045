/*
 * Builds the services panels' look from raw UI objects: a dimmed root, a card, labels and wide
 * buttons. PanelRoot comes first, Card goes into it, and labels and buttons are then placed from
 * their parent's centre. Art is optional throughout: each piece gets a flat colour first, and a
 * sprite is laid on only when StyleSprite finds one.
 */
#include "services/panel_style.h"

#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/resource_store.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/ui.h"
#include "presentation/ui_kit.h"

namespace Vialora::PanelStyle {

using namespace Engine;

namespace {
// Both anchors sit at the parent's centre, so the size delta is the true size and `position` is
// the offset between the two centres.
RectTransform& CentredRect(GameObject& go, glm::vec2 position, glm::vec2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}

// Returns null for missing art after logging it. Card and WideButton test the result before
// slicing, which is what keeps their flat colours as the fallback.
SpritePtr StyleSprite(const char* path) {
    SpritePtr sprite = ResourceStore::Instance().LoadSprite(path);
    if (!sprite) Debug::LogError(std::string("ui: no sprite \"") + path + "\", drawn as a plain rectangle");
    return sprite;
}

// Nine-slice drawing: the corners within `border` are not stretched with the rectangle, so one
// sprite serves many sizes. `scale` changes how thick that border is drawn.
void Sliced(Image& image, SpritePtr sprite, glm::vec4 border, float scale) {
    image.SetSprite(std::move(sprite));
    image.SetType(ImageType::Sliced);
    image.SetBorder(border);
    image.SetBorderScale(scale);
}
}  // namespace

GameObject& PanelRoot(const std::string& name, Transform* parent) {
    GameObject& panel = GameObject::Create(name, parent);
    // Hidden before anything is added, so a half-built panel is never on show.
    panel.SetActive(false);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    GameObject& blocker = AddTapBlocker(panel);
    blocker.GetComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.62f});
    return panel;
}

// The card's own image takes the taps, while the frame art and the header are drawn by children
// that ignore them. The returned animator sits on the card, so those children scale with it and
// the dimmed root stays still.
Animator& Card(GameObject& panel, glm::vec2 size) {
    GameObject& card = GameObject::Create("Card", &panel.transform());
    CentredRect(card, {0.0f, 0.0f}, size);
    auto& cardImage = card.AddComponent<Image>();
    cardImage.SetColor(kCardColor);
    if (SpritePtr art = StyleSprite(Style::Sprites::kPanel)) {
        // The frame art reaches past the card by its shadow; the card itself stays the tap target.
        cardImage.SetColor({0.0f, 0.0f, 0.0f, 0.0f});
        GameObject& frame = GameObject::Create("Frame", &card.transform());
        // The shadow width counts once per side: with a shadow of 20, a card 880 wide would get a
        // frame of 920, and the drawn edge still falls on the card's edge.
        CentredRect(frame, {0.0f, 0.0f}, size + glm::vec2(2.0f * Style::Sprites::kPanelShadow));
        auto& image = frame.AddComponent<Image>();
        Sliced(image, std::move(art), Style::Sprites::kPanelBorder, 1.0f);
        image.SetRaycastTarget(false);
    }

    GameObject& header = GameObject::Create("Header", &card.transform());
    auto& hrt = header.AddComponent<RectTransform>();
    hrt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    hrt.SetPivot({0.5f, 1.0f});
    hrt.SetAnchoredPosition({0.0f, 0.0f});
    hrt.SetSizeDelta({size.x * 0.5f, 18.0f});
    // These last anchors and position are the ones that hold: a bar 18 high and half the card's
    // width, centred, its top 22 below the card's top edge.
    hrt.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    hrt.SetAnchoredPosition({0.0f, -22.0f});
    auto& headerImage = header.AddComponent<Image>();
    headerImage.SetColor(kHeaderColor);
    headerImage.SetRaycastTarget(false);
    if (SpritePtr art = StyleSprite(Style::Sprites::kBarFill))
        Sliced(headerImage, std::move(art), Style::Sprites::kBarBorder, 0.5f);

    // Panels open while the game's time may stand still (a pause): the kit's pop runs on real time.
    return Ui::PopAnimation(card);
}

// No text colour is set here, so a caller that wants a particular one sets it on the returned
// label. Taps pass through to whatever lies beneath.
Text& Label(const std::string& name, Transform& parent, const std::string& text, int fontSize, glm::vec2 position,
            glm::vec2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    CentredRect(go, position, size);
    auto& label = go.AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(fontSize);
    label.SetAlignment(TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

Button& WideButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec4 color,
                   glm::vec2 position, glm::vec2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    CentredRect(go, position, size);
    auto& image = go.AddComponent<Image>();
    image.SetColor(color);
    if (SpritePtr art = StyleSprite(Style::Sprites::kButton))
        Sliced(image, std::move(art), Style::Sprites::kButtonBorder, Style::Sprites::kButtonScale);
    auto& button = go.AddComponent<Button>();
    button.SetPressedColor(Style::Colors::kPressed);
    // The pressed sprite is looked up only when the normal one was found; a flat button shows a
    // press by its colour alone, and no second missing-sprite error is logged.
    if (image.sprite()) button.SetPressedSprite(StyleSprite(Style::Sprites::kButtonPressed));
    Label("Caption", go.transform(), caption, Style::Font::kButton, {0.0f, 4.0f}, size);
    return button;
}

}  // namespace Vialora::PanelStyle
