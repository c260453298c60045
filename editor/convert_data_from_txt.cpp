/*
 * Turns a text sheet of levels into one JSON file per non-blank line, working through one line per
 * frame. Each line is parsed, poured into freshly built bottles, and the level is then read back
 * from those bottles, checked against the limits and written. The first failure ends the run
 * through Fail, and files written before it stay in place.
 */
#include "editor/convert_data_from_txt.h"

#include <cmath>
#include <variant>

#include "editor/holder_editor.h"
#include "platform/application.h"
#include "platform/atomic_file.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "puzzle/level.h"
#include "puzzle/level_limits.h"
#include "puzzle/level_text_line.h"

namespace Vialora {

namespace fs = std::filesystem;

void ConvertDataFromTxt::Start() { StartTask(Convert()); }

// Sets finished_ as well as failed_, so a caller waiting for the end must look at both. It does
// not stop the coroutine: each call there is followed by co_return.
bool ConvertDataFromTxt::Fail(const std::string& reason) {
    Engine::Debug::LogError(reason);
    failed_ = true;
    finished_ = true;
    return false;
}

Engine::FrameTask ConvertDataFromTxt::Convert() {
    // The name becomes a single folder below the root, so separators and dot names are refused;
    // this holds even with intoRoot, where the name only labels messages.
    if (sourceName.empty() || sourceName == "." || sourceName == ".." ||
        sourceName.find_first_of("/\\") != std::string::npos) {
        Fail("The level sheet's name \"" + sourceName + "\" cannot name a folder");
        co_return;
    }
    const fs::path root = outputRoot.empty() ? Engine::Application::persistentDataPath() : outputRoot;
    const fs::path folder = intoRoot ? root : root / sourceName;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        Fail("The folder " + folder.string() + " cannot be made: " + ec.message());
        co_return;
    }
    // What an earlier run killed halfway through a file left there; it was never committed.
    Engine::RemoveStaleTemporaryFilesIn(folder);
    // The views do not own their text, so sourceTexts must stay unchanged until the run ends,
    // across every frame it waits.
    const std::vector<std::string_view> lines = SplitLevelTextLines(sourceTexts);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (IsBlankLevelTextLine(line)) continue;
        // Counted from 1 with blank lines included, so the number matches the sheet in a text
        // editor.
        const std::string where = sourceName + " line " + std::to_string(i + 1);
        Engine::Debug::Log(std::string(LevelTextField1(line)));
        auto parsed = ParseLevelTextLine(line);
        if (const std::string* reason = std::get_if<std::string>(&parsed)) {
            Fail(where + ": " + *reason);
            co_return;
        }
        const LevelTextLine& text = std::get<LevelTextLine>(parsed);
        level = text.level;
        numberWaterInBottle = text.capacity;

        // The previous line's bottles go before new ones are built; those of the last line stay on
        // show.
        for (LevelEditor::HolderEditor* h : listHolderEditor) Engine::GameObject::Destroy(&h->gameObject());
        listHolderEditor.clear();
        for (const std::vector<int>& ids : text.bottles) {
            LevelEditor::HolderEditor& h = holderTemplate(&transform());
            h.SetMaxWater(numberWaterInBottle);
            for (int id : ids) {
                // A bottle ignores units once full, so only the first `capacity` ids count.
                if (h.IsFull()) break;
                h.PickLiquid(id, 1);
            }
            listHolderEditor.push_back(&h);
        }

        Level out;
        out.no = level;
        out.maxWaterInTube = numberWaterInBottle;
        out.map.emplace();
        for (const LevelEditor::HolderEditor* h : listHolderEditor) {
            LevelColumn column;
            // One entry per unit of liquid: a value of 2 with groupId 3 adds 3, 3. Rounding keeps
            // a value slightly below 2 from losing a unit.
            for (const LiquidData& d : h->listLiquidData())
                column.values.insert(column.values.end(), static_cast<size_t>(std::lround(d.value)), d.groupId);
            out.map->push_back(std::move(column));
        }
        // The line was read within the game's limits; the built level must be too, or the game
        // would refuse a file the converter wrote without a word.
        if (const std::string problem = LevelLimitProblem(out); !problem.empty()) {
            Fail(where + ": " + problem);
            co_return;
        }
        const fs::path file = folder / ("lv" + std::to_string(level) + ".json");
        // Asked before the write, since afterwards the file would exist in any case. A level
        // number repeated in the sheet also counts as a replacement, and its last line wins.
        const bool existed = fs::exists(file, ec);
        std::string error;
        if (!Engine::WriteFileAtomically(file, LevelFormat::Serialize(out), &error)) {
            Fail(where + ": " + file.string() + " cannot be written: " + error);
            co_return;
        }
        if (existed) {
            replaced_.push_back(file);
            Engine::Debug::Log("Replaced " + file.string());
        }
        co_await Engine::EndOfFrame{};
    }
    Engine::Debug::LogError("Done!!!!");
    // Reached only when no line failed; a sheet with nothing but blank lines ends here too, with
    // no file written.
    finished_ = true;
}

}  // namespace Vialora
