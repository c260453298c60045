// Undo history, the three boosters, the skin try-out and the saved game of LevelManager.
#include <algorithm>

#include "audio/vibration_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "core/resource_manager.h"
#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "platform/debug.h"
#include "platform/simple_frame_task.h"
#include "platform/time.h"

using Engine::SimpleFrameTask;

namespace Vialora {

// --- undo ---------------------------------------------------------------------------------------

std::vector<std::pair<int, float>> LevelManager::ConvertLiquidDataFromLiquid(const std::vector<Liquid*>& liquids) {
    std::vector<std::pair<int, float>> out;
    out.reserve(liquids.size());
    ConvertLiquidDataFromLiquid(liquids, out);
    return out;
}

// Layers run from the bottom of the bottle to its top, each as its colour group and its units;
// AddOnTop, TakeFrom and UndoLiquid work on lists in this form. Clearing keeps the capacity of
// `out`, so a reused record is filled in place.
void LevelManager::ConvertLiquidDataFromLiquid(const std::vector<Liquid*>& liquids,
                                               std::vector<std::pair<int, float>>& out) {
    out.clear();
    for (const Liquid* l : liquids) out.emplace_back(l->GroupId(), static_cast<float>(l->ValueReal()));
}

void LevelManager::KeepUndoRecords() {
    // One more layer than the capacity: a record brought up to date by a landing can gain a layer
    // on top before the one under it is taken.
    const size_t layers = static_cast<size_t>(std::max(maxWater, 1)) + 1;
    _undoStack.reserve(kKeptRecords);
    spareRecords_.reserve(kKeptRecords);
    // Records in the history count towards the total, so loading a board again tops the pool up
    // instead of adding another 256.
    while (spareRecords_.size() + _undoStack.size() < kKeptRecords) {
        MoveData record;
        record.listLiquidFromHolder.reserve(layers);
        record.listLiquidToHolder.reserve(layers);
        spareRecords_.push_back(std::move(record));
    }
    // Spares kept from an earlier board may have been sized for a smaller capacity. For those with
    // enough room the reserve does nothing.
    for (MoveData& record : spareRecords_) {
        record.listLiquidFromHolder.reserve(layers);
        record.listLiquidToHolder.reserve(layers);
    }
}

MoveData LevelManager::TakeUndoRecord() {
    // Past kKeptRecords the pool runs dry and a fresh record, without reserved lists, takes over;
    // the pour works the same but may allocate.
    if (spareRecords_.empty()) return {};
    MoveData record = std::move(spareRecords_.back());
    spareRecords_.pop_back();
    return record;
}

// Clearing drops the layers but not the lists' memory, which is what makes the record worth
// keeping. The caller must still remove the moved-from entry from _undoStack.
void LevelManager::GiveBackUndoRecord(MoveData&& record) {
    record.listLiquidFromHolder.clear();
    record.listLiquidToHolder.clear();
    spareRecords_.push_back(std::move(record));
}

// Takes what the two bottles hold at this moment, without the pours still in the air; OnPourLanded
// adds those as they land. Bottles are stored by index, and IndexOf gives -1 for one that is not
// on the board.
void LevelManager::SetUndoStack(Holder* fromHolder, Holder* toHolder) {
    MoveData record = TakeUndoRecord();
    record.idFromHolder = IndexOf(fromHolder);
    ConvertLiquidDataFromLiquid(fromHolder->Liquids(), record.listLiquidFromHolder);
    record.idToHolder = IndexOf(toHolder);
    ConvertLiquidDataFromLiquid(toHolder->Liquids(), record.listLiquidToHolder);
    _undoStack.push_back(std::move(record));
}

void LevelManager::StartPour(Holder* from, Holder* to, PourFrom side, std::function<void(bool landed)> completion) {
    // The record must be taken before the task can move any liquid, and pushed before the entry
    // below, which refers to it as the last index of _undoStack.
    SetUndoStack(from, to);
    AddListHolderMove(from);
    const int id = ++lastPourId_;
    poursInFlight_.push_back(
        {id, _undoStack.size() - 1, false, from, to, side, std::move(completion), Engine::Time::time()});
    // The callbacks carry only the pour's id and find the rest in its entry: that small, they fit
    // inside std::function, and starting a pour allocates nothing.
    auto landed = [this, id](const PourLanding& landing) {
        // The entry is looked up by id at each callback because poursInFlight_ grows and shrinks
        // meanwhile, which would leave a kept pointer or iterator dangling.
        auto it = FindPour(id);
        const Holder* receiver = it != poursInFlight_.end() ? it->to : nullptr;
        // Counting the landing comes before the win check: a winning pour must already be in
        // _moves when OverTheGame records the player's best, and that call also clears the history
        // this step updates.
        if (it != poursInFlight_.end()) OnPourLanded(id, it->from, it->to, landing, it->side);
        CheckAndGameOver();
        // A landing that wins has the win's pulse.
        if (CurrentState != State::Over)
            VibrationManager::Vibrate(receiver && receiver->IsFinish() ? VibrationManager::Moment::BottleComplete
                                                                       : VibrationManager::Moment::Landing);
    };
    auto task = side == PourFrom::Top ? from->MoveAndTransferLiquid(to, landed)
                                      : from->MoveAndTransferLiquidByBottom(to, landed);
    StartTask(SimpleFrameTask::FrameTaskEnumerator(std::move(task), [this, id] {
        auto it = FindPour(id);
        if (it == poursInFlight_.end()) return;
        Holder* source = it->from;
        // The tap's frame counts as the pour's first.
        lastPourSeconds_ = static_cast<float>(Engine::Time::time() - it->startedAt) + Engine::Time::deltaTime();
        // The completion is moved out first, since EndPour erases the entry that holds it. It runs
        // last, so its listeners find the pour gone from both lists and may start or undo another.
        std::function<void(bool)> done = std::move(it->completion);
        const bool moved = EndPour(id);
        RemoveListHolderMove(source);
        if (done) done(moved);
    }));
}

namespace {
// Liquid of the same group merges with the top layer: two units of group 5 on (5, 1) make (5, 3),
// while on (7, 1) they become a new layer (5, 2).
void AddOnTop(std::vector<std::pair<int, float>>& layers, int groupId, int units) {
    if (!layers.empty() && layers.back().first == groupId)
        layers.back().second += static_cast<float>(units);
    else
        layers.emplace_back(groupId, static_cast<float>(units));
}
// Takes from one end layer only, as a pour moves a single group. Taking 2 from (5, 3) leaves (5,
// 1); taking 3 removes the layer, so no empty layer stays in a record.
void TakeFrom(std::vector<std::pair<int, float>>& layers, bool bottom, int units) {
    if (layers.empty()) return;
    auto it = bottom ? layers.begin() : layers.end() - 1;
    it->second -= static_cast<float>(units);
    if (it->second <= 0.0f) layers.erase(it);
}
}  // namespace

std::vector<LevelManager::PourInFlight>::iterator LevelManager::FindPour(int pour) {
    return std::find_if(poursInFlight_.begin(), poursInFlight_.end(), [pour](const auto& p) { return p.id == pour; });
}

void LevelManager::OnPourLanded(int pour, const Holder* source, const Holder* receiver, const PourLanding& landing,
                                PourFrom side) {
    auto it = FindPour(pour);
    if (it == poursInFlight_.end()) return;
    it->landed = true;
    ++_moves;
    if (it->record == kNoRecord) return;
    const int from = IndexOf(source), to = IndexOf(receiver);
    // Every record above this pour's own was taken after it started and before it landed, so each
    // lacks this landing. If A pours two units of group 3 into B holding (3, 1), and C starts for
    // B meanwhile, C's record of B goes from (3, 1) to (3, 3). The pour's own record stays as the
    // board was before it.
    for (size_t i = it->record + 1; i < _undoStack.size(); ++i) {
        MoveData& m = _undoStack[i];
        for (auto [id, snapshot] :
             {std::pair{m.idFromHolder, &m.listLiquidFromHolder}, std::pair{m.idToHolder, &m.listLiquidToHolder}}) {
            if (id == to) AddOnTop(*snapshot, landing.groupId, landing.units);
            if (id == from) TakeFrom(*snapshot, side == PourFrom::Bottom, landing.units);
        }
    }
}

bool LevelManager::EndPour(int pour) {
    auto it = FindPour(pour);
    if (it == poursInFlight_.end()) return false;
    const PourInFlight ended = std::move(*it);
    poursInFlight_.erase(it);
    // Only a pour that moved nothing loses its record. After a win the index is kNoRecord and the
    // history is already empty, so there is nothing to remove.
    if (!ended.landed && ended.record != kNoRecord && ended.record < _undoStack.size()) {
        const auto at = _undoStack.begin() + static_cast<std::ptrdiff_t>(ended.record);
        MoveData taken = std::move(*at);
        _undoStack.erase(at);
        GiveBackUndoRecord(std::move(taken));
        // Erasing shifts the later records down by one, and the pours that point at them must
        // follow: with records 3, 4 and 5 in flight, ending 4 unlanded turns 5 into 4 and leaves 3
        // alone.
        for (PourInFlight& other : poursInFlight_)
            if (other.record != kNoRecord && other.record > ended.record) --other.record;
    }
    return ended.landed;
}

bool LevelManager::HaveUndo() const { return !_undoStack.empty() && !IsHavePouring(); }

void LevelManager::Help(ItemType kind) {
    switch (kind) {
        case ItemType::UNDO: Help_Undo(); break;
        case ItemType::HINT: Help_Hint(); break;
        case ItemType::EXPAND: Help_Expand(); break;
        case ItemType::BOTTOM: Help_Bottom(); break;
    }
}

void LevelManager::Help_Undo() {
    if (CurrentState != State::Playing) return;
    // Waits until every source bottle is home. Then no entry in poursInFlight_ holds an index into
    // the history, and popping the last record can't leave one pointing past the end.
    if (_undoStack.empty() || !_holdersTransferList.empty()) return;
    MoveData move = std::move(_undoStack.back());
    _undoStack.pop_back();
    _moves = std::max(0, _moves - 1);
    // An index outside the board, such as the -1 of an unknown bottle, gives null and that half of
    // the undo is skipped.
    auto at = [this](int i) {
        return i >= 0 && i < static_cast<int>(_holders.size()) ? _holders[static_cast<size_t>(i)] : nullptr;
    };
    if (Holder* from = at(move.idFromHolder)) from->UndoLiquid(move.listLiquidFromHolder);
    if (Holder* to = at(move.idToHolder)) to->UndoLiquid(move.listLiquidToHolder);
    GiveBackUndoRecord(std::move(move));
    OnNotificationMove.Invoke(CheckMove());
}

void LevelManager::OnClickUndo() {
    if (CurrentState != State::Playing) return;
    if (_undoStack.empty() || !_holdersTransferList.empty()) return;
    GiveBackUndoRecord(std::move(_undoStack.back()));
    _undoStack.pop_back();
}

// --- boosters -----------------------------------------------------------------------------------

std::pair<Holder*, Holder*> LevelManager::GetHoldersEnable() const {
    std::vector<std::pair<Holder*, Holder*>> sameColour, emptyTarget;
    // The shapes stand in the same order as _holders, so one index serves both. The reference is
    // to the shared buffer and holds only until LandedShapes is called again.
    const std::vector<PourBottle>& shapes = LandedShapes();
    for (size_t i = 0; i < _holders.size(); ++i) {
        for (size_t j = 0; j < _holders.size(); ++j) {
            if (i == j || !PoursWholeLayer(shapes[i], shapes[j])) continue;
            (shapes[j].IsEmpty() ? emptyTarget : sameColour).emplace_back(_holders[i], _holders[j]);
        }
    }
    // A pour onto a matching colour is preferred; an empty bottle is used up only when no such
    // pour exists. Among equals the choice is random.
    if (!sameColour.empty())
        return sameColour[static_cast<size_t>(ResourceManager::RandomRange(0, static_cast<int>(sameColour.size())))];
    if (!emptyTarget.empty())
        return emptyTarget[static_cast<size_t>(ResourceManager::RandomRange(0, static_cast<int>(emptyTarget.size())))];
    return {nullptr, nullptr};
}

bool LevelManager::Help_Hint() {
    if (CurrentState != State::Playing) return false;
    if (!_holdersTransferList.empty()) return false;
    // Plain names, not a structured binding: the browser build's compiler cannot capture those.
    const auto holders = GetHoldersEnable();
    Holder* a = holders.first;
    Holder* b = holders.second;
    // False tells the caller that no pour was started, as on a board with no whole layer to move.
    // True means only that one began; whether it landed is known in the completion.
    if (!a || !b) return false;
    a->SetIsFront(true);
    StartPour(a, b, PourFrom::Top, [this](bool landed) {
        if (landed) ActiveBottomEffect(false);
        OnChangeHolderState.Invoke();
    });
    return true;
}

void LevelManager::Help_Expand() {
    if (CurrentState != State::Playing) return;
    Engine::Debug::Log("Expand");
    if (!canExpand) {
        Engine::Debug::LogError("Can't expand");
        return;
    }
    // One extra bottle for each loaded board: only LoadLevel sets this back to true.
    canExpand = false;
    const int n = Level.map ? static_cast<int>(Level.map->size()) : static_cast<int>(_holders.size());
    float expectWidth = 0.0f;
    const std::vector<glm::vec2> positions = PositionsForHolders(n + 1, expectWidth);
    FitCamera(expectWidth);
    // Positions are laid out for n + 1 bottles. With n = 9, indexes 0 to 8 move to their new
    // places and index 9 builds the extra bottle.
    for (int i = 0; i <= n; ++i) {
        const glm::vec2 pos = positions[static_cast<size_t>(i)];
        if (i < static_cast<int>(_holders.size())) {
            _holders[static_cast<size_t>(i)]->ChangePosition(pos);
            continue;
        }
        if (!holderTemplate) break;
        Holder& h = holderTemplate(nullptr, {pos.x, pos.y, 0.0f});
        const int skin = GameConfig::ID_BOTTLE_SELECT;
        h.ChangeSkin(ResourceManager::LoadBottle(skin), ResourceManager::LoadMask(skin),
                     ResourceManager::LoadBack(skin), ResourceManager::LoadBottleFinish(skin));
        h.Init(maxWater, {}, static_cast<int>(_holders.size()));
        // The bottle joins the board before CheckMove, so that it counts as a target and a dead
        // end can be reported as lifted.
        _holders.push_back(&h);
        OnNotificationMove.Invoke(CheckMove());
    }
    FitBoard(positions);
}

void LevelManager::Help_Bottom() {
    Engine::Debug::Log("Bottom");
    if (!isActiveBottom) ActiveBottomEffect(true);
}

// The flag is what OnClickHolder reads to allow a bottom pour when a top one can't be made; the
// loop keeps the bottles' display in step with it.
void LevelManager::ActiveBottomEffect(bool isActive) {
    isActiveBottom = isActive;
    for (Holder* h : _holders) h->ActiveObjectBottom(isActive);
}

void LevelManager::GetBottleTry(int level) {
    // The try-out offers a skin and records that it did (the get-skin pop-up opens from the level
    // start's offers); a file's level number is no step of the player's way.
    skinOffered_ = -1;
    // From level 10 on, the first three levels of each ten qualify: 10, 11, 12, then 20, 21, 22.
    // Level 9 and level 13 do not.
    const bool applies = !fromFile_ && !_holders.empty() && level >= 10 && !GameConfig::IsRequestLevel(level) &&
                         GameMode != GameMode::DailyChallenge &&
                         (level % 10 == 0 || level % 10 == 1 || level % 10 == 2);
    if (applies) {
        for (int id = 0; id < GameConfig::TOTAL_BOTTLE; ++id) {
            // The first skin neither unlocked nor already offered is worn. Levels ending in 0 and
            // 1 record nothing, so the search can come to the same skin again until the level
            // ending in 2 marks it as offered.
            if (GameConfig::IsUnlock(true, id) || GameConfig::IsRequestBottle(id)) continue;
            SkinsPanel_OnUpdateSkin(id);
            if (level % 10 == 2) {
                GameConfig::RequestBottle(id);
                GameConfig::RequestLevel(level);
                skinOffered_ = id;
            }
            // Leaving here keeps the try-out skin on; the call at the end would put the player's
            // chosen one back. That call also serves when every skin is passed over.
            return;
        }
    }
    SkinsPanel_OnUpdateSkin();
}

// --- saved game ---------------------------------------------------------------------------------

void LevelManager::SaveGame() {
    // The one saved-game slot is the player's; a designer's level never takes it.
    if (_holders.empty() || fromFile_) return;
    if (GameMode != GameMode::DailyChallenge && Level.no < 3) return;
    // A finished board must not be written: OverTheGame has cleared the slot, and a pause after
    // the win would fill it again.
    if (CurrentState != State::Playing) return;
    Vialora::Level saved;
    saved.no = Level.no;
    saved.maxWaterInTube = Level.maxWaterInTube;
    saved.best = Level.best;
    // LoadLevel starts its count from this value, so a resumed game goes on counting.
    saved.moves = _moves;
    saved.map.emplace();
    // Each layer is written as one value per unit, bottom first: (5, 3) becomes 5, 5, 5. An empty
    // bottle still gets its column, and an extra bottle is saved like the others.
    for (const Holder* h : _holders) {
        LevelColumn column;
        for (const Liquid* l : h->Liquids())
            for (int u = 0; u < l->ValueReal(); ++u) column.values.push_back(l->GroupId());
        saved.map->push_back(std::move(column));
    }
    const std::string text = LevelFormat::Serialize(saved);
    if (GameMode == GameMode::DailyChallenge)
        GameStatics::SetDATA_DAILY_LEVEL(text);
    else
        GameStatics::SetDATA_NOMAL_LEVEL(text);
}

void LevelManager::DeleteSaveGame() {
    // OverTheGame calls this for every won board, so the check here keeps a win on a level from a
    // file from wiping the player's own saved game.
    if (fromFile_) return;
    if (GameMode == GameMode::DailyChallenge)
        GameStatics::SetDATA_DAILY_LEVEL("");
    else
        GameStatics::SetDATA_NOMAL_LEVEL("");
}

}  // namespace Vialora
