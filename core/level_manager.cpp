// The level controller: start-up, the board, taps and the pour rules, and the landing check.
#include "core/level_manager.h"

#include <algorithm>

#include "audio/sound_controller.h"
#include "audio/vibration_manager.h"
#include "core/game_manager.h"
#include "core/game_seams.h"
#include "core/holder.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/best_moves.h"
#include "economy/game_config.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/late_assets.h"
#include "platform/physics2d.h"
#include "platform/tween_manager.h"
#include "platform/ui/event_system.h"

namespace Vialora {

// --- start-up -----------------------------------------------------------------------------------

void LevelManager::Awake() {
    instance_ = this;
    GameMode = GameManager::LoadGameData.GameMode;
    Level = GameManager::LoadGameData.Level;
    fromFile_ = GameManager::LoadGameData.FromFile();
    maxWater = Level.maxWaterInTube == 0 ? defaultWater : Level.maxWaterInTube;
    arraySurface = ResourceManager::LoadSurface(GameConfig::ID_BOTTLE_SELECT, maxWater);
    LoadLevel();
    // A board without bottles can be neither won nor saved; it stays out of play (logged above).
    CurrentState = _holders.empty() ? State::None : State::Playing;
    countTutorial = 0;
}

void LevelManager::Start() {
    GetBottleTry(Level.no);
    LevelStarted.Invoke();
    skinSubscription_ = SkinEvents::OnUpdateSkin.Subscribe([this] { SkinsPanel_OnUpdateSkin(); });
    if (!ResourceManager::IsBottleHere(GameConfig::ID_BOTTLE_SELECT))
        skinArrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string&) {
            if (!ResourceManager::IsBottleHere(GameConfig::ID_BOTTLE_SELECT)) return;
            SkinsPanel_OnUpdateSkin(GameConfig::ID_BOTTLE_SELECT);
            skinArrived_.Reset();
        });
    SetTutorial();
    Invoke(
        "CheckMoveWhenStartGame", [this] { CheckMoveWhenStartGame(); }, 1.0f);
}

void LevelManager::OnDestroy() {
    skinSubscription_.Reset();
    skinArrived_.Reset();
    if (instance_ == this) instance_ = nullptr;
}

void LevelManager::OnApplicationPause(bool paused) {
    // Saves on the way into the pause only; the call on resuming does nothing.
    if (paused) SaveGame();
}

void LevelManager::LoadLevel() {
    canExpand = true;
    _moves = Level.moves;
    if (!Level.map) {
        Engine::Debug::LogError("Level " + std::to_string(Level.no) + " has no board to play: no bottles were built");
        return;
    }
    float expectWidth = 0.0f;
    const std::vector<glm::vec2> positions = PositionsForHolders(static_cast<int>(Level.map->size()), expectWidth);
    FitCamera(expectWidth);
    const auto layers = Level.LiquidDataMap();
    for (size_t i = 0; i < layers.size(); ++i) {
        if (!holderTemplate) break;
        Holder& h = holderTemplate(nullptr, {positions[i].x, positions[i].y, 0.0f});
        h.Init(maxWater, layers[i], static_cast<int>(_holders.size()));
        _holders.push_back(&h);
    }
    FitBoard(positions);
    // Room for the extra bottle too, and for as many pours in flight as there are bottles.
    landedShapes_.reserve(_holders.size() + 1);
    poursInFlight_.reserve(_holders.size() + 1);
    _holdersTransferList.reserve(_holders.size() + 1);
    KeepUndoRecords();
}

void LevelManager::FitCamera(float expectWidth) {
    lastExpectWidth_ = expectWidth;
    if (!_camera) return;
    // Up to a tablet's 3:4 the camera shows exactly the board's width. A wider window (a desktop or a
    // browser held sideways) shows the board as a tablet would, with more of the background beside it.
    const float w = static_cast<float>(Engine::Screen::width()), h = static_cast<float>(Engine::Screen::height());
    _camera->SetOrthographicSize(expectWidth * 0.5f * h / std::min(w, h * kWidestBoardAspect));
}

// --- taps and rules -----------------------------------------------------------------------------

bool LevelManager::IsPointerOverUIObject() const { return Engine::EventSystem::IsPointerOverGameObject(); }

// Acts only on the frame the button goes down, and a press over the UI never reaches the bottles
// beneath it.
void LevelManager::Update() {
    if (CurrentState != State::Playing) return;
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    if (IsPointerOverUIObject()) return;
    if (!_camera) return;
    const glm::vec3 world = _camera->ScreenToWorldPoint(Engine::Input::mousePosition());
    Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return;
    if (Holder* holder = hit->gameObject().GetComponent<Holder>()) OnClickHolder(holder);
}

int LevelManager::IndexOf(const Holder* holder) const {
    auto it = std::find(_holders.begin(), _holders.end(), holder);
    return it == _holders.end() ? -1 : static_cast<int>(it - _holders.begin());
}

void LevelManager::OnClickHolder(Holder* holder) {
    // A finished bottle or one marked IsTransfer ignores taps, before the tutorial is asked or the
    // tap event is raised.
    if (!holder || holder->IsFinish() || holder->IsTransfer) return;
    if (!TutorialAllowsTap(holder)) return;
    // Raised for each tap that gets past the filters, even when the tap then changes nothing.
    OnUserTapHolder.Invoke();

    Holder* pending = nullptr;
    for (Holder* h : _holders)
        if (h->IsPending) {
            pending = h;
            break;
        }

    // Undo keeps a bottle's selection, so a selected bottle can have been emptied meanwhile; put it
    // down and treat the tap as a fresh one instead of pouring from nothing.
    if (pending && pending != holder && pending->Liquids().empty()) {
        pending->ClearPending();
        pending = nullptr;
    }

    if (!pending || pending == holder) {
        // An empty bottle has nothing to pour, and one that is still receiving must stay where the
        // stream lands, so neither can be picked up here.
        if (holder->Liquids().empty() || holder->IsReceiving()) return;
        if (holder->IsPending)
            holder->ClearPending();
        else
            holder->StartPending();
        return;
    }

    Holder* p = pending;
    // Both shapes count landed units only (ValueReal), so units reserved by pours still in flight
    // do not show in them.
    const PourBottle from = p->LandedShape();
    const PourBottle to = holder->LandedShape();
    if (PourAmount(from, to) > 0) {
        // The tutorial step and the change event follow whether or not the pour landed, as the
        // flag is ignored here, unlike in the bottom pour.
        StartPour(p, holder, PourFrom::Top, [this](bool) {
            TutorialPourStep();
            OnChangeHolderState.Invoke();
        });
        return;
    }
    // Reached only when a top pour would move nothing, so an active booster is not used where an
    // ordinary pour works.
    if (isActiveBottom && PourAmount(from, to, PourFrom::Bottom) > 0) {
        StartPour(p, holder, PourFrom::Bottom, [this](bool landed) {
            // The booster is spent by a bottom pour that moved liquid, not by one that bounced.
            if (landed) ActiveBottomEffect(false);
            OnChangeHolderState.Invoke();
        });
        return;
    }
    // Neither kind of pour fits, so the selection moves to the tapped bottle.
    p->ClearPending();
    holder->StartPending();
}

void LevelManager::RemoveListHolderMove(Holder* fromHolder) {
    auto it = std::find(_holdersTransferList.begin(), _holdersTransferList.end(), fromHolder);
    // A bottle that is not in the list is left alone; erase on end() would be undefined behaviour.
    if (it != _holdersTransferList.end()) _holdersTransferList.erase(it);
}

bool LevelManager::IsHavePouring() const {
    // Judged from the receivers: a bottle counts while its ListIDBottlePouring has entries.
    return std::any_of(_holders.begin(), _holders.end(), [](const Holder* h) { return h->IsReceiving(); });
}

// --- landing ------------------------------------------------------------------------------------

const std::vector<PourBottle>& LevelManager::LandedShapes() const {
    // One buffer is refilled on each call, so the returned reference shows new contents after the
    // next call; copy it to keep a snapshot. Entry i belongs to _holders[i], and the capacity
    // reserved in LoadLevel spares an allocation.
    landedShapes_.clear();
    for (const Holder* h : _holders) landedShapes_.push_back(h->LandedShape());
    return landedShapes_;
}

void LevelManager::CheckAndGameOver() {
    // The win is judged on landed liquid, so a pour still in the air cannot end the level early.
    // If the board is not won, listeners learn whether a move remains.
    if (IsBoardWon(LandedShapes()))
        OverTheGame();
    else
        OnNotificationMove.Invoke(CheckMove());
}

void LevelManager::OverTheGame() {
    if (CurrentState != State::Playing) return;
    CurrentState = State::Over;
    VibrationManager::Vibrate(VibrationManager::Moment::Win);
    for (MoveData& record : _undoStack) GiveBackUndoRecord(std::move(record));
    _undoStack.clear();
    for (PourInFlight& pour : poursInFlight_) pour.record = kNoRecord;
    _holdersTransferList.clear();
    DeleteSaveGame();
    // A designer's level from a file is no step of the player's: no progress, no best.
    if (!fromFile_) {
        ResourceManager::CompleteLevel(GameMode, Level.no);
        // Daily levels are drawn anew each day and share their numbers across folders: only the main
        // sequence keeps the player's best.
        if (GameMode == GameMode::Undefined) BestMoves::Record(Level.no, _moves);
    }
    Engine::Tweens::DelayedCall(
        0.5f,
        [] {
            LevelCompleted.Invoke();
            if (SoundController* sc = SoundController::Instance()) sc->PlaySound(AUDIO_KEY::SOUND_GAME_VICTORY, 1.0f);
        },
        true, &gameObject());
}

bool LevelManager::CheckMove() const {
    const std::vector<PourBottle>& shapes = LandedShapes();
    // Every ordered pair is tried, since a pour from j to k differs from one from k to j; 5
    // bottles give up to 20 tests, ending at the first hit. The bottom booster is not considered.
    for (size_t j = 0; j < shapes.size(); ++j)
        for (size_t k = 0; k < shapes.size(); ++k)
            if (j != k && PoursWholeLayer(shapes[j], shapes[k])) return true;
    return false;
}

void LevelManager::CheckMoveWhenStartGame() { OnNotificationMove.Invoke(CheckMove()); }

// --- display ------------------------------------------------------------------------------------

void LevelManager::UpdateColorMode() {
    for (Holder* h : _holders) h->UpdateColorMode();
}

void LevelManager::SkinsPanel_OnUpdateSkin() {
    // Reads the configured bottle again and overwrites the current selection before passing it to
    // the overload that redraws the board.
    GameConfig::ID_BOTTLE_SELECT = GameConfig::ID_BOTTLE();
    SkinsPanel_OnUpdateSkin(GameConfig::ID_BOTTLE_SELECT);
}

void LevelManager::SkinsPanel_OnUpdateSkin(int idBottle) {
    GameConfig::ID_BOTTLE_SELECT = idBottle;
    auto skin = ResourceManager::LoadBottle(idBottle);
    auto maskSprite = ResourceManager::LoadMask(idBottle);
    auto back = ResourceManager::LoadBack(idBottle);
    auto finish = ResourceManager::LoadBottleFinish(idBottle);
    arraySurface = ResourceManager::LoadSurface(idBottle, maxWater);
    for (Holder* h : _holders) {
        h->ChangeSkin(skin, maskSprite, back, finish);
        h->SetStateObjectCover(false);
    }
    // The board's size and the camera follow the glass and the pour table, which are the skin's.
    if (!_holders.empty()) RefitCamera();
}

}  // namespace Vialora
