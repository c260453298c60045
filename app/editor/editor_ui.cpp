/*
 * Draws the level editor's windows with Dear ImGui from the manager's current state and passes
 * clicks and typed text back to it. Draw chooses a wide or narrow layout from the room left of the
 * board, fills the command, palette and solver panels, then adds the bottle labels and the popups.
 * DrawPlaying replaces all that with a single way back while a level is being played. As controls
 * are drawn their rectangles are stored by name, and both entry points clear that store first, so
 * Find knows only the latest frame. Text being typed, the saved-level list and the popup's open
 * state live in members because they must outlast a frame.
 */
#include "app/editor/editor_ui.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "editor/level_play.h"
#include "platform/game_object.h"
#include "platform/transform.h"

namespace Vialora::EditorApp {
namespace {

using LevelEditor::LevelEditorManager;

// These windows get their size from the caller; the popups' flags below let the content decide it
// instead.
constexpr ImGuiWindowFlags kSidePanel =
    ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoTitleBar;
constexpr ImGuiWindowFlags kPanel = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                    ImGuiWindowFlags_AlwaysAutoResize;

ImVec4 Colour(glm::vec4 c) { return {c.r, c.g, c.b, c.a}; }

// Narrower side room than this and the panels go above and below the board, in these shares of
// the window's height.
constexpr float kSideMin = 240.0f;
// Together the bands leave 42% of the height to the board: in a window 1000 pixels high it has the
// rows from 330 to 750.
constexpr float kTopBand = 0.33f;
constexpr float kBottomBand = 0.25f;

}  // namespace

// Reads the rectangle of the last ImGui item, so it must be called straight after the control it
// names, before another item is submitted. A name used twice in a frame keeps the later rectangle.
void EditorUi::Remember(const std::string& name) {
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    rects_[name] = {a.x, a.y, b.x, b.y};
}

// Null when the control was not drawn in the latest frame. The pointer refers into rects_, so it
// must not be kept across the next Draw or DrawPlaying, which clear it.
const ControlRect* EditorUi::Find(const std::string& name) const {
    auto it = rects_.find(name);
    return it == rects_.end() ? nullptr : &it->second;
}

// Must run inside an ImGui frame. The board's edges are in the same window coordinates as the
// panels, and the side panels take exactly the room outside them.
void EditorUi::Draw(LevelEditorManager& m, float boardLeft, float boardRight, const ToWindow& toWindow) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    rects_.clear();
    if (boardLeft >= kSideMin) {
        // With the panels at the sides, the band between top and bottom panels is the whole
        // height.
        bandTop_ = 0;
        bandBottom_ = display.y;
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({boardLeft, display.y});
        if (ImGui::Begin("Commands", nullptr, kSidePanel)) DrawCommands(m, boardLeft, 1);
        // ImGui requires End after each Begin, even one that returned false, so it stays outside
        // the condition.
        ImGui::End();
        ImGui::SetNextWindowPos({boardRight, 0});
        ImGui::SetNextWindowSize({display.x - boardRight, display.y});
        if (ImGui::Begin("Palette", nullptr, kSidePanel)) {
            DrawPalette(m, boardRight, display.x - boardRight, 3);
            DrawSolver(m);
        }
        ImGui::End();
    } else {
        // Narrow: the commands above the board, the palette and the solver below it, each a band
        // of the window's height, so no bottle stands under a panel.
        bandTop_ = std::round(display.y * kTopBand);
        bandBottom_ = std::round(display.y * (1.0f - kBottomBand));
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize({display.x, bandTop_});
        if (ImGui::Begin("Commands", nullptr, kSidePanel)) DrawCommands(m, display.x, 3);
        ImGui::End();
        ImGui::SetNextWindowPos({0, bandBottom_});
        ImGui::SetNextWindowSize({display.x, display.y - bandBottom_});
        if (ImGui::Begin("Palette", nullptr, kSidePanel)) {
            ImGui::Columns(2, "##below", false);
            DrawPalette(m, 0, display.x * 0.5f, 4);
            ImGui::NextColumn();
            DrawSolver(m);
            // Back to one column before End; the two-column layout is meant only for the palette
            // and solver.
            ImGui::Columns(1);
        }
        ImGui::End();
    }
    DrawLabels(m, toWindow);
    // Popups are centred on the board rather than on the window, which differ when the side panels
    // have unequal widths.
    DrawPanels(m, (boardLeft + boardRight) * 0.5f);
}

void EditorUi::DrawPlaying(float boardLeft) {
    rects_.clear();
    // The 24 pixels are a 12 pixel margin on each side. With boardLeft 300 the panel is 276 wide
    // and fits beside the board, at the top; with 150 it is held at 180, does not fit, and goes
    // near the bottom edge without its explanatory text.
    const float width = std::max(boardLeft - 24.0f, 180.0f);
    ImGui::SetNextWindowPos({12, boardLeft >= width + 24.0f ? 12.0f : ImGui::GetIO().DisplaySize.y - 70.0f});
    ImGui::SetNextWindowSize({width, 0});
    if (ImGui::Begin("Playing", nullptr, kSidePanel | ImGuiWindowFlags_AlwaysAutoResize)) {
        if (boardLeft >= width + 24.0f) ImGui::TextWrapped("Playing the level on a scratch data folder.");
        if (ImGui::Button("Back to editor", {width - 28, 34})) LevelEditor::LevelPlay::Back();
        Remember("btnBackToEditor");
    }
    ImGui::End();
}

void EditorUi::DrawLabels(LevelEditorManager& m, const ToWindow& toWindow) {
    if (!toWindow) return;
    // The background list is painted behind every ImGui window, so panels and popups cover the
    // labels.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    for (size_t i = 0; i < m.listHolderEditor.size(); ++i) {
        const LevelEditor::HolderEditor* h = m.listHolderEditor[i];
        // Just under the bottle's foot, where nothing of it is drawn.
        const ImVec2 p = toWindow(h->transform().TransformPoint({0.0f, -0.35f, 0.0f}));
        const std::string text = std::to_string(i);
        const ImVec2 size = ImGui::CalcTextSize(text.c_str());
        // Centred on the projected point horizontally, with the text hanging below it. The
        // rectangle goes in first so that the number is painted over it.
        const ImVec2 at{p.x - size.x * 0.5f, p.y};
        draw->AddRectFilled({at.x - 6, at.y - 2}, {at.x + size.x + 6, at.y + size.y + 2}, IM_COL32(20, 24, 40, 200), 4);
        draw->AddText(at, IM_COL32(255, 255, 255, 255), text.c_str());
    }
}

void EditorUi::DrawSolver(LevelEditorManager& m) {
    ImGui::Spacing();
    ImGui::Text("Solver");
    ImGui::Separator();
    // The branches below go from the most temporary state to the final one: a replay hides the
    // figures, and figures that are not current are not shown as an answer.
    const LevelEditor::SolverFigures& f = m.analysis.Figures();
    if (m.IsReplaying()) {
        ImGui::TextWrapped("Playing the solution: pour %d of %d%s", m.ReplayStep(), m.ReplayLength(),
                           m.ReplayWon() ? ", won" : "");
    } else if (!m.analysis.Current()) {
        ImGui::TextDisabled("searching...");
    } else if (!f.solvable) {
        // solvable is tested for presence here and for its value further down: no value means
        // undecided, which is different from a decided "no". The state count is simply ignored by
        // the format without a placeholder.
        ImGui::TextWrapped(m.listHolderEditor.empty() ? "No bottles." : "Not decided within %zu states.", f.states);
    } else {
        const ImVec4 colour = *f.solvable ? ImVec4{0.55f, 0.9f, 0.55f, 1} : ImVec4{1, 0.5f, 0.45f, 1};
        ImGui::TextColored(colour, "%s", *f.solvable ? "Solvable" : "Unsolvable");
        if (f.best) ImGui::Text("Fewest pours: %d", *f.best);
        ImGui::Text("States searched: %zu", f.states);
        if (f.difficulty) ImGui::Text("Difficulty: %.0f", *f.difficulty);
    }
    Remember("solver");
    const float w = ImGui::GetContentRegionAvail().x;
    // A replay in progress cannot be started again from here. BeginDisabled and EndDisabled must
    // stay paired.
    ImGui::BeginDisabled(m.IsReplaying());
    if (ImGui::Button("Play the solution", {w, 34})) m.OnClickSolve();
    ImGui::EndDisabled();
    Remember("btnSolve");
}

void EditorUi::DrawCommands(LevelEditorManager& m, float width, int columns) {
    const float w = width - 2 * ImGui::GetStyle().WindowPadding.x;
    const float gap = ImGui::GetStyle().ItemSpacing.x;
    // The gaps between cells are taken off before dividing. With 8 pixel padding and spacing, a
    // width of 600 gives w = 584, and three columns get (584 - 16) / 3, about 189 pixels each.
    const ImVec2 cell{(w - gap * static_cast<float>(columns - 1)) / static_cast<float>(columns), 34};
    int placed = 0;
    // Buttons fill the rows of `columns` cells, a heading starting a new row.
    auto command = [&](const char* label, const std::function<void()>& handler, const char* name = nullptr) {
        // SameLine joins the previous row unless this button is the first of its row; with one
        // column the remainder is always 0, so every button gets its own row.
        if (placed % columns != 0) ImGui::SameLine();
        if (ImGui::Button(label, cell)) handler();
        // Find uses the label as the name unless another is given, so rewording such a button also
        // changes its lookup name.
        Remember(name ? name : label);
        ++placed;
    };
    auto heading = [&](const char* text) {
        placed = 0;
        ImGui::Spacing();
        ImGui::Text("%s", text);
    };
    ImGui::TextDisabled("VIALORA  LEVEL EDITOR");
    ImGui::SameLine();
    if (m.loadedLevel > 0)
        ImGui::Text("  level %d", m.loadedLevel);
    else
        ImGui::TextDisabled("  new level");
    Remember("loaded level");
    ImGui::Separator();
    heading("Bottles");
    command("Add bottle", [&] { m.OnClickAddTube(); });
    command("Remove bottle", [&] { m.OnClickRemoveTube(); });
    command("Reset", [&] { m.OnClickReset(); });
    heading("Tool");
    // Read once before the buttons: a click may change gameState between the push and the pop of
    // the style colour, and testing the state again would leave ImGui's style stack unbalanced.
    const bool picking = m.gameState == LevelEditorManager::State::pickColor;
    const ImVec2 half{(w - gap) * 0.5f, 34};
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
    ImGui::SameLine();
    ImGui::TextDisabled("in use: %d", m.totalWater);
    // The field shows the capacity in use: the manager writes it when a level loads, when a typed
    // value is raised or refused, and when a change that waited for a transfer is made.
    if (!capacityActive_ && seenCapacity_ != m.numberWaterInTube) capacityText_ = seenCapacity_ = m.numberWaterInTube;
    ImGui::SetNextItemWidth(columns > 1 ? cell.x : w);
    ImGui::InputText("##capacity", &capacityText_,
                     ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll);
    // Kept for the next frame, where it stops the refresh above from overwriting what the user is
    // still typing.
    capacityActive_ = ImGui::IsItemActive();
    // True only in the frame where the field is left after a change, so the manager gets the
    // finished number rather than each keystroke.
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        m.OnEndEditNumberWater(capacityText_);
        // The field shows the capacity in use, whatever was typed.
        capacityText_ = seenCapacity_ = m.numberWaterInTube;
    }
    Remember("capacity");
    heading("Level file");
    command("Load level", [&] { m.OnClickLoadLevel(); });
    command("Save level", [&] { m.OnClickSaveLevel(); });
    command("Validate", [&] { m.OnClickValidate(); });
    command(
        "Play", [&] { m.OnClickPlayLevel(); }, "btnPlayLevel");
    if (!m.validationResult.empty()) {
        // Success is recognised by comparing with the message itself; any other text is coloured
        // as a problem.
        const bool ok = m.validationResult == LevelEditor::kMessageAllFilled;
        ImGui::PushStyleColor(ImGuiCol_Text, ok ? ImVec4{0.55f, 0.9f, 0.55f, 1} : ImVec4{1, 0.6f, 0.45f, 1});
        ImGui::TextWrapped("%s", m.validationResult.c_str());
        ImGui::PopStyleColor();
        Remember("validation");
    }
    // The levels in LevelCreated/, one click each (refreshed now and then, not every frame).
    if (ImGui::GetFrameCount() >= savedListFrame_ + 30 || savedListFrame_ < 0) {
        // The list may lag by up to 30 frames, about half a second at 60 frames a second. A
        // negative savedListFrame_ forces the first read.
        saved_ = LevelEditorManager::SavedLevels();
        savedListFrame_ = ImGui::GetFrameCount();
    }
    heading("LevelCreated/");
    if (saved_.empty()) ImGui::TextDisabled("no level saved yet");
    // One gap is added because the last button in a row needs none after it: w = 224 with a gap of
    // 8 gives 232 / 64, so 3 buttons. The minimum of 1 keeps the remainder below from dividing by
    // zero in a very narrow panel.
    const int perRow = std::max(1, static_cast<int>((w + gap) / (56 + gap)));
    for (size_t i = 0; i < saved_.size(); ++i) {
        if (i % static_cast<size_t>(perRow) != 0) ImGui::SameLine();
        const std::string label = std::to_string(saved_[i]);
        // Held in a constant because opening a level may change loadedLevel before the matching
        // PopStyleColor.
        const bool current = saved_[i] == m.loadedLevel;
        if (current) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
        // ImGui does not display what follows "##", but counts it in the button's identity.
        if (ImGui::Button((label + "##open").c_str(), {56, 30})) m.OnClickOpenLevel(saved_[i]);
        if (current) ImGui::PopStyleColor();
        Remember("open " + label);
    }
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::TextWrapped("%zu bottle(s)%s", m.listHolderEditor.size(), m.IsTransfer() ? ", pouring..." : "");
    if (m.WaitingCommands() > 0) ImGui::TextWrapped("%zu command(s) wait for the pour to finish", m.WaitingCommands());
    ImGui::TextWrapped("%s", m.gameState == LevelEditorManager::State::pickColor
                                 ? "Click a bottle to select it, then click colours to fill it from the bottom."
                                 : "Click a bottle, then another: one unit moves across.");
}

void EditorUi::DrawPalette(LevelEditorManager& m, float, float width, int columns) {
    ImGui::Text("Palette");
    ImGui::Separator();
    // A manager without a palette panel is treated like one whose panel is hidden.
    const bool shown = m.pickColorPanel && m.pickColorPanel->activeSelf();
    if (!shown) {
        ImGui::TextWrapped("The palette is for the colour tool.");
        return;
    }
    const float w = width - 2 * ImGui::GetStyle().WindowPadding.x;
    // Swatches shrink to fit but never exceed 56 pixels. With 8 pixel padding and spacing, a width
    // of 240 in 3 columns would allow about 69 and gives 56; a width of 150 in 4 columns gives
    // (134 - 24) / 4 = 27.5.
    const float size = std::min(
        56.0f, (w - static_cast<float>(columns - 1) * ImGui::GetStyle().ItemSpacing.x) / static_cast<float>(columns));
    int column = 0;
    // The index is the colour's number on screen and in its name. Inactive buttons are skipped but
    // still counted, so hiding one does not renumber the others.
    for (size_t i = 0; i < m.arrayButtonCollor.size(); ++i) {
        LevelEditor::ButtonPickColorEditor* b = m.arrayButtonCollor[i];
        if (!b->gameObject().activeInHierarchy()) continue;
        const bool clear = b->type == LevelEditor::ButtonPickColorEditor::Type::clearColor;
        const std::string name = clear ? "clear" : "colour " + std::to_string(i);
        if (clear) {
            if (column != 0) ImGui::NewLine();
            ImGui::Spacing();
            if (ImGui::Button("Clear bottle", {ImGui::GetContentRegionAvail().x, 34})) b->Click();
        } else {
            if (column != 0) ImGui::SameLine();
            const std::string id = "##" + name;
            if (ImGui::ColorButton(id.c_str(), Colour(b->color), ImGuiColorEditFlags_NoTooltip, {size, size}))
                b->Click();
            if (ImGui::IsItemHovered()) ImGui::SetTooltip("colour %zu", i);
            // The colour's number on its swatch, dark on light colours and light on dark ones.
            const ImVec2 a = ImGui::GetItemRectMin();
            // Weighted by how bright each channel looks: pure yellow gives 0.886 and gets dark
            // text, pure blue gives 0.114 and gets white.
            const float luma = 0.299f * b->color.r + 0.587f * b->color.g + 0.114f * b->color.b;
            ImGui::GetWindowDrawList()->AddText({a.x + 5, a.y + 3},
                                                luma > 0.55f ? IM_COL32(20, 20, 30, 255) : IM_COL32(255, 255, 255, 255),
                                                std::to_string(i).c_str());
            column = (column + 1) % columns;
        }
        // Text added through the draw list is not an item, so the rectangle stored here is still
        // the swatch's.
        Remember(name);
    }
    if (m.holderEditorSelected) {
        ImGui::Spacing();
        ImGui::Text("Selected bottle, bottom first:");
        // One entry per stored group: group 3 with a value of 2 reads "3 x2". The value is cut to
        // a whole number for display.
        std::string units;
        for (const auto& d : m.holderEditorSelected->listLiquidData())
            units += std::to_string(d.groupId) + " x" + std::to_string(static_cast<int>(d.value)) + "  ";
        ImGui::TextWrapped("%s", units.empty() ? "(empty)" : units.c_str());
    }
}

void EditorUi::DrawPanels(LevelEditorManager& m, float centreX) {
    const float y = ImGui::GetIO().DisplaySize.y * 0.35f;
    // Applies to the next window begun, so it has to come before Begin. The pivot puts the
    // window's centre at the point, and the different offsets keep popups that are open together
    // from lying exactly on top of each other.
    auto place = [&](float dy) { ImGui::SetNextWindowPos({centreX, y + dy}, ImGuiCond_Always, {0.5f, 0.5f}); };
    if (m.popupInfor && m.popupInfor->IsActive()) {
        // The popup's own text is copied only in the frame it opens; later frames keep what the
        // user has typed.
        if (!levelFieldWasOpen_) levelText_ = m.popupInfor->inputField;
        place(0);
        // ImGui identifies the window by the part from "###" on, so a changed title does not make
        // it a new window.
        ImGui::Begin((m.popupInfor->txtTitle + "###PopupInfor").c_str(), nullptr, kPanel);
        ImGui::Text("Level number");
        // Focuses the item that follows. Doing so on every frame would pull the focus back from
        // the buttons.
        if (!levelFieldWasOpen_) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(220);
        // Each edit reaches the popup at once, before the OK below is handled, so ClickOK works on
        // the latest text.
        if (ImGui::InputText("##level", &levelText_,
                             ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_AutoSelectAll))
            m.popupInfor->SetInputText(levelText_);
        // Enter in the field is its OK.
        const bool enter = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                           ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false);
        // Enter can deactivate the field in the very frame it is pressed. The previous frame's
        // state still shows that the key was meant for this field, and Enter pressed elsewhere
        // does nothing.
        const bool confirmed = enter && (levelFieldActive_ || ImGui::IsItemActive());
        levelFieldActive_ = ImGui::IsItemActive();
        Remember("level number");
        // The button stands first in the condition so that it is drawn even when Enter has already
        // confirmed.
        if (ImGui::Button("OK", {106, 30}) || confirmed) m.popupInfor->ClickOK();
        Remember("infor OK");
        ImGui::SameLine();
        if (ImGui::Button("Cancel", {106, 30})) m.popupInfor->ClickCancel();
        Remember("infor Cancel");
        ImGui::End();
        levelFieldWasOpen_ = true;
    } else {
        // Makes the next opening load its text and take the focus afresh.
        levelFieldWasOpen_ = false;
    }
    if (m.popupWarning && m.popupWarning->IsActive()) {
        place(40);
        // Requested on every frame to keep the warning in front of the level number popup. The
        // notification below asks later, so it comes out in front when both are open.
        ImGui::SetNextWindowFocus();
        ImGui::Begin("Warning###PopupWarning", nullptr, kPanel);
        // An auto-sized window has no width of its own to wrap at; without this limit a long
        // message would stretch it.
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
        // Printed without format processing, so a percent sign in the message stays plain text.
        ImGui::TextUnformatted(m.popupNotification->content.c_str());
        ImGui::PopTextWrapPos();
        if (ImGui::Button("OK", {120, 30})) m.popupNotification->ClickOK();
        Remember("notification OK");
        ImGui::End();
    }
}

}  // namespace Vialora::EditorApp
