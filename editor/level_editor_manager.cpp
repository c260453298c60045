/*
 * Runs the level editor's board: taps lift bottles and pour between them, and buttons edit, check,
 * save, load, play and solve the level. The bottles' entry lists hold the contents; BuildLevel
 * turns them into a Level for the validator, the solver and the files, and ApplyLevel rebuilds the
 * bottles from one. _isTransfer is the shared lock, set during a pour or a replay. Commands that
 * would disturb the board pass through Busy, which queues them in waiting_, and Update runs the
 * queue once the lock is open.
 */
#include "editor/level_editor_manager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "content/level_files.h"
#include "editor/holder_editor.h"
#include "editor/level_play.h"
#include "platform/application.h"
#include "platform/atomic_file.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/simple_frame_task.h"
#include "platform/ui/event_system.h"
#include "puzzle/board.h"
#include "puzzle/level.h"
#include "puzzle/level_limits.h"

namespace LevelEditor {
namespace {

namespace fs = std::filesystem;

int CeilUnits(float amount) { return static_cast<int>(std::ceil(amount)); }

}  // namespace

// --- start and taps -------------------------------------------------------------------------

void LevelEditorManager::Start() {
    // A save killed halfway leaves its temporary file beside the levels; it was never committed.
    Engine::RemoveStaleTemporaryFilesIn(LevelFilePath(1).parent_path());
    totalWater = defaultWater;
    for (size_t i = 0; i < arrayButtonCollor.size(); ++i) {
        ButtonPickColorEditor* b = arrayButtonCollor[i];
        // Skipped buttons still use up their index, since the place in the palette is the colour
        // id: with button 1 inactive, the others keep ids 0 and 2.
        if (!b || !b->gameObject().activeInHierarchy()) continue;
        b->SetAction(static_cast<int>(i));
        _colorSubscriptions.push_back(
            b->OnClick.Subscribe([this](ButtonPickColorEditor::Type type, int value, glm::vec4 color) {
                OnClickColor(type, value, color);
            }));
    }
    OnClickPickColor();
    if (popupInfor)
        _inforSubscription =
            popupInfor->OnClick.Subscribe([this](PopupInfor::Type t, int id) { OnPopupInforClick(t, id); });
    if (popupWarning)
        _warningSubscription = popupWarning->OnClick.Subscribe(
            [this](PopupWarning::TypePopup t, PopupWarning::ButtonType b) { OnPopupWarningClick(t, b); });
    // Back from playing the level: the board, its number and whether it was in a file, as they were.
    if (auto board = LevelPlay::TakeReturningBoard()) {
        ApplyLevel(board->level);
        loadedLevel = idLevelSave = board->levelNumber;
        inFile_ = board->inFile;
    }
}

bool LevelEditorManager::AnyPanelOpen() const {
    return (popupInfor && popupInfor->IsActive()) || (popupWarning && popupWarning->IsActive()) ||
           (popupNotification && popupNotification->IsActive());
}

void LevelEditorManager::Update() {
    // Here rather than in the transfer's own ending, so a waiting reset does not end the task that
    // is finishing the transfer.
    if (!_isTransfer && !waiting_.empty()) RunWaitingCommands();
    // A board in mid-transfer holds a unit in two places, and a replay shows boards on the way.
    if (!_isTransfer && !replaying_) analysis.Request(BuildLevel(0));
    // Comes before the click test, so a finished search is taken on frames without a tap too.
    analysis.Poll();
    if (!Engine::Input::GetMouseButtonDown(0)) return;
    const bool overUi = PointerOverUi ? PointerOverUi() : Engine::EventSystem::IsPointerOverGameObject();
    // An open panel is modal: the board behind it does not take taps.
    if (overUi || AnyPanelOpen() || !_camera) return;
    const glm::vec3 world = _camera->ScreenToWorldPoint(Engine::Input::mousePosition());
    Engine::Collider2D* hit = Engine::Physics2D::OverlapPoint({world.x, world.y});
    if (!hit) return;
    if (HolderEditor* c = hit->gameObject().GetComponent<HolderEditor>()) HandleTap(c);
}

// With nothing lifted, a tap lifts the bottle; on the lifted bottle it puts it down. With another
// bottle lifted, the pick tool moves the selection, while the shuffle tool pours one unit, or puts
// the lifted bottle down if no pour is possible. Taps during a transfer are dropped, not queued.
void LevelEditorManager::HandleTap(HolderEditor* c) {
    if (_isTransfer || !waiting_.empty()) return;
    HolderEditor* p = nullptr;
    for (HolderEditor* h : listHolderEditor)
        if (h->IsPending()) {
            p = h;
            break;
        }
    if (p && p != c) {
        if (gameState == State::pickColor) {
            c->StartPending();
            p->ClearPending();
            holderEditorSelected = c;
        } else if (c->IsFull() || p->Liquids().empty()) {
            p->ClearPending();
        } else {
            // Set before the task starts, so that a command later in this same frame already
            // waits. The ending clears it after the bottle is home, not when the unit lands.
            _isTransfer = true;
            p->StartTask(Engine::SimpleFrameTask::FrameTaskEnumerator(p->MoveAndTransferLiquid(c, nullptr),
                                                                      [this] { _isTransfer = false; }));
        }
    } else if (c->IsPending()) {
        c->ClearPending();
        holderEditorSelected = nullptr;
    } else {
        c->StartPending();
        holderEditorSelected = c;
    }
}

// True means the caller must return at once: the command has been stored and will run again from
// its beginning, with the arguments its lambda copied. A queue that is not empty also counts as
// busy, so a new command cannot overtake older ones.
bool LevelEditorManager::Busy(const char* command, std::function<void()> again) {
    if (!_isTransfer && waiting_.empty()) return false;
    Engine::Debug::Log(std::string("Level editor: ") + command + " waits until the transfer has finished");
    waiting_.push_back(std::move(again));
    return true;
}

void LevelEditorManager::RunWaitingCommands() {
    std::vector<std::function<void()>> commands;
    // The queue must be empty before the commands run. They call Busy again, and with entries
    // still in waiting_ they would queue themselves anew instead of acting.
    commands.swap(waiting_);
    for (size_t i = 0; i < commands.size(); ++i) {
        commands[i]();
        // No waiting command starts a transfer, but should one, the rest wait for it in turn.
        if (_isTransfer) {
            // The rest go in front of anything queued meanwhile, which keeps the order of the
            // clicks: if the first of three starts a transfer, the second and third head the
            // queue.
            waiting_.insert(waiting_.begin(), commands.begin() + static_cast<std::ptrdiff_t>(i) + 1, commands.end());
            return;
        }
    }
}

// --- tools and palette ------------------------------------------------------------------------

void LevelEditorManager::OnClickPickColor() {
    if (Busy("the pick tool", [this] { OnClickPickColor(); })) return;
    if (pickColorPanel) pickColorPanel->SetActive(true);
    gameState = State::pickColor;
}

void LevelEditorManager::OnClickShuffleColor() {
    if (Busy("the shuffle tool", [this] { OnClickShuffleColor(); })) return;
    // The shuffle tool starts with no selection; a bottle left lifted would be taken as the source
    // of the next tap's pour.
    if (holderEditorSelected) holderEditorSelected->ClearPending();
    holderEditorSelected = nullptr;
    if (pickColorPanel) pickColorPanel->SetActive(false);
    gameState = State::shuffleColor;
}

void LevelEditorManager::OnClickColor(ButtonPickColorEditor::Type type, int value, glm::vec4 color) {
    // The selection is asked for when the pick runs: a waiting remove may have taken it away.
    if (Busy("a colour pick", [this, type, value, color] { OnClickColor(type, value, color); })) return;
    if (!holderEditorSelected) {
        ShowNotification(kMessageSelectBottle);
        return;
    }
    // Clearing empties the whole bottle, while a pick adds one unit on top. PickLiquid ignores a
    // pick on a full bottle.
    if (type == ButtonPickColorEditor::Type::clearColor)
        holderEditorSelected->ClearColor();
    else
        holderEditorSelected->PickLiquid(value, 1);
}

void LevelEditorManager::OnEndEditNumberWater(const std::string& text) {
    // The field shows the capacity in use: text that is no number, a value raised to the
    // smallest capacity, and a change still waiting for a transfer all show what the bottles hold.
    numberWaterInTube = std::to_string(totalWater);
    const auto n = ParseWholeNumber(text);
    if (!n || Busy("a capacity change", [this, text] { OnEndEditNumberWater(text); })) return;
    // The default capacity is also the smallest: if it is 4, typing 2 gives 4 and typing 6 gives
    // 6.
    totalWater = std::max(*n, defaultWater);
    numberWaterInTube = std::to_string(totalWater);
    // Lowering the capacity cuts contents from the top, and raising it again does not bring them
    // back. Entries of 3 and 3 under a capacity of 4 become 3 and 1.
    for (HolderEditor* h : listHolderEditor) h->SetMaxWater(totalWater);
}

// --- bottles ------------------------------------------------------------------------------------

void LevelEditorManager::OnClickAddTube() {
    if (Busy("adding a bottle", [this] { OnClickAddTube(); })) return;
    AddTube();
}

// Does not ask Busy, because ApplyLevel needs its bottles at once and fills them straight
// afterwards.
void LevelEditorManager::AddTube() {
    HolderEditor& h = holderTemplate(&transform());
    // Hidden until it has its capacity and place, so it is not seen at the template's origin. It
    // must be in the list before the layout, which counts the list to centre the rows.
    h.gameObject().SetActive(false);
    h.SetMaxWater(totalWater);
    listHolderEditor.push_back(&h);
    SetPositionHolders();
    h.gameObject().SetActive(true);
    FitCamera();
}

void LevelEditorManager::OnClickRemoveTube() {
    if (Busy("removing a bottle", [this] { OnClickRemoveTube(); })) return;
    if (!holderEditorSelected) {
        ShowNotification(kMessageSelectBottle);
        return;
    }
    // Taken off the list first, so the layout below closes the gap. The object itself lives until
    // the end of the frame and is therefore hidden as well.
    std::erase(listHolderEditor, holderEditorSelected);
    Engine::GameObject::Destroy(&holderEditorSelected->gameObject());
    holderEditorSelected->gameObject().SetActive(false);
    holderEditorSelected = nullptr;
    FitCamera();
    SetPositionHolders();
}

void LevelEditorManager::OnClickReset() {
    if (Busy("a reset", [this] { OnClickReset(); })) return;
    DestroyAllHolders();
}

// Empties the board but keeps the capacity. The selection must go too, or the next tool would act
// on a destroyed bottle.
void LevelEditorManager::DestroyAllHolders() {
    for (HolderEditor* h : listHolderEditor) {
        Engine::GameObject::Destroy(&h->gameObject());
        h->gameObject().SetActive(false);
    }
    listHolderEditor.clear();
    holderEditorSelected = nullptr;
}

// Up to six bottles stand in one centred row: three at a spacing of 2 around x = 0 stand at -2, 0
// and 2. From seven on there are two rows, each centred by itself, and the upper one takes the odd
// bottle: seven split into 4 and 3.
void LevelEditorManager::SetPositionHolders() {
    const glm::vec3 p = transform().Position();
    const float d = _minXDistanceBetweenHolders;
    const int n = static_cast<int>(listHolderEditor.size());
    const float aspect = static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height());
    if (n < 7) {
        for (int i = 0; i < n; ++i)
            listHolderEditor[static_cast<size_t>(i)]->SetPosition(
                {p.x - static_cast<float>(n - 1) * d / 2.0f + static_cast<float>(i) * d, p.y - 1.0f});
        return;
    }
    const int a = (n + 1) / 2;
    const float w = std::max(4.0f * d, static_cast<float>(a + 1) * d);
    // w / aspect is the height FitCamera makes visible for this many bottles, so the rows lie a
    // third of the view apart. The width rule here and the one in FitCamera must change together.
    const float v = w / aspect / 6.0f;
    for (int i = 0; i < a; ++i)
        listHolderEditor[static_cast<size_t>(i)]->SetPosition(
            {p.x - static_cast<float>(a - 1) * d / 2.0f + static_cast<float>(i) * d, p.y + v - 1.0f});
    for (int j = 0; j < n - a; ++j)
        listHolderEditor[static_cast<size_t>(a + j)]->SetPosition(
            {p.x - static_cast<float>(n - a - 1) * d / 2.0f + static_cast<float>(j) * d, p.y - v - 1.0f});
}

void LevelEditorManager::FitCamera() {
    if (!_camera) return;
    const float d = _minXDistanceBetweenHolders;
    const int n = static_cast<int>(listHolderEditor.size());
    // The width to show: at least four spacings, so that a few bottles are not blown up, and for
    // two rows one spacing more than the longer row. Seven bottles have a longer row of 4 and get
    // 5 spacings.
    const float w = n < 7 ? std::max(d * static_cast<float>(n), 4.0f * d)
                          : std::max(4.0f * d, static_cast<float>((n + 1) / 2 + 1) * d);
    // The orthographic size is half the visible height. A width of 10 on a 1080 by 1920 screen
    // gives 5 * 1920 / 1080, about 8.9.
    _camera->SetOrthographicSize(w * 0.5f * static_cast<float>(Engine::Screen::height()) /
                                 static_cast<float>(Engine::Screen::width()));
}

// --- validation ---------------------------------------------------------------------------------

std::string LevelEditorManager::UnfilledColours(const Level& level) {
    std::string list;
    for (const Vialora::ColourTotal& t : Vialora::UnfilledColours(level))
        list += "[" + std::to_string(t.colour) + ":" + std::to_string(t.units) + "] ";
    return list;
}

bool LevelEditorManager::ValidateLevel() {
    const std::string list = UnfilledColours(BuildLevel(0));
    if (!list.empty()) {
        validationResult = kMessageUnfilled + list;
        Engine::Debug::LogError(validationResult);
        return false;
    }
    validationResult = kMessageAllFilled;
    Engine::Debug::Log(kMessageAllFilled);
    return true;
}

void LevelEditorManager::OnClickValidate() {
    // A board in mid-transfer holds a unit in two places; it is judged once the unit has landed.
    if (Busy("validating", [this] { OnClickValidate(); })) return;
    ValidateLevel();
}

// --- files --------------------------------------------------------------------------------------

fs::path LevelEditorManager::LevelFilePath(int n) {
    return Vialora::Content::LevelPath(Engine::Application::persistentDataPath(), "LevelCreated", n);
}

// Reads the entry lists, not the drawn layers, so in mid-transfer it still shows the unit in the
// source. Boards built to be judged or compared use number 0, so that their number cannot make
// them differ.
Level LevelEditorManager::BuildLevel(int n) const {
    Level level;
    level.no = n;
    level.maxWaterInTube = totalWater;
    level.map.emplace();
    for (const HolderEditor* h : listHolderEditor) {
        LevelColumn column;
        // Spreads an entry into single units, bottom first: colour 2 with amount 3 becomes 2, 2,
        // 2. A part of a unit counts as a whole one, and a negative amount gives none.
        for (const LiquidData& d : h->listLiquidData())
            column.values.insert(column.values.end(), static_cast<size_t>(std::max(CeilUnits(d.value), 0)), d.groupId);
        level.map->push_back(std::move(column));
    }
    return level;
}

// Empty when neither check objects. SaveLevel uses it for a warning only: the level has been
// written by then, so unfinished work can be kept.
std::string LevelEditorManager::GameRefusal(const Level& level) {
    std::string out;
    if (const std::string problem = Vialora::LevelLimitProblem(level); !problem.empty())
        out += "Game từ chối: " + problem + ".\n";
    if (const std::string list = UnfilledColours(level); !list.empty()) out += kMessageUnfilled + list + "\n";
    return out;
}

void LevelEditorManager::OnClickSaveLevel() {
    if (listHolderEditor.empty()) {
        ShowNotification(kMessageNeedBottle);
        return;
    }
    if (popupInfor) popupInfor->SetActive(true, PopupInfor::Type::saveLevel, "Save Level");
}

void LevelEditorManager::OnClickLoadLevel() {
    // An empty board has nothing to lose, so the number is asked for directly. Otherwise the
    // warning comes first, and its OK button opens the number panel.
    if (listHolderEditor.empty()) {
        if (popupInfor) popupInfor->SetActive(true, PopupInfor::Type::loadLevel, "Load Level");
        return;
    }
    if (popupWarning) popupWarning->SetActive(true, PopupWarning::TypePopup::warningLoadLevel, kMessageLoadWarning);
}

void LevelEditorManager::OnPopupInforClick(PopupInfor::Type type, int levelID) {
    if (levelID <= 0) {
        ShowNotification(kMessageLevelNumber);
        return;
    }
    if (type == PopupInfor::Type::saveLevel) {
        std::error_code ec;
        if (!fs::exists(LevelFilePath(levelID), ec)) {
            // SaveLevel hides the number field once the file is written, and only then.
            SaveLevel(levelID);
            return;
        }
        // Keeps the number while the overwrite question is open; the warning's event carries only
        // its type and the button.
        idLevelSave = levelID;
        if (popupWarning) popupWarning->SetActive(true, PopupWarning::TypePopup::warningSaveLevel, kMessageOverwrite);
        return;
    }
    LoadLevel(levelID);
}

void LevelEditorManager::OnPopupWarningClick(PopupWarning::TypePopup type, PopupWarning::ButtonType button) {
    if (button == PopupWarning::ButtonType::okButton) {
        if (type == PopupWarning::TypePopup::warningSaveLevel)
            SaveLevel(idLevelSave);
        else if (openAfterWarning_ > 0)
            LoadLevel(openAfterWarning_);
        else if (popupInfor)
            popupInfor->SetActive(true, PopupInfor::Type::loadLevel, "Load Level");
    }
    // Cleared on cancel as well, or a later OK from the plain load button would open this old
    // number instead of asking for one.
    openAfterWarning_ = 0;
    if (popupWarning) popupWarning->SetActive(false, type, "");
}

void LevelEditorManager::SaveLevel(int n) {
    if (Busy("saving a level", [this, n] { SaveLevel(n); })) return;
    // The level is built before the wait for the solver, and that wait blocks the editor until the
    // search has finished or reached its state limit.
    Level level = BuildLevel(n);
    // The fewest pours go with the file, as in the shipped levels.
    level.best = SettledFigures().best;
    std::string error;
    if (!Engine::WriteFileAtomically(LevelFilePath(n), Vialora::LevelFormat::Serialize(level), &error)) {
        // The old file, if any, is still there; the designer must know nothing was written.
        Engine::Debug::LogError("Level " + std::to_string(n) + " cannot be saved: " + error);
        ShowNotification("Không lưu được level " + std::to_string(n) + ": " + error);
        return;
    }
    loadedLevel = idLevelSave = n;
    // Taken from the board again instead of copying level, which carries its number and best and
    // would not match the BuildLevel(0) it is compared with.
    inFile_ = BuildLevel(0);
    if (popupInfor) popupInfor->SetActive(false, PopupInfor::Type::loadLevel, "");
    std::string message = "Đã lưu level " + std::to_string(n) + " thành công!";
    if (const std::string refusal = GameRefusal(level); !refusal.empty())
        message += "\nCảnh báo: game sẽ không nhận level này.\n" + refusal;
    ShowNotification(message);
}

void LevelEditorManager::LoadLevel(int n) {
    const fs::path path = LevelFilePath(n);
    std::error_code ec;
    // Tested ahead of Busy, so a missing file is reported at once even during a transfer. A queued
    // load tests it again when it runs.
    if (!fs::exists(path, ec)) {
        ShowNotification("Chưa tồn tại LEVEL " + std::to_string(n) + ".");
        return;
    }
    if (Busy("loading a level", [this, n] { LoadLevel(n); })) return;
    // Read and parse before touching the board, so a broken file loses nothing.
    Vialora::Level parsed;
    try {
        const auto text = Engine::ReadWholeFile(path);
        // Thrown so that an unreadable file and a malformed one end in the same handler, with the
        // board untouched.
        if (!text) throw std::runtime_error("the file cannot be read");
        parsed = Vialora::LevelFormat::Parse(*text);
    } catch (const std::exception& e) {
        Engine::Debug::LogError("Level file " + path.string() + " cannot be loaded: " + e.what());
        ShowNotification("Không đọc được LEVEL " + std::to_string(n) + ": " + e.what());
        return;
    }
    ApplyLevel(parsed);
    loadedLevel = idLevelSave = n;
    // Remembers the board as built, not as parsed. A capacity of 0 has become the default and
    // units above the capacity were dropped, so the parsed level could look like an unsaved edit.
    inFile_ = BuildLevel(0);
    if (popupInfor) popupInfor->SetActive(false, PopupInfor::Type::loadLevel, "");
}

void LevelEditorManager::ApplyLevel(const Level& level) {
    DestroyAllHolders();
    // 0 (or a key that is missing) means the default; a negative capacity has no meaning either.
    totalWater = level.maxWaterInTube <= 0 ? defaultWater : level.maxWaterInTube;
    numberWaterInTube = std::to_string(totalWater);
    // A level without a map gives an empty board. Both branches yield a temporary vector, which
    // the reference keeps alive to the end of the function.
    const auto& columns = level.map ? *level.map : std::vector<Vialora::LevelColumn>{};
    for (size_t i = 0; i < columns.size(); ++i) {
        // The new bottle lands at index i because the list was emptied above, and it takes the
        // capacity set before the loop. Equal neighbours merge as they are picked: 2, 2, 5 become
        // an entry of two units and one of one.
        AddTube();
        for (int value : columns[i].values) listHolderEditor[i]->PickLiquid(value, 1);
    }
}

std::vector<int> LevelEditorManager::SavedLevels() {
    // Directory order is unspecified; the set returns the numbers ascending and without repeats.
    // If the folder cannot be opened, the error code leaves the loop with nothing to visit and the
    // list is empty.
    std::set<int> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(LevelFilePath(1).parent_path(), ec))
        if (const auto n = Vialora::Content::LevelFileNumber(entry.path().filename().string());
            n && entry.is_regular_file(ec))
            found.insert(*n);
    return {found.begin(), found.end()};
}

void LevelEditorManager::OnClickOpenLevel(int n) {
    if (Busy("opening a level", [this, n] { OnClickOpenLevel(n); })) return;
    // Nothing to lose: an empty board, or one that is what its file holds.
    if (listHolderEditor.empty() || (inFile_ && *inFile_ == BuildLevel(0))) {
        LoadLevel(n);
        return;
    }
    // Holds the number until the warning is answered, so that OK loads this level without asking
    // for one.
    openAfterWarning_ = n;
    if (popupWarning) popupWarning->SetActive(true, PopupWarning::TypePopup::warningLoadLevel, kMessageLoadWarning);
}

// Blocks until the current board is judged, except during a transfer, when it returns the last
// finished figures. The reference is to the analysis's own member, which the next finished search
// overwrites.
const SolverFigures& LevelEditorManager::SettledFigures() {
    if (!_isTransfer) {
        analysis.Request(BuildLevel(0));
        analysis.Wait();
    }
    return analysis.Figures();
}

void LevelEditorManager::OnClickPlayLevel() {
    if (Busy("playing the level", [this] { OnClickPlayLevel(); })) return;
    Level level = BuildLevel(0);
    // The level-complete panel's "best" as the shipped levels have it.
    level.best = SettledFigures().best;
    // The number and the file's contents travel with the board so that Start can restore them on
    // return. An empty answer means the request was accepted.
    const std::string why = LevelPlay::Request({std::move(level), loadedLevel, inFile_});
    if (!why.empty()) ShowNotification("Không chơi thử được level này: " + why);
}

void LevelEditorManager::OnClickSolve() {
    if (Busy("playing the solution", [this] { OnClickSolve(); })) return;
    if (replaying_) return;
    const SolverFigures& f = SettledFigures();
    if (f.path.empty()) {
        // An unset solvable does not equal false, so a search that was cut short gets the second
        // message, not the claim that there is no solution.
        ShowNotification(f.solvable == false ? "Level này không có lời giải."
                                             : "Chưa tìm được lời giải cho level này.");
        return;
    }
    // The replay lifts bottles itself, and StartPending throws on one that is already up.
    if (holderEditorSelected) holderEditorSelected->ClearPending();
    holderEditorSelected = nullptr;
    // The path is copied into the task, which outlives this call, so a later search cannot change
    // it under the replay.
    StartTask(ReplaySolution(f.path, BuildLevel(0)));
}

Engine::FrameTask LevelEditorManager::ReplaySolution(std::vector<Vialora::Pour> path, Level start) {
    // The transfer flag is set along with the replay's own, so taps are ignored and commands wait
    // until the designer's board is back.
    replaying_ = _isTransfer = true;
    replayWon_ = false;
    replayStep_ = 0;
    replayLength_ = static_cast<int>(path.size());
    Vialora::Board board = Vialora::Board::FromLevel(start);
    // Redraws one bottle from the solver's board, unit by unit. The reference stays valid because
    // board lives in the coroutine's frame across the waits.
    auto show = [this, &board](int i) {
        HolderEditor* h = listHolderEditor[static_cast<size_t>(i)];
        h->ClearColor();
        for (int value : board.Bottle(i)) h->PickLiquid(value, 1);
    };
    for (const Vialora::Pour& pour : path) {
        // Ends the replay before a pour that names a bottle outside the list would index past it.
        if (pour.from >= static_cast<int>(listHolderEditor.size()) ||
            pour.to >= static_cast<int>(listHolderEditor.size()))
            break;
        listHolderEditor[static_cast<size_t>(pour.from)]->StartPending();
        co_await Engine::Seconds{0.35f};
        // The pour is worked out on the solver's board and both bottles are then redrawn, without
        // the tilt animation. The two pauses make 0.7 seconds a pour, so ten pours and the final
        // pause take about 8.5 seconds.
        board.Apply(pour.from, pour.to);
        show(pour.from);
        show(pour.to);
        listHolderEditor[static_cast<size_t>(pour.from)]->ClearPending();
        ++replayStep_;
        replayWon_ = board.IsWon();
        co_await Engine::Seconds{0.35f};
    }
    co_await Engine::Seconds{1.5f};
    // The level as the designer left it, and its figures.
    board = Vialora::Board::FromLevel(start);
    // The restored bottles must be in place before the flags drop. The next Update then requests
    // the board the figures already belong to, and no new search is needed.
    for (int i = 0; i < std::min(board.BottleCount(), static_cast<int>(listHolderEditor.size())); ++i) show(i);
    replaying_ = _isTransfer = false;
}

void LevelEditorManager::ShowNotification(const std::string& text) {
    if (popupNotification) popupNotification->SetActive(true, text);
}

}  // namespace LevelEditor
