#pragma once
// The look of the game's screens in one place: every panel, button and label is built through
// these, so the whole game keeps one style (deep navy frames, warm buttons, white type) and a
// layout reads as the list of what is on it.
//
//   GameObject& panel = Ui::PanelRoot("PausePanel", canvas.transform(), /*modal*/ true);
//   Ui::Frame(panel, {0, 80}, {860, 1100});
//   Button& close = Ui::MakeButton("btnCloseButton", panel.transform(), "Close", {0, -420}, {360, 130});
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/text.h"

namespace Vialora::Ui {

using Engine::GameObject;
using Engine::Transform;

namespace Colors {
inline constexpr glm::vec4 kFrame{0.09f, 0.13f, 0.27f, 0.96f};
inline constexpr glm::vec4 kFrameEdge{0.36f, 0.55f, 0.95f, 1.0f};
inline constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 kButton{0.98f, 0.62f, 0.16f, 1.0f};
inline constexpr glm::vec4 kButtonGreen{0.22f, 0.74f, 0.42f, 1.0f};
inline constexpr glm::vec4 kButtonBlue{0.22f, 0.52f, 0.95f, 1.0f};
inline constexpr glm::vec4 kButtonGrey{0.42f, 0.46f, 0.56f, 1.0f};
inline constexpr glm::vec4 kText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kBadge{0.90f, 0.20f, 0.26f, 1.0f};
}  // namespace Colors

// A screen-space canvas at the 1080 × 1920 reference, drawn in `order` (higher above).
Engine::Canvas& MakeCanvas(const std::string& name, int order, Transform* parent = nullptr);
// A child element anchored at `anchor` of its parent, `position` from there, `size` big.
GameObject& Node(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                 glm::vec2 anchor = {0.5f, 0.5f});
// A child that fills its parent.
GameObject& Stretch(const std::string& name, Transform& parent);
// A full-screen panel object, inactive (panels start hidden); modal ones dim and block what is
// behind them.
GameObject& PanelRoot(const std::string& name, Transform& parent, bool modal);
// The panel's "Show" (a 0.25 s pop) and "Hide" (0.2 s shrink) on unscaled time.
void AddShowHideAnimation(Engine::ShowHidable& panel, GameObject& content);
// The parts of a modal panel: its hidden root (dimmed, tap-blocking), the panel component, and the
// frame that pops in and out.
template <typename P>
struct ModalParts {
    GameObject& root;
    P& panel;
    GameObject& frame;
};
template <typename P>
ModalParts<P> ModalPanel(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         const std::string& title = "");
// A vertical scroll view of `size` at `position`; returns the content its items go under (anchored to
// the top, as tall as the caller makes it).
Engine::RectTransform& ScrollList(Transform& parent, glm::vec2 position, glm::vec2 size);
// A framed box with a title strip (empty title: none).
GameObject& Frame(GameObject& panel, glm::vec2 position, glm::vec2 size, const std::string& title = "");
Engine::Image& MakeImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite = "", glm::vec2 anchor = {0.5f, 0.5f});
Engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                    glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// A rounded button with a caption ("" for none; the caption is the child "Text").
Engine::Button& MakeButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color = Colors::kButton, glm::vec2 anchor = {0.5f, 0.5f});

template <typename P>
ModalParts<P> ModalPanel(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         const std::string& title) {
    GameObject& root = PanelRoot(name, parent, true);
    P& panel = root.AddComponent<P>();
    GameObject& frame = Frame(root, position, size, title);
    AddShowHideAnimation(panel, frame);
    return {root, panel, frame};
}

}  // namespace Vialora::Ui
