#pragma once
// The level editor's controller: bottles added, removed and laid out, colours picked from the
// palette, single units shuffled between bottles, levels saved to and loaded from
// "LevelCreated/lv{n}.json" in the persistent data folder, and a check that every colour fills
// whole bottles.
//
// The commands are the On* methods; whoever draws the controls calls them. Taps on the bottles come
// through the engine's pointer, once per frame, unless the pointer is over a control
// (PointerOverUi) or a panel is open. While a shuffle transfer runs no command changes the board: a
// command given meanwhile waits and runs, in the order given, in the first frame after the transfer
// has finished (WaitingCommands() counts them). Taps on the bottles during a transfer are ignored.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/editor_panels.h"
#include "editor/level_analysis.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/frame_task.h"
#include "puzzle/level.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace LevelEditor {

class HolderEditor;
using Vialora::Level;
using Vialora::LevelColumn;
using Vialora::LiquidData;

class LevelEditorManager : public Engine::Component {
public:
    enum class State : int { pickColor = 0, shuffleColor = 1 };
    using HolderTemplate = std::function<HolderEditor&(Engine::Transform* parent)>;

    // --- scene settings ---
    std::vector<ButtonPickColorEditor*> arrayButtonCollor;
    HolderTemplate holderTemplate;
    PopupInfor* popupInfor = nullptr;
    PopupNotification* popupNotification = nullptr;
    PopupWarning* popupWarning = nullptr;
    float _minXDistanceBetweenHolders = 1.8f;
    Engine::Camera* _camera = nullptr;
    Engine::GameObject* pickColorPanel = nullptr;
    // Whether the pointer is over a control of whoever draws them; the engine's UI by default.
    static inline std::function<bool()> PointerOverUi;

    // --- state ---
    std::vector<HolderEditor*> listHolderEditor;
    static constexpr int defaultWater = 4;
    int totalWater = defaultWater;
    std::string numberWaterInTube = "4";
    HolderEditor* holderEditorSelected = nullptr;
    State gameState = State::pickColor;
    bool IsTransfer() const { return _isTransfer; }
    // Commands given during the transfer, still to run.
    size_t WaitingCommands() const { return waiting_.size(); }
    int idLevelSave = 0;
    // The number of the level last loaded or saved (0: none), shown beside the board.
    int loadedLevel = 0;
    // What Validate found, for the window as well as the log (empty before the first Validate).
    std::string validationResult;
    // The solver's figures for the board as it stands, kept up to date as the designer edits.
    LevelAnalysis analysis;
    // The figures of this very board, waited for if its search is still running. A board in
    // mid-transfer (or replay) holds a unit in two places and is not judged: the last figures stay.
    const SolverFigures& SettledFigures();
    // The shortest solution being played on the board (OnClickSolve).
    bool IsReplaying() const { return replaying_; }
    int ReplayStep() const { return replayStep_; }
    int ReplayLength() const { return replayLength_; }
    bool ReplayWon() const { return replayWon_; }

    // --- the command buttons ---
    void OnClickAddTube();
    void OnClickRemoveTube();
    void OnClickPickColor();
    void OnClickShuffleColor();
    void OnClickLoadLevel();
    void OnClickSaveLevel();
    void OnClickReset();
    void OnClickValidate();
    // Opens the board in the game on a scratch data folder (LevelPlay) and comes back after.
    void OnClickPlayLevel();
    // Plays the solver's shortest solution on the board, then puts the level back as it was.
    void OnClickSolve();
    // Opens LevelCreated/lv{n}.json; asks first when the board has changes not in a file.
    void OnClickOpenLevel(int n);
    // The numbers of the level files in LevelCreated/, in order.
    static std::vector<int> SavedLevels();
    // End of editing the capacity field.
    void OnEndEditNumberWater(const std::string& text);

    // --- what the commands do ---
    void AddTube();
    void SetPositionHolders();
    void FitCamera();
    void SaveLevel(int n);
    void LoadLevel(int n);
    // True when every colour fills whole bottles; the result is also logged.
    bool ValidateLevel();
    // The board as the level file records it.
    Level BuildLevel(int n) const;

    // "LevelCreated/lv{n}.json" in the persistent data folder.
    static std::filesystem::path LevelFilePath(int n);
    // Why the game would refuse this level (its own limits, in its own words) and the colours that
    // miss whole bottles; empty when the game takes the level and every colour fills.
    static std::string GameRefusal(const Level& level);
    // The colours whose units do not fill whole bottles: "[id:total] " each, in first-met order.
    static std::string UnfilledColours(const Level& level);

protected:
    void Start() override;
    void Update() override;

private:
    void HandleTap(HolderEditor* c);
    void OnClickColor(ButtonPickColorEditor::Type type, int value, glm::vec4 color);
    void OnPopupInforClick(PopupInfor::Type type, int levelID);
    void OnPopupWarningClick(PopupWarning::TypePopup type, PopupWarning::ButtonType button);
    void ShowNotification(const std::string& text);
    void DestroyAllHolders();
    // Replaces the board with these bottles and capacity.
    void ApplyLevel(const Level& level);
    Engine::FrameTask ReplaySolution(std::vector<Vialora::Pour> path, Level start);
    // The board as last loaded or saved, to tell whether the designer has changed it since.
    std::optional<Level> inFile_;
    int openAfterWarning_ = 0;
    bool replaying_ = false, replayWon_ = false;
    int replayStep_ = 0, replayLength_ = 0;
    // True (and logged) when a transfer is running or commands wait for it: `again` then waits
    // behind them, and the caller must leave the board alone.
    bool Busy(const char* command, std::function<void()> again);
    void RunWaitingCommands();
    bool AnyPanelOpen() const;

    bool _isTransfer = false;
    std::vector<std::function<void()>> waiting_;
    std::vector<Engine::Subscription> _colorSubscriptions;
    Engine::Subscription _inforSubscription, _warningSubscription;
};

inline constexpr const char* kMessageSelectBottle = "Chọn 01 chai bằng cách click vào chai.";
inline constexpr const char* kMessageNeedBottle = "Cần có TỐI THIỂU 01 chai.";
inline constexpr const char* kMessageLevelNumber = "Level phải được điền và giá trị phải LỚN HƠN 0.";
inline constexpr const char* kMessageLoadWarning = "Sẽ bị mất hết số ống hiện tại. Chắc chắn load level mới?";
inline constexpr const char* kMessageOverwrite = "Đã tồn tại level. Chắc chắn muốn ghi đè?";
inline constexpr const char* kMessageUnfilled = "Có màu đang chưa vừa đủ! ";
inline constexpr const char* kMessageAllFilled = "Levels đã đủ màu ở các bình!";

}  // namespace LevelEditor
