#pragma once
// The daily challenge: five levels for every calendar day from 1 November 2021 up to today. One
// long-lived object knows which day is being played and which of its levels (LevelInOrder, 1 to 5),
// keeps the half-played day under "current_progress_dailychallenge" so it can be resumed, keeps the
// completed days in "DailyChallenge.dat" in the persistent data folder, and answers the calendar's
// and the trophy list's questions about a month.
//
//   DailyChallenge* daily = DailyChallenge::Instance();
//   daily->StartChallenge(2024, 5, 1);                 // the calendar's challenge button
//   ResourceManager::GetLevel(GameMode::DailyChallenge, daily->LevelInOrder());
//   daily->CompletePartOfChallenge();                   // moving on from a won level 1..4
//   // winning level 5 completes the day through ResourceManager::CompleteLevel
//
// It lives in the start-up scene and survives every scene change; a second one
// destroys itself. Today is the wall clock's date, read at start-up and again whenever the app
// comes back to the foreground; a clock before the calendar's first day (1 November 2021) reads as
// that day, one after its last day (31 December 2049) as that one.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "daily/daily_challenge_data.h"
#include "platform/event.h"
#include "platform/singleton.h"
#include "platform/wall_clock.h"

namespace Engine {
class PreferencesPersistence;
}

namespace Vialora {

class DailyChallenge : public Engine::Singleton<DailyChallenge> {
public:
    static constexpr const char* KEY_CURRENT_PROGRESS = "current_progress_dailychallenge";
    static constexpr int START_INDEX_CHALLENGE = 1;
    static constexpr const char* kSaveFileName = "DailyChallenge.dat";

    // Makes every start-up scene built from now on hold the daily challenge. The program calls it
    // once per launch, before the start-up scene is loaded.

    DailyChallenge();
    ~DailyChallenge() override;

    // --- The day in play -------------------------------------------------------------------------
    // Begins or resumes that day's challenge: the level reached on it, or level 1 when another day
    // was in progress (whose progress and half-played board are then dropped). False, with an error
    // in the log and nothing changed, for a day that is not in the calendar (before 1 November 2021,
    // after today, or no real date).
    bool StartChallenge(int year, int month, int day);
    bool StartChallenge();  // today
    // Moves on to the next level of the day and stores it; at level 5 there is nothing to move to.
    void CompletePartOfChallenge();
    // Records the day in play as completed and forgets its progress.
    void CompleteChallenge();
    // Records one day (once; the save file is written only when the day is new).
    void CompleteChallenge(int year, int month, int day);

    int LevelInOrder() const { return levelInOrder_; }
    void SetLevelInOrder(int level);
    const DailyChallengeItemDay& CurrentChallengeDay() const { return currentChallengeDay_; }

    // --- Calendar ------------------------------------------------------------------------------
    // Today moved (the app came back to the foreground on another day, or the clock was changed):
    // what shows the date or the months follows it.
    Engine::Event<> OnTodayChanged;
    const Engine::LocalDateTime& Now() const { return now_; }
    static constexpr DailyChallengeItemDay StartDate() { return kDailyStartDate; }
    DailyChallengeItemDay Today() const { return {now_.year, now_.month, now_.day}; }
    // Calendar months from StartDate to Now, both included (1 in November 2021).
    int TotalMonths() const;
    // Months from November 2021 (0) to that month; never below 0.
    static int MonthIndex(int year, int month);
    DataMonthComplete DataCompleteMonthlyTarget(int year, int month) const;
    // The completed days, in the order they were completed.
    const std::vector<DailyChallengeItemDay>& CompletedDays() const { return listItems_; }
    bool IsCompleted(int year, int month, int day) const;

    // --- Stored state --------------------------------------------------------------------------
    int LoadCurrentProgress();
    void SaveCurrentProgress();
    const std::string& FilePath() const { return filePath_; }

protected:
    void OnInit() override;
    void OnApplicationPause(bool paused) override;

private:
    void InitData();
    void LoadGame();
    void KeepOriginal(const std::string& text, const SaveDataReading& reading);
    bool SaveGame();
    void RefreshNow();
    std::optional<int> StoredLevelForCurrentDay() const;

    std::string filePath_;
    std::unique_ptr<Engine::PreferencesPersistence> file_;
    bool saveBlocked_ = false;  // an unreadable file stayed in place: never write over it
    bool savePending_ = false;  // the last write failed; tried again on the next pause
    std::vector<DailyChallengeItemDay> listItems_;
    Engine::LocalDateTime now_{};
    DailyChallengeItemDay currentChallengeDay_{};
    int levelInOrder_ = START_INDEX_CHALLENGE;
    Engine::Subscription levelInOrderSeam_, completeSeam_;
    Engine::Subscription partSeam_;
};

}  // namespace Vialora
