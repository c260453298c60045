/*
 * Keeps the state behind the editor's panels and palette buttons and turns clicks into events.
 * SetActive stores a panel's content along with its visibility, and the popups that ask something
 * raise OnClick with the stored kind, so a listener can tell the questions apart. PopupInfor keeps
 * its typed text and number through SetActive.
 */
#include "editor/editor_panels.h"

#include <cctype>
#include <charconv>

#include "platform/game_object.h"

namespace LevelEditor {

std::optional<int> ParseWholeNumber(std::string_view text) {
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    // std::from_chars takes a minus but no plus, so the plus is removed here; "+-5" is refused, or
    // it would read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses leftovers: "12a" yields 12 but stops before the a.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool EditorPanel::IsActive() const { return gameObject().activeSelf(); }

void PopupInfor::SetActive(bool isActive, Type t, const std::string& title) {
    gameObject().SetActive(isActive);
    type = t;
    txtTitle = title;
}

void PopupInfor::SetInputText(const std::string& text) {
    inputField = text;
    levelSelected = ParseWholeNumber(text).value_or(-1);
}

// Sends levelSelected even when it is the -1 of unreadable text, and leaves the panel open.
void PopupInfor::ClickOK() { OnClick.Invoke(type, levelSelected); }

void PopupInfor::ClickCancel() { SetActive(false, Type::loadLevel, ""); }

void PopupWarning::SetActive(bool isActive, TypePopup t, const std::string& text) {
    gameObject().SetActive(isActive);
    typePopup = t;
    content = text;
}

void PopupWarning::ClickOK() { OnClick.Invoke(typePopup, ButtonType::okButton); }

void PopupWarning::ClickCancel() { OnClick.Invoke(typePopup, ButtonType::cancelButton); }

void PopupNotification::SetActive(bool isActive, const std::string& text) {
    gameObject().SetActive(isActive);
    content = text;
}

void PopupNotification::ClickOK() { SetActive(false, ""); }

void ButtonPickColorEditor::SetAction(int newId) {
    id = newId;
    wired_ = true;
}

void ButtonPickColorEditor::Click() {
    if (wired_) OnClick.Invoke(type, id, color);
}

}  // namespace LevelEditor
