#include "app/editor/editor_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "platform/game_object.h"

namespace Vialora::EditorApp {
namespace {

using LevelEditor::LevelEditorManager;

constexpr ImGuiWindowFlags kSidePanel =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoTitleBar;
constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                    ImGuiWindowFlags_AlwaysAutoResize;

ImVec4 Colour(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void EditorUi::Remember(const std::string& name) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    rects_[name] = {a.x, a.y, b.x, b.y};
}

const ControlRect* EditorUi::Find(const std::string& name) const {
    auto it = rects_.find(name);
    return it == rects_.end() ? nullptr : &it->second;
}

void EditorUi::Draw(LevelEditorManager& m, float boardLeft, float boardRight) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    rects_.clear();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({boardLeft, display.y});
    if (ImGui::Begin("Commands", nullptr, kSidePanel)) DrawCommands(m, boardLeft);
    ImGui::End();
    ImGui::SetNextWindowPos({boardRight, 0});
    ImGui::SetNextWindowSize({display.x - boardRight, display.y});
    if (ImGui::Begin("Palette", nullptr, kSidePanel)) DrawPalette(m, boardRight, display.x - boardRight);
    ImGui::End();
    DrawPanels(m, (boardLeft + boardRight) * 0.5f);
}

void EditorUi::DrawCommands(LevelEditorManager& m, float width) {
    const float w = width - 2 * ImGui::GetStyle().WindowPadding.x;
    const ImVec2 full{w, 34};
    auto command = [&](const char* label, void (LevelEditorManager::*handler)()) {
        if (ImGui::Button(label, full)) (m.*handler)();
        Remember(label);
    };
    ImGui::TextDisabled("VIALORA  LEVEL EDITOR");
    ImGui::Separator();
    ImGui::Spacing();
    ImGui::Text("Bottles");
    command("Add bottle", &LevelEditorManager::OnClickAddTube);
    command("Remove bottle", &LevelEditorManager::OnClickRemoveTube);
    command("Reset", &LevelEditorManager::OnClickReset);
    ImGui::Spacing();
    ImGui::Text("Tool");
    const bool picking = m.gameState == LevelEditorManager::State::pickColor;
    const ImVec2 half{(w - ImGui::GetStyle().ItemSpacing.x) * 0.5f, 34};
    if (picking) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button("Pick colour", half)) m.OnClickPickColor();
    if (picking) ImGui::PopStyleColor();
    Remember("Pick colour");
    ImGui::SameLine();
    if (!picking) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button("Shuffle", half)) m.OnClickShuffleColor();
    if (!picking) ImGui::PopStyleColor();
    Remember("Shuffle");
    ImGui::Spacing();
    ImGui::Text("Bottle capacity (units)");
    // The field shows the capacity in use: the manager writes it when a level loads, when a typed
    // value is raised or refused, and when a change that waited for a transfer is made.
    if (!capacityActive_ && seenCapacity_ != m.numberWaterInTube) capacityText_ = seenCapacity_ = m.numberWaterInTube;
    ImGui::SetNextItemWidth(w);
    ImGui::InputText("##capacity", &capacityText_, ImGuiInputTextFlags_CharsDecimal);
    capacityActive_ = ImGui::IsItemActive();
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        m.OnEndEditNumberWater(capacityText_);
        capacityText_ = seenCapacity_ = m.numberWaterInTube;
    }
    Remember("capacity");
    ImGui::Spacing();
    ImGui::Text("Level file");
    command("Load level", &LevelEditorManager::OnClickLoadLevel);
    command("Save level", &LevelEditorManager::OnClickSaveLevel);
    command("Validate", &LevelEditorManager::OnClickValidate);
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::TextWrapped("%zu bottle(s)%s", m.listHolderEditor.size(), m.IsTransfer() ? ", pouring..." : "");
    if (m.WaitingCommands() > 0) ImGui::TextWrapped("%zu command(s) wait for the pour to finish", m.WaitingCommands());
    ImGui::TextWrapped("%s", m.gameState == LevelEditorManager::State::pickColor
                                 ? "Click a bottle to select it, then click colours to fill it from the bottom."
                                 : "Click a bottle, then another: one unit moves across.");
}

void EditorUi::DrawPalette(LevelEditorManager& m, float, float width) {
    ImGui::Text("Palette");
    ImGui::Separator();
    const bool shown = m.pickColorPanel && m.pickColorPanel->activeSelf();
    if (!shown) {
        ImGui::TextWrapped("The palette is for the colour tool.");
        return;
    }
    const float w = width - 2 * ImGui::GetStyle().WindowPadding.x;
    const float size = std::min(56.0f, (w - 2 * ImGui::GetStyle().ItemSpacing.x) / 3.0f);
    int column = 0;
    for (size_t i = 0; i < m.arrayButtonCollor.size(); ++i) {
        LevelEditor::ButtonPickColorEditor* b = m.arrayButtonCollor[i];
        if (!b->gameObject().activeInHierarchy()) continue;
        const bool clear = b->type == LevelEditor::ButtonPickColorEditor::Type::clearColor;
        const std::string name = clear ? "clear" : "colour " + std::to_string(i);
        if (clear) {
            if (column != 0) ImGui::NewLine();
            ImGui::Spacing();
            if (ImGui::Button("Clear bottle", {w, 34})) b->Click();
        } else {
            if (column != 0) ImGui::SameLine();
            const std::string id = "##" + name;
            if (ImGui::ColorButton(id.c_str(), Colour(b->color), ImGuiColorEditFlags_NoTooltip, {size, size}))
                b->Click();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("colour %zu", i);
            column = (column + 1) % 3;
        }
        Remember(name);
    }
    if (m.holderEditorSelected) {
        ImGui::Spacing();
        ImGui::Text("Selected bottle, bottom first:");
        std::string units;
        for (const auto& d : m.holderEditorSelected->listLiquidData())
            units += std::to_string(d.groupId) + " x" + std::to_string(static_cast<int>(d.value)) + "  ";
        ImGui::TextWrapped("%s", units.empty() ? "(empty)" : units.c_str());
    }
}

void EditorUi::DrawPanels(LevelEditorManager& m, float centreX) {
    const float y = ImGui::GetIO().DisplaySize.y * 0.35f;
    auto place = [&](float dy) { ImGui::SetNextWindowPos({centreX, y + dy}, ImGuiCond_Always, {0.5f, 0.5f}); };
    if (m.popupInfor && m.popupInfor->IsActive()) {
        if (!levelFieldWasOpen_) levelText_ = m.popupInfor->inputField;
        place(0);
        ImGui::Begin((m.popupInfor->txtTitle + "###PopupInfor").c_str(), nullptr, kPanel);
        ImGui::Text("Level number");
        if (!levelFieldWasOpen_) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(220);
        if (ImGui::InputText("##level", &levelText_,
                             ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll))
            m.popupInfor->SetInputText(levelText_);
        Remember("level number");
        if (ImGui::Button("OK", {106, 30})) m.popupInfor->ClickOK();
        Remember("infor OK");
        ImGui::SameLine();
        if (ImGui::Button("Cancel", {106, 30})) m.popupInfor->ClickCancel();
        Remember("infor Cancel");
        ImGui::End();
        levelFieldWasOpen_ = true;
    } else {
        levelFieldWasOpen_ = false;
    }
    if (m.popupWarning && m.popupWarning->IsActive()) {
        place(40);
        ImGui::SetNextWindowFocus();
        ImGui::Begin("Warning###PopupWarning", nullptr, kPanel);
        ImGui::PushTextWrapPos(360);
        ImGui::TextUnformatted(m.popupWarning->content.c_str());
        ImGui::PopTextWrapPos();
        if (ImGui::Button("OK", {120, 30})) m.popupWarning->ClickOK();
        Remember("warning OK");
        ImGui::SameLine();
        if (ImGui::Button("Cancel", {120, 30})) m.popupWarning->ClickCancel();
        Remember("warning Cancel");
        ImGui::End();
    }
    if (m.popupNotification && m.popupNotification->IsActive()) {
        place(80);
        ImGui::SetNextWindowFocus();
        ImGui::Begin("Notification###PopupNotification", nullptr, kPanel);
        ImGui::PushTextWrapPos(380);
        ImGui::TextUnformatted(m.popupNotification->content.c_str());
        ImGui::PopTextWrapPos();
        if (ImGui::Button("OK", {120, 30})) m.popupNotification->ClickOK();
        Remember("notification OK");
        ImGui::End();
    }
}

}  // namespace Vialora::EditorApp
