#pragma once
// Runs one level in the game scene: builds the board, turns taps into selections and pours by the
// rules of the puzzle, keeps the pours in flight, checks every landing for a win or a dead end,
// and carries the undo history, the boosters, the saved game, the layout and the tutorial script.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "core/move_data.h"
#include "economy/item_type.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "puzzle/level.h"
#include "puzzle/pour_rule.h"

namespace Engine {
class Camera;
class GameObject;
class Transform;
}  // namespace Engine

namespace Vialora {

class Holder;
class Liquid;
struct PourLanding;

class LevelManager : public Engine::Component {
public:
    enum class State : int { None = 0, Playing = 1, Over = 2 };
    using HolderTemplate = std::function<Holder&(Engine::Transform* parent, glm::vec3 position)>;

    static LevelManager* Instance() { return instance_; }

    // Events.
    static inline Engine::Event<> LevelCompleted;
    // Raised on a level's first frame once the skin try-out has dressed the bottles; what opens at a
    // level's start is decided above, in the after-level offers.
    static inline Engine::Event<> LevelStarted;
    Engine::Event<> OnChangeHolderState;
    Engine::Event<bool> OnNotificationMove;
    Engine::Event<> OnUserTapHolder;

    // Scene-set.
    Engine::Camera* _camera = nullptr;
    HolderTemplate holderTemplate;
    Engine::GameObject* tutorialObject = nullptr;
    Engine::GameObject* arrowTutorialObject = nullptr;
    float _minXDistanceBetweenHolders = 2.0f;
    float _offsetXDistanceBetweenHolders = 1.0f;
    int defaultWater = kDefaultCapacity;

    // State.
    Vialora::GameMode GameMode = Vialora::GameMode::Easy;
    Vialora::Level Level;
    // A designer's level from a file (see LoadGameData): played apart from the player's progress,
    // saved game, coins and item counts, and without the tutorial.
    bool FromFile() const { return fromFile_; }
    int maxWater = 4;
    State CurrentState = State::None;
    bool canExpand = true;
    bool isActiveBottom = false;
    int countTutorial = 0;
    std::vector<Engine::SpritePtr> arraySurface;

    const std::vector<Holder*>& Holders() const { return _holders; }
    const std::vector<Holder*>& HoldersTransferList() const { return _holdersTransferList; }
    const std::vector<MoveData>& UndoStack() const { return _undoStack; }
    // Pours that landed on this board (a resumed game counts those made before it was left); an
    // undo takes one back, as it puts the board back where it was.
    int Moves() const { return _moves; }
    // The fewest pours that solve the level, where the level data knows them.
    std::optional<int> FewestPours() const { return Level.best; }

    // Play.
    void LoadLevel();
    void OnClickHolder(Holder* holder);
    void CheckAndGameOver();
    void OverTheGame();
    bool CheckMove() const;
    void CheckMoveWhenStartGame();
    bool IsHavePouring() const;
    void InvokeActionChangeHolderState() { OnChangeHolderState.Invoke(); }
    void AddListHolderMove(Holder* fromHolder) { _holdersTransferList.push_back(fromHolder); }
    void RemoveListHolderMove(Holder* fromHolder);
    bool IsPointerOverUIObject() const;
    void UpdateColorMode();
    void SkinsPanel_OnUpdateSkin();
    void SkinsPanel_OnUpdateSkin(int idBottle);

    // Undo.
    static std::vector<std::pair<int, float>> ConvertLiquidDataFromLiquid(const std::vector<Liquid*>& liquids);
    // The same into a kept vector: a pour's start takes its record without allocating.
    static void ConvertLiquidDataFromLiquid(const std::vector<Liquid*>& liquids,
                                            std::vector<std::pair<int, float>>& out);
    void SetUndoStack(Holder* fromHolder, Holder* toHolder);
    bool HaveUndo() const;
    void Help_Undo();
    void OnClickUndo();

    // Boosters. Help runs the booster of that kind (economy/boosters.h) on the board as it stands.
    void Help(ItemType kind);
    bool Help_Hint();
    std::pair<Holder*, Holder*> GetHoldersEnable() const;
    void Help_Expand();
    void Help_Bottom();
    void ActiveBottomEffect(bool isActive);
    void GetBottleTry(int level);
    // The bottle skin this level's try-out offers for good (on its third level), or -1.
    int SkinOffered() const { return skinOffered_; }

    // Saved game.
    void SaveGame();
    void DeleteSaveGame();

    // Layout.
    std::vector<glm::vec2> PositionsForHolders(int count, float& expectWidth);
    void FitCamera(float expectWidth);
    static constexpr float kWidestBoardAspect = 3.0f / 4.0f;
    // After the camera fits the board's width: the size the bottles stand at and the camera's height,
    // so that the board, the lifted bottles and the highest pour above its upper row all stay on
    // screen and off the game screen's bars. Sizes every bottle of the board.
    void FitBoard(const std::vector<glm::vec2>& positions);
    float BoardScale() const { return boardScale_; }
    // Fits the camera again to the width of the last layout, for a screen that changed size.
    void RefitCamera();
    // The screen's bands the board keeps clear of, as shares of the screen's height: the top bar,
    // which only a pour at its highest may pass behind, and the booster bar. Set by the game scene
    // for the screen's shape (the bars keep their size on a tablet and a tall phone); none without
    // its screens.
    // The whole cycle of the last pour that ended, from the tap that started it until its source
    // was home, in game seconds; nothing before the first.
    std::optional<float> LastPourSeconds() const { return lastPourSeconds_; }
    float uiTopShare = 0.0f;
    float uiBottomShare = 0.0f;
    // In world units, as {x0, y0, x1, y1}: what the camera shows, and the bands of its top bar and
    // its booster bar (with the banner strip under it); nothing for a bar the scene does not show.
    glm::vec4 ViewRect() const;
    std::optional<glm::vec4> TopBarRect() const;
    std::optional<glm::vec4> BottomBarRect() const;

    // Tutorial.
    void SetTutorial();
    bool SetInforTutorial(Holder* holder, int index);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    int IndexOf(const Holder* holder) const;
    // The tutorial gate: false when the tap is refused.
    bool TutorialAllowsTap(Holder* holder);
    // The step a finished scripted pour runs (before OnChangeHolderState).
    void TutorialPourStep();
    void ShowTutorialHand(int bottle);
    void ShowTutorialArrow(int bottle);
    void HideTutorialHand();
    void HideTutorialArrow();
    // Every accepted pour (tapped or hinted) goes through here: it pushes the pour's undo record,
    // counts the pour as in flight and starts its task. `completion` runs when the source is home
    // again and is told whether any liquid moved.
    void StartPour(Holder* from, Holder* to, PourFrom side, std::function<void(bool landed)> completion);
    // An undo record taken while an earlier pour was in flight saw the bottles before that pour
    // landed; it is brought up to date here, so that taking it back restores what the bottles held
    // just before its own pour and no unit is lost.
    void OnPourLanded(int pour, const Holder* source, const Holder* receiver, const PourLanding& landing,
                      PourFrom side);
    // Ends the bookkeeping of a pour whose task is over. A pour that moved nothing takes its undo
    // record with it: it cost the player nothing, so an undo must not be spent on it. True when
    // the pour landed.
    bool EndPour(int pour);
    // What every bottle holds once landed, in a buffer kept from call to call: valid until the next call.
    const std::vector<PourBottle>& LandedShapes() const;
    // Undo records are kept and reused, their layer lists with room for a full bottle, so that
    // starting a pour and clearing the history allocate nothing while the history stays short of
    // kKeptRecords.
    static constexpr size_t kKeptRecords = 256;
    void KeepUndoRecords();
    MoveData TakeUndoRecord();
    void GiveBackUndoRecord(MoveData&& record);

    static inline LevelManager* instance_ = nullptr;
    bool fromFile_ = false;
    int skinOffered_ = -1;
    std::vector<Holder*> _holders;
    std::vector<Holder*> _holdersTransferList;
    std::vector<MoveData> _undoStack;
    std::vector<MoveData> spareRecords_;
    mutable std::vector<PourBottle> landedShapes_;
    struct PourInFlight {
        int id = 0;
        size_t record = 0;  // index in _undoStack; kNoRecord once the history was cleared
        bool landed = false;
        Holder* from = nullptr;
        Holder* to = nullptr;
        PourFrom side = PourFrom::Top;
        std::function<void(bool landed)> completion;
        double startedAt = 0.0;  // game time of the tap that started it
    };
    static constexpr size_t kNoRecord = static_cast<size_t>(-1);
    std::vector<PourInFlight>::iterator FindPour(int pour);
    std::vector<PourInFlight> poursInFlight_;
    int lastPourId_ = 0;
    int _moves = 0;
    Engine::Subscription skinSubscription_;
    // The browser may start a board before the chosen skin has arrived: skin 0 stands in, and the
    // board takes the real one the moment its last file is here.
    Engine::Subscription skinArrived_;
    std::optional<float> lastPourSeconds_;
    float lastExpectWidth_ = 0.0f;
    float boardScale_ = 1.0f;
    std::optional<float> sceneCameraY_;  // where the scene put the camera, which a fit keeps if it can
};

}  // namespace Vialora
