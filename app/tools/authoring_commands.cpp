#include "app/tools/authoring_commands.h"

#include <cstdio>

#include "app/game/game_options.h"
#include "editor/convert_data_from_txt.h"
#include "editor/editor_bottle_template.h"
#include "editor/levels_validator.h"
#include "platform/application.h"
#include "platform/atomic_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "puzzle/level_index.h"

namespace Vialora::Tools {
namespace {

namespace fs = std::filesystem;

// The engine for one batch run: a headless backend, the log on the terminal. The Part's summary
// lines are error-level log lines, yet they are the result, so they go to stdout with the rest.
class BatchEngine {
public:
    // Members are built before this body, so the backend already exists when the runtime is reset.
    // The former sink is kept for the destructor.
    BatchEngine() {
        Engine::Runtime::Get().Reset();
        previous_ = Engine::Debug::SetSink([](Engine::LogLevel level, const std::string& text) {
            // The rfind from position 0 is a prefix test, so "Levels error: 3" counts as a summary
            // and goes to stdout.
            const bool summary = text == "Done!!!!" || text.rfind("Levels error: ", 0) == 0;
            std::FILE* stream = level == Engine::LogLevel::Error && !summary ? stderr : stdout;
            std::fprintf(stream, "%s\n", text.c_str());
            // Flushing after each line keeps stdout and stderr in step when both go to one
            // terminal.
            std::fflush(stream);
        });
    }
    // The body runs before the members are destroyed, so the runtime is reset while the backend
    // still exists. The sink is restored last, which lets log lines from the reset still reach the
    // terminal.
    ~BatchEngine() {
        Engine::Runtime::Get().Reset();
        Engine::Debug::SetSink(std::move(previous_));
    }
    BatchEngine(const BatchEngine&) = delete;
    BatchEngine& operator=(const BatchEngine&) = delete;

    // Frames until done() holds; one level per frame, so the bound only stops a run that hangs.
    template <typename Done>
    void RunUntil(Done done) {
        // The test comes before the step, so finished work costs no frame. Reaching the bound is
        // not reported here, which is why callers ask Finished() again.
        for (long frame = 0; !done() && frame < 10'000'000; ++frame) backend_.Step();
    }

private:
    Engine::HeadlessBackend backend_;
    Engine::Debug::Sink previous_;
};

// Hands back the status for a bad command line, so a caller can return the call directly.
int Usage(const char* message) {
    std::fprintf(stderr, "vialora-tools: %s\n", message);
    for (const auto& line : AuthoringCommandUsage()) std::fprintf(stderr, "  %s\n", line.c_str());
    return 2;
}

int Convert(const std::vector<std::string>& args) {
    fs::path file, out;
    bool editor = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out") {
            if (i + 1 >= args.size()) return Usage("--out needs a folder");
            out = args[++i];
        } else if (args[i] == "--editor") {
            editor = true;
        } else if (file.empty() && !args[i].starts_with("--")) {
            file = args[i];
        } else {
            return Usage(("convert: unexpected argument " + args[i]).c_str());
        }
    }
    if (file.empty()) return Usage("convert needs the level sheet: convert FILE [--out DIR] [--editor]");
    const auto text = Engine::ReadWholeFile(file);
    if (!text) {
        std::fprintf(stderr, "vialora-tools: the level sheet %s cannot be read\n", file.string().c_str());
        return 1;
    }
    BatchEngine engine;
    Engine::Application::SetPersistentDataPath(Desktop::DefaultDataFolder());
    Engine::GameObject& go = Engine::GameObject::Create("ConvertDataFromTxt");
    go.SetActive(false);
    auto& converter = go.AddComponent<ConvertDataFromTxt>();
    converter.sourceTexts = *text;
    converter.sourceName = file.stem().string();
    // --editor: the levels land where vialora-editor opens them, DATA/LevelCreated/lv{no}.json
    // (DATA is --out, else the editor's default data folder).
    if (editor) {
        converter.outputRoot = (out.empty() ? Desktop::DefaultDataFolder() : out) / "LevelCreated";
        converter.intoRoot = true;
    } else {
        converter.outputRoot = out;
    }
    converter.holderTemplate = [](Engine::Transform* parent) -> LevelEditor::HolderEditor& {
        return LevelEditor::BuildHolderEditor(parent);
    };
    go.SetActive(true);
    engine.RunUntil([&] { return converter.Finished(); });
    return converter.Failed() || !converter.Finished() ? 1 : 0;
}

int CheckLevels(const std::vector<std::string>& args, const fs::path& builtInAssets) {
    fs::path assets = builtInAssets;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--assets" && i + 1 < args.size())
            assets = args[++i];
        else
            return Usage(("check-levels: unexpected argument " + args[i]).c_str());
    }
    BatchEngine engine;
    auto& store = Engine::ResourceStore::Instance();
    if (!store.SetRoot(assets)) {
        std::fprintf(stderr, "vialora-tools: the assets folder %s cannot be read\n", assets.string().c_str());
        return 1;
    }
    Engine::GameObject& go = Engine::GameObject::Create("LevelsValidator");
    go.SetActive(false);
    auto& validator = go.AddComponent<LevelsValidator>();
    // The counts are the game's own, from the same index read by the same rule; without one there
    // is no telling which levels the game asks for.
    const auto text = store.LoadText("levels_index");
    if (!text) {
        std::fprintf(stderr, "vialora-tools: %s has no levels_index.json, so the levels to check are unknown\n",
                     assets.string().c_str());
        return 1;
    }
    std::string error;
    const auto index = ParseLevelIndex(*text, &error);
    if (!index) {
        std::fprintf(stderr, "vialora-tools: levels_index.json is refused: %s\n", error.c_str());
        return 1;
    }
    validator.totalLevel = index->totalLevel;
    validator.totalChallenge = index->totalChallenge;
    go.SetActive(true);
    engine.RunUntil([&] { return validator.Finished(); });
    // A level in error is a failed check, as for vialora-tools validate, so a script can stop on it.
    return validator.Failed() || !validator.Finished() || !validator.ErrorText().empty() ? 1 : 0;
}

}  // namespace

const std::vector<std::string>& AuthoringCommandUsage() {
    static const std::vector<std::string> usage = {
        "convert FILE [--out DIR]     level sheet (one level a line) to DIR/NAME/lv{no}.json",
        "convert FILE --editor [--out DATA]   the same into DATA/LevelCreated/lv{no}.json, where the editor opens them",
        "check-levels [--assets DIR]  list shipped levels the game refuses or whose colours miss whole bottles"};
    return usage;
}

int RunAuthoringCommand(const std::string& command, const std::vector<std::string>& args, const fs::path& assetsDir) {
    if (command == "convert") return Convert(args);
    if (command == "check-levels") return CheckLevels(args, assetsDir);
    // The commands answer 0, 1 or 2, so a negative number tells the caller to look elsewhere.
    return -1;
}

}  // namespace Vialora::Tools
