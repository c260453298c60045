#pragma once
// The level editor's controls, drawn with Dear ImGui around the board: the commands and the
// capacity on the left, the palette on the right, the three panels over the board. Each control
// calls the manager's or the panel's own handler, so the desktop and the scripted driver press the
// same code. Where each control was drawn is kept by name, for scripted runs that click them.
#include <functional>
#include <glm/vec3.hpp>
#include <map>
#include <string>
#include <vector>

struct ImVec2;

namespace LevelEditor {
class LevelEditorManager;
}

namespace Vialora::EditorApp {

struct ControlRect {
    float x0, y0, x1, y1;  // window pixels, origin upper left
};

class EditorUi {
public:
    // World point to window pixels, for the labels drawn over the board.
    using ToWindow = std::function<ImVec2(glm::vec3 world)>;
    // Draws one frame of controls for manager m; boardLeft/boardRight bound the board in window
    // pixels. A window too narrow for panels beside the board (a phone-shaped 720 x 1600) gets them
    // above and below it instead; BoardBand() then says where the board should stand.
    void Draw(LevelEditor::LevelEditorManager& m, float boardLeft, float boardRight, const ToWindow& toWindow);
    // While the level is played in the game: the control that comes back ("btnBackToEditor").
    void DrawPlaying(float boardLeft);
    // The window rows left to the board: all of it beside side panels, the middle between bands.
    float BandTop() const { return bandTop_; }
    float BandBottom() const { return bandBottom_; }
    // Where the control named `name` ("Add bottle", "colour 3", "level number", ...) was last drawn.
    const ControlRect* Find(const std::string& name) const;
    // The text the capacity field shows.
    const std::string& CapacityText() const { return capacityText_; }

private:
    void Remember(const std::string& name);
    void DrawCommands(LevelEditor::LevelEditorManager& m, float width, int columns);
    void DrawPalette(LevelEditor::LevelEditorManager& m, float x, float width, int columns);
    void DrawSolver(LevelEditor::LevelEditorManager& m);
    void DrawLabels(LevelEditor::LevelEditorManager& m, const ToWindow& toWindow);
    void DrawPanels(LevelEditor::LevelEditorManager& m, float centreX);

    std::map<std::string, ControlRect> rects_;
    std::string capacityText_ = "4";
    std::string seenCapacity_ = "4";
    bool capacityActive_ = false;
    std::string levelText_;
    bool levelFieldWasOpen_ = false;
    bool levelFieldActive_ = false;
    float bandTop_ = 0, bandBottom_ = 0;
    std::vector<int> saved_;
    int savedListFrame_ = -1;
};

}  // namespace Vialora::EditorApp
