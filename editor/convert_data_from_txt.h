#pragma once
// Turns a designers' level sheet (one level per line, see level_text_line.h) into one level file
// per line, "{outputRoot}/{sourceName}/lv{no}.json", one line per frame, reporting in the log:
// field 1 of each line, every file it replaced, and "Done!!!!" at the end. A line it cannot read,
// or one past the game's level limits, stops the run there with an error naming the line and the
// reason; files already written stay.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/component.h"

namespace Engine {
class Transform;
}

namespace LevelEditor {
class HolderEditor;
}

namespace Vialora {

class ConvertDataFromTxt : public Engine::Component {
public:
    using HolderTemplate = std::function<LevelEditor::HolderEditor&(Engine::Transform* parent)>;

    // --- scene settings ---
    std::string sourceTexts;           // the sheet's text
    std::string sourceName;            // its name without extension; names the output folder
    std::filesystem::path outputRoot;  // the persistent data folder unless set
    // Straight into outputRoot, without the sheet's folder: how the editor's LevelCreated/ is filled.
    bool intoRoot = false;
    HolderTemplate holderTemplate;

    // --- state ---
    int level = 0;
    int numberWaterInBottle = 0;
    std::vector<LevelEditor::HolderEditor*> listHolderEditor;

    bool Finished() const { return finished_; }
    bool Failed() const { return failed_; }
    const std::vector<std::filesystem::path>& Replaced() const { return replaced_; }

protected:
    void Start() override;

private:
    Engine::FrameTask Convert();
    bool Fail(const std::string& reason);

    bool finished_ = false, failed_ = false;
    std::vector<std::filesystem::path> replaced_;
};

}  // namespace Vialora
