#include "services/panel_style.h"

#include "platform/game_object.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/ui.h"

namespace Vialora::PanelStyle {

using namespace Engine;

namespace {
RectTransform& CentredRect(GameObject& go, glm::vec2 position, glm::vec2 size) {
    auto& rt = go.AddComponent<RectTransform>();
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetAnchoredPosition(position);
    rt.SetSizeDelta(size);
    return rt;
}
}  // namespace

GameObject& PanelRoot(const std::string& name, Transform* parent) {
    GameObject& panel = GameObject::Create(name, parent);
    panel.SetActive(false);
    auto& rt = panel.AddComponent<RectTransform>();
    rt.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt.SetSizeDelta({0.0f, 0.0f});
    GameObject& blocker = AddTapBlocker(panel);
    blocker.GetComponent<Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.62f});
    return panel;
}

Animator& Card(GameObject& panel, glm::vec2 size) {
    GameObject& card = GameObject::Create("Card", &panel.transform());
    CentredRect(card, {0.0f, 0.0f}, size);
    card.AddComponent<Image>().SetColor(kCardColor);

    GameObject& header = GameObject::Create("Header", &card.transform());
    auto& hrt = header.AddComponent<RectTransform>();
    hrt.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    hrt.SetPivot({0.5f, 1.0f});
    hrt.SetAnchoredPosition({0.0f, 0.0f});
    hrt.SetSizeDelta({0.0f, 18.0f});
    header.AddComponent<Image>().SetColor(kHeaderColor);

    // Panels open while the game's time may stand still (a pause), so they animate on real time.
    auto& anim = card.AddComponent<Animator>();
    anim.SetUpdateMode(AnimatorUpdateMode::UnscaledTime);
    anim.AddState("Show", 0.3f, false,
                  {{.time = 0.0f, .scale = glm::vec3(0.7f), .ease = Ease::OutQuad},
                   {.time = 0.2f, .scale = glm::vec3(1.05f), .ease = Ease::InOutQuad},
                   {.time = 0.3f, .scale = glm::vec3(1.0f)}});
    anim.AddState(
        "Hide", 0.2f, false,
        {{.time = 0.0f, .scale = glm::vec3(1.0f), .ease = Ease::InQuad}, {.time = 0.2f, .scale = glm::vec3(0.7f)}});
    return anim;
}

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
    go.AddComponent<Image>().SetColor(color);
    auto& button = go.AddComponent<Button>();
    Label("Caption", go.transform(), caption, 52, {0.0f, 0.0f}, size);
    return button;
}

}  // namespace Vialora::PanelStyle
