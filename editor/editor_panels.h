#pragma once
// The editor's three small panels and its palette buttons. They hold what the designer sees and
// types and raise events when pressed; whoever draws them (Dear ImGui in vialora-editor, nothing
// in the scripted driver) reads their fields and calls the Click* methods.
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"

namespace LevelEditor {

// A whole number as the designer types it: optional spaces and sign around digits, nothing else,
// and within the range of an int.
std::optional<int> ParseWholeNumber(std::string_view text);

// A component whose object's active flag is the panel's visibility.
class EditorPanel : public Engine::Component {
public:
    bool IsActive() const;
};

// Asks for a level number.
class PopupInfor : public EditorPanel {
public:
    enum class Type : int { loadLevel = 0, saveLevel = 1 };

    std::string txtTitle;
    std::string inputField;
    Type type = Type::loadLevel;
    int levelSelected = -1;
    Engine::Event<Type, int> OnClick;

    void SetActive(bool isActive, Type type, const std::string& title);
    // Every change of the field's text.
    void SetInputText(const std::string& text);
    void ClickOK();
    void ClickCancel();
};

// A yes/no question; it does not hide itself.
class PopupWarning : public EditorPanel {
public:
    enum class TypePopup : int { warningLoadLevel = 0, warningSaveLevel = 1 };
    enum class ButtonType : int { okButton = 0, cancelButton = 1 };

    std::string content;
    TypePopup typePopup = TypePopup::warningLoadLevel;
    Engine::Event<TypePopup, ButtonType> OnClick;

    void SetActive(bool isActive, TypePopup typePopup, const std::string& content);
    void ClickOK();
    void ClickCancel();
};

// A message with one button.
class PopupNotification : public EditorPanel {
public:
    std::string content;

    void SetActive(bool isActive, const std::string& content);
    void ClickOK();
};

// One palette button; its place in the manager's palette is its colour id.
class ButtonPickColorEditor : public Engine::Component {
public:
    enum class Type : int { pickColor = 0, clearColor = 1 };

    int id = -1;
    glm::vec4 color{1.0f};
    Type type = Type::pickColor;
    Engine::Event<Type, int, glm::vec4> OnClick;

    // Until this is called a click does nothing: inactive buttons are never wired.
    void SetAction(int id);
    bool IsWired() const { return wired_; }
    void Click();

private:
    bool wired_ = false;
};

}  // namespace LevelEditor
