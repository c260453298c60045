#pragma once
// The look the services panels share with the rest of the game's pop-ups, for a portrait
// 1080 x 1920 canvas: the scene behind dimmed, a rounded-looking card in the middle that pops in
// and shrinks away on unscaled time, a title, a message and wide buttons.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace Engine {
class Animator;
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace Engine

namespace Vialora::PanelStyle {

inline constexpr glm::vec4 kCardColor{0.15f, 0.18f, 0.33f, 1.0f};
inline constexpr glm::vec4 kHeaderColor{0.98f, 0.72f, 0.20f, 1.0f};
inline constexpr glm::vec4 kPrimaryColor{0.29f, 0.74f, 0.36f, 1.0f};
inline constexpr glm::vec4 kSecondaryColor{0.42f, 0.47f, 0.62f, 1.0f};
inline constexpr glm::vec4 kLinkColor{0.62f, 0.80f, 1.0f, 1.0f};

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
