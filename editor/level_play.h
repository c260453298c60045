#pragma once
// Play what you made: the level being edited opens in the game scene, on a scratch data folder of
// its own, so the designer's progress, coins and best moves are never touched; the editor comes
// back (with the board as it was) once the level is won, or when the game is left for the menu.
//
// Switching data folders is a relaunch: every cache of the old store must go, so the host (the
// editor program, the script driver) says how it starts on a folder, and the switch happens
// between frames (Start and Poll are called outside the frame step).
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "puzzle/level.h"

namespace LevelEditor {

struct EditorBoard {
    Vialora::Level level;                  // the bottles, the capacity and the fewest pours ("best")
    int levelNumber = 0;                   // the editor's loaded or saved level
    std::optional<Vialora::Level> inFile;  // the board as its file holds it, when it was loaded or saved
};

class LevelPlay {
public:
    // How the host relaunches on `data`: closes everything, opens the preferences store of that
    // folder, and shows the start-up scene. The scene to show next is loaded by LevelPlay.
    static inline std::function<void(const std::filesystem::path& data)> Relaunch;
    // The designer's own data folder, where the editor runs.
    static inline std::filesystem::path EditorData;

    // Asks for `board` to open in the game at the next Poll (the editor's scene, whose control
    // asks, is gone after the switch). Empty when asked, else why not (the game would refuse it).
    static std::string Request(const EditorBoard& board);
    static bool Active() { return active_; }
    // Once between frames: opens a requested level; back to the editor when the level was won
    // (after the level-complete panel has shown for a moment) or the game went to the menu.
    static void Poll();
    // The host is going away during play: the scratch folder goes, nothing is relaunched.
    static void Forget();
    // Back to the editor now (the Close control, or a script).
    static void Back();
    // The board to rebuild when the editor scene starts again; taken once.
    static std::optional<EditorBoard> TakeReturningBoard();
    // The scratch folder of the level in play (empty when none).
    static const std::filesystem::path& ScratchFolder() { return scratch_; }

    // Real seconds the level-complete panel stays before the editor returns.
    static constexpr float kWinPause = 2.0f;

private:
    static void Start();
    static inline std::optional<Vialora::Level> requested_;
    static inline bool active_ = false;
    static inline std::filesystem::path scratch_;
    static inline std::optional<EditorBoard> returning_;
    static inline double wonAt_ = -1;
};

}  // namespace LevelEditor
