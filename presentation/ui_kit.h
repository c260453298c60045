#pragma once
// The look of the game's screens in one place: every panel, button and label is built through
// these, so the whole game keeps one style (deep navy frames, warm buttons, white type) and a
// layout reads as the list of what is on it. The colours and the generated art come from
// presentation/ui_style.h; a sprite missing from the assets is logged and drawn as a plain
// rectangle in its colour, so a broken install still plays.
//
//   GameObject& panel = Ui::PanelRoot("PausePanel", canvas.transform(), /*modal*/ true);
//   Ui::Frame(panel, {0, 80}, {860, 1100});
//   Button& close = Ui::MakeButton("btnCloseButton", panel.transform(), "Close", {0, -420}, {360, 130});
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_object.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/show_hidable.h"
#include "platform/ui/text.h"
#include "presentation/ui_style.h"

namespace Vialora::Ui {

using Engine::GameObject;
using Engine::Transform;

namespace Colors = Style::Colors;
namespace Sprites = Style::Sprites;

// A screen-space canvas at the 1080 × 1920 reference, drawn in `order` (higher above), with a child
// spanning the screen's safe area (SafeRoot) where its HUD and panels go; what covers the whole
// screen (a fade, a backdrop) goes on the canvas itself.
Engine::Canvas& MakeCanvas(const std::string& name, int order, Transform* parent = nullptr);
Transform& SafeRoot(Engine::Canvas& canvas);
// A child element anchored at `anchor` of its parent, `position` from there, `size` big.
GameObject& Node(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                 glm::vec2 anchor = {0.5f, 0.5f});
// A child that fills its parent, grown by `grow` past each of its edges (negative: inset).
GameObject& Stretch(const std::string& name, Transform& parent, float grow = 0.0f);
// A full-screen panel object, inactive (panels start hidden); modal ones dim what is behind them
// with `dim` and block taps to it.
GameObject& PanelRoot(const std::string& name, Transform& parent, bool modal, glm::vec4 dim = Colors::kDim);
// The one pop every panel of the game opens and closes with, on unscaled time so it also moves
// while the game is paused: "Show" grows the content from 0.7 past its size and back in kPopShow,
// "Hide" shrinks it to 0.7 in kPopHide.
inline constexpr float kPopShow = 0.25f, kPopHide = 0.2f;
Engine::Animator& PopAnimation(GameObject& content);
// The pop as the panel's show and hide animation.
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
                         const std::string& title = "", const Style::PanelLook& look = Style::kPanel);
// A vertical scroll view of `size` at `position`; returns the content its items go under (anchored to
// the top, as tall as the caller makes it).
Engine::RectTransform& ScrollList(Transform& parent, glm::vec2 position, glm::vec2 size);
// A framed box with a title strip (empty title: none), in `look`'s colours where the art is missing
// and with its accent strip.
GameObject& Frame(GameObject& panel, glm::vec2 position, glm::vec2 size, const std::string& title = "",
                  const Style::PanelLook& look = Style::kPanel);
Engine::Image& MakeImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         glm::vec4 color, const std::string& sprite = "", glm::vec2 anchor = {0.5f, 0.5f});
Engine::Text& Label(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                    glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// A label that fills its parent (a caption over a whole face).
Engine::Text& FillLabel(const std::string& name, Transform& parent, const std::string& text, int fontSize,
                        glm::vec4 color = Colors::kText);
// The sprite at `path`, or null with an error logged (the caller then draws a plain rectangle).
Engine::SpritePtr UiSprite(const std::string& path);
// Dresses `image` in a 9-slice sprite; false (an error logged, the image left a plain rectangle in
// its colour) when the assets lack it.
bool SetSliced(Engine::Image& image, const std::string& sprite, glm::vec4 border, float borderScale = 1.0f);
// Four thin edges inside `parent`: a frame drawn over a picture without hiding it.
void Outline(GameObject& parent, glm::vec4 color, float width);
// A 9-slice image of one of the style's sprites (the panel, well, button or bar art).
Engine::Image& SlicedImage(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                           glm::vec4 color, const std::string& sprite, glm::vec4 border, float borderScale = 1.0f,
                           glm::vec2 anchor = {0.5f, 0.5f});
// An icon that takes no taps.
Engine::Image& Icon(const std::string& name, Transform& parent, const std::string& sprite, glm::vec2 position,
                    glm::vec2 size, glm::vec4 color = Colors::kText);
// A count badge (a tinted disc with a light ring) that takes no taps.
Engine::Image& Badge(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size, glm::vec4 color);
// Puts `sprite` at the left of a button and moves its caption over to make room.
Engine::Image& AddButtonIcon(Engine::Button& button, const std::string& sprite, float iconSize = 0.0f);
// Binds each button to a method of `owner` (a null button is skipped); the bindings end when the
// subscriptions in `clicks` die, so a panel keeps them as a member.
//   Ui::BindClicks(*this, clicks_, {{btnPlay, &MenuPanel::OnClickPlay}, {btnRate, &MenuPanel::OnClickRate}});
template <typename T>
void BindClicks(T& owner, std::vector<Engine::Subscription>& clicks,
                std::initializer_list<std::pair<Engine::Button*, void (T::*)()>> bindings) {
    // Not a structured binding: the browser build's compiler cannot capture one.
    for (const auto& binding : bindings)
        if (Engine::Button* button = binding.first)
            clicks.push_back(button->onClick.Subscribe([&owner, method = binding.second] { (owner.*method)(); }));
}
// A rounded button with a caption ("" for none; the caption is the child "Text"). Square buttons up
// to 120 across are round.
Engine::Button& MakeButton(const std::string& name, Transform& parent, const std::string& caption, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color = Colors::kButton, glm::vec2 anchor = {0.5f, 0.5f});

template <typename P>
ModalParts<P> ModalPanel(const std::string& name, Transform& parent, glm::vec2 position, glm::vec2 size,
                         const std::string& title, const Style::PanelLook& look) {
    GameObject& root = PanelRoot(name, parent, true, look.dim);
    P& panel = root.AddComponent<P>();
    GameObject& frame = Frame(root, position, size, title, look);
    AddShowHideAnimation(panel, frame);
    return {root, panel, frame};
}

}  // namespace Vialora::Ui
