#pragma once
// The level editor's controls, drawn with Dear ImGui around the board: the commands and the
// capacity on the left, the palette on the right, the three panels over the board. Each control
// calls the manager's or the panel's own handler, so the desktop and the scripted driver press the
// same code. Where each control was drawn is kept by name, for scripted runs that click them.
#include <map>
#include <string>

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
    // Draws one frame of controls for manager m; boardLeft/boardRight bound the board in window pixels.
    void Draw(LevelEditor::LevelEditorManager& m, float boardLeft, float boardRight);
    // Where the control named `name` ("Add bottle", "colour 3", "level number", ...) was last drawn.
    const ControlRect* Find(const std::string& name) const;
    // The text the capacity field shows.
    const std::string& CapacityText() const { return capacityText_; }

private:
    void Remember(const std::string& name);
    void DrawCommands(LevelEditor::LevelEditorManager& m, float width);
    void DrawPalette(LevelEditor::LevelEditorManager& m, float x, float width);
    void DrawPanels(LevelEditor::LevelEditorManager& m, float centreX);

    std::map<std::string, ControlRect> rects_;
    std::string capacityText_ = "4";
    std::string seenCapacity_ = "4";
    bool capacityActive_ = false;
    std::string levelText_;
    bool levelFieldWasOpen_ = false;
};

}  // namespace Vialora::EditorApp
