/*
 * Carries a level from the editor into the game and back through a small set of static fields.
 * Request checks the board and stores it, the next Poll starts it on a scratch folder, and a later
 * Poll or Back returns to the editor. The host must set Relaunch and EditorData beforehand. The
 * stored board outlives both switches, until TakeReturningBoard hands it over.
 */
#include "editor/level_play.h"

#include <unistd.h>

#include "core/game_manager.h"
#include "core/level_manager.h"
#include "editor/level_editor_scene.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "platform/time.h"
#include "presentation/game_scenes.h"
#include "puzzle/level_limits.h"

namespace LevelEditor {

namespace fs = std::filesystem;
using Vialora::GameManager;
using Vialora::LevelManager;

namespace {

// A tutorial number would bring its scripted taps; an unsaved board plays as level 3, the first plain one.
constexpr int kUnsavedLevelNumber = 3;

// create_directory returns false without an error when the name is already taken, so the loop
// moves on, say from suffix 1 to 2. A real error gives an empty path, which Start treats as
// failure.
fs::path NewScratchFolder() {
    static int count = 0;
    std::error_code ec;
    for (;;) {
        fs::path dir = fs::temp_directory_path(ec) /
                       ("vialora-play-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        if (fs::create_directory(dir, ec)) return dir;
        if (ec) return {};
    }
}

Engine::Subscription wonSubscription;

}  // namespace

std::string LevelPlay::Request(const EditorBoard& board) {
    if (active_ || requested_) return "a level is already in play";
    if (!Relaunch) return "this program cannot open the game";
    // A copy: the number and moves set below affect only the played level, while the returning
    // board keeps its own, such as 0 for an unsaved one. Refusals come before any field is
    // written.
    Vialora::Level level = board.level;
    if (!level.map || level.map->empty()) return "the level has no bottles";
    if (const std::string problem = Vialora::LevelLimitProblem(level); !problem.empty()) return problem;
    level.no = board.levelNumber > 0 ? board.levelNumber : kUnsavedLevelNumber;
    level.moves = 0;
    requested_ = std::move(level);
    returning_ = board;
    return {};
}

// Needs requested_ to hold a level; Poll checks that. On failure the returning board is dropped,
// since the editor scene has not been left.
void LevelPlay::Start() {
    Vialora::Level level = std::move(*requested_);
    requested_.reset();
    scratch_ = NewScratchFolder();
    if (scratch_.empty()) {
        Engine::Debug::LogError("Level editor: no scratch folder for the game's data; the level is not played");
        returning_.reset();
        return;
    }
    active_ = true;
    wonAt_ = -1;
    // Must precede LoadGame, so that the game opens on the scratch store and not on the
    // designer's.
    Relaunch(scratch_);
    // Only notes the time. The return is left to Poll, because data folders may be switched only
    // between frames.
    wonSubscription = LevelManager::LevelCompleted.Subscribe([] { wonAt_ = Engine::Time::realtimeSinceStartup(); });
    GameManager::LoadGame({Vialora::GameMode::Undefined, level}, false, 1.0f);
    Engine::Debug::Log("Level editor: playing level " + std::to_string(level.no) + " on " + scratch_.string());
}

void LevelPlay::Forget() {
    requested_.reset();
    returning_.reset();
    wonSubscription.Reset();
    if (!active_) return;
    active_ = false;
    std::error_code ec;
    fs::remove_all(scratch_, ec);
    scratch_.clear();
}

void LevelPlay::Poll() {
    if (requested_ && !active_) Start();
    if (!active_) return;
    const std::string scene = Engine::Runtime::Get().ActiveSceneName();
    // A win at 10.0 s returns at the first poll from 12.0 s on; a negative wonAt_ means not won
    // yet.
    const bool won = wonAt_ >= 0 && Engine::Time::realtimeSinceStartup() - wonAt_ >= kWinPause;
    if (won || scene == Vialora::kMenuScene) Back();
}

void LevelPlay::Back() {
    if (!active_) return;
    active_ = false;
    wonSubscription.Reset();
    // The host leaves the scratch store before its folder is deleted below.
    Relaunch(EditorData);
    std::error_code ec;
    fs::remove_all(scratch_, ec);
    scratch_.clear();
    GameManager::LoadScene(kLevelEditorScene, false, 1.0f);
}

std::optional<EditorBoard> LevelPlay::TakeReturningBoard() {
    std::optional<EditorBoard> b;
    // Swapping empties the member, so a second call gets nothing; moving from it would leave it
    // engaged.
    b.swap(returning_);
    return b;
}

}  // namespace LevelEditor
