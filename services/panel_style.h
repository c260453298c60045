#pragma once
// The look the services panels share with the rest of the game's pop-ups, for a portrait
// 1080 x 1920 canvas: the scene behind dimmed, a rounded-looking card in the middle that pops in
// and shrinks away on unscaled time, a title, a message and wide buttons. The colours and the art
// are the game's one style (presentation/ui_style.h); without the art the card is a flat colour.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "presentation/ui_style.h"

namespace Engine {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Vialora::PanelStyle {

using Style::Services::kCardColor;
using Style::Services::kHeaderColor;
using Style::Services::kLinkColor;
using Style::Services::kPrimaryColor;
using Style::Services::kSecondaryColor;

// A full-canvas panel root, hidden, with the dimmed tap blocker as its first child.
Engine::GameObject& PanelRoot(const std::string& name, Engine::Transform* parent);
// The centred card of `size` with its "Show" and "Hide" animations; returns the card's animator.
Engine::Animator& Card(Engine::GameObject& panel, glm::vec2 size);
Engine::Text& Label(const std::string& name, Engine::Transform& parent, const std::string& text, int fontSize,
                    glm::vec2 position, glm::vec2 size);
// A button of `size` centred at `position` (from the card's centre) with its caption.
Engine::Button& WideButton(const std::string& name, Engine::Transform& parent, const std::string& caption,
                           glm::vec4 color, glm::vec2 position, glm::vec2 size);

}  // namespace Vialora::PanelStyle
