#include "daily/daily_challenge.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "core/game_seams.h"
#include "core/resource_manager.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/preferences_persistence.h"
#include "platform/preferences_store.h"
#include "presentation/game_scenes.h"

namespace Vialora {
namespace {

// Compares year, then month, then day. Equal dates are not after each other, which is why
// StartChallenge does not turn today away as a future day.
bool IsAfter(const DailyChallengeItemDay& a, const DailyChallengeItemDay& b) {
    if (a.Year != b.Year) return a.Year > b.Year;
    if (a.Month != b.Month) return a.Month > b.Month;
    return a.Day > b.Day;
}

// The calendar starts on 1 November 2021 and ends on 31 December 2049: a device clock set before
// it shows that first day, one set after it that last day, so the month count stays between 1 and
// 338 whatever the clock says.
Engine::LocalDateTime ClockNowFromStart() {
    const Engine::LocalDateTime now = Engine::WallClock::Now();
    const DailyChallengeItemDay day{now.year, now.month, now.day};
    if (IsAfter(kDailyStartDate, day)) return {kDailyStartDate.Year, kDailyStartDate.Month, kDailyStartDate.Day};
    if (IsAfter(day, kDailyLastDate))
        return {kDailyLastDate.Year, kDailyLastDate.Month, kDailyLastDate.Day, now.hour, now.minute, now.second};
    return now;
}

}  // namespace

DailyChallenge::DailyChallenge() = default;
DailyChallenge::~DailyChallenge() = default;

void DailyChallenge::OnInit() {
    InitData();
    // Installed after InitData, so a caller of a seam finds the record already loaded. The lambdas
    // capture this and must not run once the object is gone.
    levelInOrderSeam_ = GameSeams::DailyLevelInOrder.Install([this] { return LevelInOrder(); });
    completeSeam_ = GameSeams::DailyCompleteChallenge.Install([this] { CompleteChallenge(); });
    partSeam_ = GameSeams::DailyCompletePartOfChallenge.Install([this] { CompletePartOfChallenge(); });
}

void DailyChallenge::InitData() {
    RefreshNow();
    filePath_ = (Engine::Application::persistentDataPath() / kSaveFileName).string();
    // The preferences file's persistence is exactly what this file needs too: an atomic replace,
    // leftovers of a killed write cleared on load, and set-aside copies that are never overwritten.
    // In the browser it lives beside the preferences, so the day is durable before the progress
    // key that its completion removes.
    file_ = Engine::SaveFilePersistence(filePath_);
    listItems_.clear();
    LoadGame();
}

void DailyChallenge::RefreshNow() {
    const DailyChallengeItemDay before = Today();
    now_ = ClockNowFromStart();
    if (Today() != before) OnTodayChanged.Invoke();
}

// A game left open past midnight must offer the new day when the player comes back to it.
void DailyChallenge::OnApplicationPause(bool paused) {
    if (!paused) {
        // Only the clock moves on; currentChallengeDay_ stays, so a challenge begun before
        // midnight still counts for the day it was started for.
        RefreshNow();
        return;
    }
    if (savePending_) SaveGame();
}

// --- The save file ---------------------------------------------------------------------------------

void DailyChallenge::LoadGame() {
    Engine::StoredText stored = file_->Load();
    std::string error = stored.error;
    std::optional<std::string>& text = stored.text;
    if (!text && error.empty()) {
        Engine::Debug::Log("There is no save data!");
        return;
    }
    if (stored.leaveAlone) {
        // Unreadable for want of permission: the player may fix that, so it is neither moved nor replaced.
        saveBlocked_ = true;
        Engine::Debug::LogError("The daily challenge save file " + filePath_ + " cannot be read (" + error +
                                "); left it as it is, and the game starts with no completed days");
        return;
    }
    std::optional<SaveDataReading> reading;
    if (text) reading = DailySaveFormat::Parse(*text, &error);
    if (!reading) {
        // Whatever the file holds may be all the player has; it is moved out of the way, never
        // written over, and the game goes on without completed days.
        std::string asideError;
        if (auto kept = file_->SetAside(&asideError)) {
            Engine::Debug::LogError("The daily challenge save file " + filePath_ + " cannot be read (" + error +
                                    "); it is kept as " + *kept + " and the game starts with no completed days");
        } else {
            saveBlocked_ = true;
            Engine::Debug::LogError("The daily challenge save file " + filePath_ + " cannot be read (" + error +
                                    ") nor moved aside (" + asideError +
                                    "); the game starts with no completed days and will not write over it");
        }
        return;
    }
    listItems_ = std::move(reading->data.items);
    Engine::Debug::Log("Game data loaded!");
    if (reading->duplicates > 0 || reading->impossible > 0) KeepOriginal(*text, *reading);
}

// Entries that are left out (a fraction for a year, a date that never was, a repeated day) go for
// good once the file is rewritten, and they may be the only trace of a day the player played: the
// file as it was is kept first, then rewritten at once so the next start finds it clean.
void DailyChallenge::KeepOriginal(const std::string& text, const SaveDataReading& reading) {
    const std::string what = "The daily challenge save file " + filePath_ + " repeats " +
                             std::to_string(reading.duplicates) + " day(s) and holds " +
                             std::to_string(reading.impossible) + " impossible date(s); they are left out";
    std::string error;
    if (std::optional<std::string> kept = file_->KeepCopy(text, &error)) {
        Engine::Debug::LogError(what + ". The file as it was is kept as " + *kept);
        SaveGame();
        return;
    }
    saveBlocked_ = true;
    Engine::Debug::LogError(what + ". A copy could not be kept (" + error + "), so it will not be written over");
}

bool DailyChallenge::SaveGame() {
    if (saveBlocked_) {
        Engine::Debug::LogError("The daily challenge save file " + filePath_ +
                                " is not written: it could not be read and is kept as it was");
        return false;
    }
    std::string error;
    if (!file_->Store(DailySaveFormat::ToText(SaveData{listItems_}), &error)) {
        // The new day stays in listItems_ and counts as completed in this session; the flag makes
        // OnApplicationPause write the list again.
        savePending_ = true;
        Engine::Debug::LogError("The daily challenge save file cannot be written (" + error +
                                "); trying again when the app is paused");
        return false;
    }
    // Each save writes the whole list, so a success also covers days whose earlier write failed.
    savePending_ = false;
    Engine::SyncPersistentData();
    Engine::Debug::Log("Game data saved!");
    return true;
}

// --- Progress of the day in play ------------------------------------------------------------------

std::optional<int> DailyChallenge::StoredLevelForCurrentDay() const {
    if (!PrefManager::HasKey(KEY_CURRENT_PROGRESS)) return std::nullopt;
    // The answer depends on currentChallengeDay_, which must be set before this is asked.
    return DailyProgress::LevelFor(PrefManager::GetString(KEY_CURRENT_PROGRESS), currentChallengeDay_);
}

int DailyChallenge::LoadCurrentProgress() {
    if (!PrefManager::HasKey(KEY_CURRENT_PROGRESS)) return START_INDEX_CHALLENGE;
    if (std::optional<int> level = StoredLevelForCurrentDay()) return *level;
    PrefManager::DeleteKey(KEY_CURRENT_PROGRESS);
    return START_INDEX_CHALLENGE;
}

void DailyChallenge::SaveCurrentProgress() {
    // Date and level share one string, so they cannot get out of step with each other.
    PrefManager::SetString(KEY_CURRENT_PROGRESS, DailyProgress{currentChallengeDay_, levelInOrder_}.ToText());
    Engine::PreferencesStore::Instance().Save();
}

void DailyChallenge::SetLevelInOrder(int level) {
    // Changes the level in memory only; it is not stored until SaveCurrentProgress runs.
    levelInOrder_ = std::clamp(level, START_INDEX_CHALLENGE, kDailyChallengeLevels);
}

bool DailyChallenge::StartChallenge(int year, int month, int day) {
    const DailyChallengeItemDay chosen{year, month, day};
    // Checked before anything is changed, so a refused date leaves the challenge in play and its
    // stored progress as they were.
    if (!chosen.IsValid() || IsAfter(chosen, Today())) {
        Engine::Debug::LogError("There is no daily challenge on " + chosen.ToIso() + ": the calendar runs from " +
                                kDailyStartDate.ToIso() + " to " + Today().ToIso());
        return false;
    }
    currentChallengeDay_ = chosen;
    // Must be asked before SaveCurrentProgress below, which stores this very day and would make a
    // new start look like a resumed one. The level cannot tell them apart: a day resumed on its
    // first level also gives START_INDEX_CHALLENGE.
    const bool resumes = StoredLevelForCurrentDay().has_value();
    levelInOrder_ = LoadCurrentProgress();
    // The half-played board belongs to the day whose progress is stored; any other day starts on
    // its own first level, never on that board.
    if (!resumes && ResourceManager::IsHaveData(GameStatics::DATA_DAILY_LEVEL())) {
        // ResourceManager::GetLevel prefers a saved daily board without checking its day, so the
        // board has to be gone before the first level is loaded.
        GameStatics::SetDATA_DAILY_LEVEL("");
        Engine::Debug::Log("The half-played board of another daily challenge is dropped");
    }
    // Stored from the first level on, so a board saved while playing it knows its day.
    SaveCurrentProgress();
    return true;
}

bool DailyChallenge::StartChallenge() {
    const DailyChallengeItemDay today = Today();
    return StartChallenge(today.Year, today.Month, today.Day);
}

void DailyChallenge::CompletePartOfChallenge() {
    if (!currentChallengeDay_.IsValid()) {
        Engine::Debug::LogError("No daily challenge was started: there is no level to move on to");
        return;
    }
    // The last level is ended by CompleteChallenge; counting on from it would store a level that
    // does not exist.
    if (levelInOrder_ >= kDailyChallengeLevels) {
        Engine::Debug::LogError("The daily challenge of " + currentChallengeDay_.ToIso() + " has no level after " +
                                std::to_string(kDailyChallengeLevels));
        return;
    }
    ++levelInOrder_;
    SaveCurrentProgress();
}

void DailyChallenge::CompleteChallenge() {
    if (!currentChallengeDay_.IsValid()) {
        Engine::Debug::LogError("No daily challenge was started: there is no day to complete");
        return;
    }
    CompleteChallenge(currentChallengeDay_.Year, currentChallengeDay_.Month, currentChallengeDay_.Day);
    // currentChallengeDay_ stays set, so a second call finds the day already completed and adds
    // nothing.
    PrefManager::DeleteKey(KEY_CURRENT_PROGRESS);
}

void DailyChallenge::CompleteChallenge(int year, int month, int day) {
    const DailyChallengeItemDay completed{year, month, day};
    if (!completed.IsValid()) {
        Engine::Debug::LogError("A daily challenge on " + completed.ToIso() +
                                " cannot be completed: not a day of the calendar");
        return;
    }
    // Winning a completed day again adds no second entry and writes no file.
    if (IsCompleted(year, month, day)) return;
    listItems_.push_back(completed);
    SaveGame();
}

// --- Calendar ----------------------------------------------------------------------------------

bool DailyChallenge::IsCompleted(int year, int month, int day) const {
    return std::any_of(listItems_.begin(), listItems_.end(),
                       [&](const DailyChallengeItemDay& d) { return d.ThisDay(year, month, day); });
}

int DailyChallenge::MonthIndex(int year, int month) {
    // January 2023 gives (2023 - 2021) * 12 + 1 - 11 = 14. The sum is done in 64 bits so that an
    // extreme year cannot overflow before the clamp, and months before the start give 0.
    const int64_t m = (static_cast<int64_t>(year) - kDailyStartDate.Year) * 12 + month - kDailyStartDate.Month;
    return static_cast<int>(std::clamp<int64_t>(m, 0, INT32_MAX));
}

// Both end months count: in January 2022 the index is 2 and the total is 3.
int DailyChallenge::TotalMonths() const { return MonthIndex(now_.year, now_.month) + 1; }

DataMonthComplete DailyChallenge::DataCompleteMonthlyTarget(int year, int month) const {
    DataMonthComplete c;
    c.dayTotal = Engine::DaysInMonth(year, month);
    c.dataDays.assign(static_cast<size_t>(c.dayTotal), false);
    for (const DailyChallengeItemDay& d : listItems_) {
        // The flags are indexed by Day - 1, so a stored day 31 in a month of 30 would reach past
        // the end.
        if (!d.ThisMonth(year, month) || d.Day < 1 || d.Day > c.dayTotal) continue;
        // A repeated day is counted once; otherwise dayCompleted could pass or falsely reach
        // dayTotal.
        if (c.dataDays[static_cast<size_t>(d.Day - 1)]) continue;
        c.dataDays[static_cast<size_t>(d.Day - 1)] = true;
        ++c.dayCompleted;
    }
    // Without the first test, a month of 0 days would count as complete, since 0 equals 0.
    c.isComplete = c.dayTotal > 0 && c.dayCompleted == c.dayTotal;
    return c;
}

}  // namespace Vialora
