/*
 * Runs the calendar pop-up. Year, Month and Day hold the month shown and the day picked, curTime
 * holds today, and UpdateUI draws texts, trophy, arrows and grid from them. The first enabling
 * fills these fields; later ones, and Update, compare curTime with today and redraw when the date
 * has moved. A tap on a day comes in through CallenderDay::OnClickItemDay and goes out as
 * OnSelectedDay, and the challenge button hands the picked date to DailyChallenge before loading
 * the level reached on it.
 */
#include "daily/popup_daily_challenge.h"

#include <string>

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "daily/callender_day.h"
#include "daily/callender_month.h"
#include "daily/daily_challenge.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/resource_store.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"

namespace Vialora {
namespace {

// Gives consecutive months consecutive numbers, also across New Year (December 2021 is 24264,
// January 2022 is 24265), so two months can be compared as plain integers.
int MonthKey(int year, int month) { return year * 12 + month; }

// The calendar needs today even in a scene built without the daily challenge (a bare test or
// tool scene): the wall clock, kept from running before the calendar's first day.
Engine::LocalDateTime TodayForCalendar() {
    if (const DailyChallenge* daily = DailyChallenge::Instance()) return daily->Now();
    const Engine::LocalDateTime now = Engine::WallClock::Now();
    if (MonthKey(now.year, now.month) < MonthKey(kDailyStartDate.Year, kDailyStartDate.Month))
        return {kDailyStartDate.Year, kDailyStartDate.Month, kDailyStartDate.Day};
    return now;
}

// Without the daily challenge this is a month with no day completed; dataDays still gets one flag
// per day, because UpdateUI hands that list to the grid.
DataMonthComplete MonthData(int year, int month) {
    if (const DailyChallenge* daily = DailyChallenge::Instance()) return daily->DataCompleteMonthlyTarget(year, month);
    DataMonthComplete c;
    c.dayTotal = Engine::DaysInMonth(year, month);
    c.dataDays.assign(static_cast<size_t>(c.dayTotal), false);
    return c;
}

}  // namespace

std::string PopupDailyChallenge::MonthName(int month) {
    static constexpr const char* kNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                             "July",    "August",   "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

void PopupDailyChallenge::LoadCups() {
    Engine::ResourceStore& store = Engine::ResourceStore::Instance();
    sprtCups =
        Engine::LateAssets::Instance().LoadFolder(store, "Images/Trophy", store.LoadSprite("Images/Trophy/cup1"));
}

// Cups repeat when the months outnumber them. The second % is for negative indexes, where C++
// leaves a negative remainder: with 12 cups, -1 becomes 11 and 14 becomes 2.
Engine::SpritePtr PopupDailyChallenge::CupOf(int monthIndex) const {
    if (sprtCups.empty()) return nullptr;
    const int n = static_cast<int>(sprtCups.size());
    return sprtCups[static_cast<size_t>(((monthIndex % n) + n) % n)];
}

void PopupDailyChallenge::Awake() {
    ShowHidable::Awake();
    current_ = this;
    auto bind = [this](Engine::Button* b, void (PopupDailyChallenge::*fn)()) {
        if (b)
            buttons_.push_back(b->onClick.Subscribe([this, fn] {
                Engine::UiSounds::Click();
                (this->*fn)();
            }));
    };
    bind(btnPrevMonth, &PopupDailyChallenge::PrevMonth_Click);
    bind(btnNextMonth, &PopupDailyChallenge::NextMonth_Click);
    bind(btnChallenge, &PopupDailyChallenge::OnBtnChallenge_Clicked);
    if (sprtCups.empty()) Engine::Debug::LogError("The daily challenge pop-up has no trophy images");
    cupArrived_ = Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) {
        if (!std::string_view(path).starts_with("Images/Trophy/")) return;
        LoadCups();
        // Before the first start Year and Month are still 0, and UpdateUI will set the cup then.
        // Afterwards just the sprites are swapped, because a full UpdateUI would reset the picked
        // day.
        if (!started_) return;
        const Engine::SpritePtr cup = CupOf(DailyChallenge::MonthIndex(Year, Month));
        if (trophyCup) trophyCup->SetSprite(cup);
        if (trophyFill) trophyFill->SetSprite(cup);
    });
}

void PopupDailyChallenge::OnDestroy() {
    buttons_.clear();
    cupArrived_.Reset();
    // Another pop-up may have become current since, and its pointer must stay.
    if (current_ == this) current_ = nullptr;
}

void PopupDailyChallenge::OnEnable() {
    ShowHidable::OnEnable();
    challengeStarted_ = false;
    if (!started_)
        FirstStart();
    else
        FollowToday();
    // The event is static and not tied to one pop-up, so this one listens just while it is
    // enabled; OnDisable ends it.
    dayClicks_ = CallenderDay::OnClickItemDay.Subscribe([this](int day) { CallenderDay_OnClickItemDay(day); });
    // The menu opens the pop-up by activating it; it then counts as shown, with its opening pop.
    if (!Engine::ShowHidable::Showing() || CurrentShowState() != Engine::ShowState::Hide || inShow_) return;
    SetCurrentShowState(Engine::ShowState::Show);
    if (anim) anim->Play(SHOW_HASH);
}

void PopupDailyChallenge::OnDisable() {
    dayClicks_.Reset();
    ShowHidable::OnDisable();
}

// inShow_ tells OnEnable, should it run inside the base call, to leave the show state and the
// animation to that call.
void PopupDailyChallenge::Show(bool animate, std::function<void()> completed) {
    inShow_ = true;
    ShowHidable::Show(animate, std::move(completed));
    inShow_ = false;
}

void PopupDailyChallenge::Update() { FollowToday(); }

void PopupDailyChallenge::FirstStart() {
    started_ = true;
    curTime = TodayForCalendar();
    startTime = DailyChallenge::StartDate();
    Year = curTime.year;
    Month = curTime.month;
    Day = curTime.day;
    UpdateUI();
}

// Today moves when the app comes back after midnight, or when the device's clock was set back.
void PopupDailyChallenge::FollowToday() {
    const Engine::LocalDateTime now = TodayForCalendar();
    if (now.year == curTime.year && now.month == curTime.month && now.day == curTime.day) return;
    curTime = now;
    // A month ahead of today is pulled back: with June shown and the clock set back to 31 May, May
    // is shown. When today moves forward, the month shown stays.
    if (MonthKey(Year, Month) > MonthKey(now.year, now.month)) {
        Year = now.year;
        Month = now.month;
    }
    UpdateUI();
}

bool PopupDailyChallenge::ShowsTodaysMonth() const { return Year == curTime.year && Month == curTime.month; }

void PopupDailyChallenge::UpdateUI() {
    if (txtYear) txtYear->SetText(std::to_string(Year));
    if (txtMonth) txtMonth->SetText(MonthName(Month));
    const Engine::SpritePtr cup = CupOf(DailyChallenge::MonthIndex(Year, Month));
    if (trophyCup) trophyCup->SetSprite(cup);
    // Must come before Init below, which takes the picked day. Another month starts on day 1, so a
    // 31 picked in January isn't carried into February.
    Day = ShowsTodaysMonth() ? curTime.day : 1;
    const DataMonthComplete c = MonthData(Year, Month);
    if (trophyFill) {
        trophyFill->SetSprite(cup);
        trophyFill->SetFillAmount(static_cast<float>(c.FillRate()));
    }
    if (txtProgress) txtProgress->SetText(std::to_string(c.dayCompleted) + "/" + std::to_string(c.dayTotal));
    if (objRewardLight) objRewardLight->SetActive(c.isComplete);
    if (btnNextMonth)
        btnNextMonth->gameObject().SetActive(MonthKey(Year, Month) < MonthKey(curTime.year, curTime.month));
    if (btnPrevMonth)
        btnPrevMonth->gameObject().SetActive(MonthKey(Year, Month) > MonthKey(startTime.Year, startTime.Month));
    if (callenderMonth) callenderMonth->Init(Year, Month, Day, c.dataDays, curTime);
}

// Checks the bound itself, besides UpdateUI hiding the arrow there. January 2022 steps to December
// 2021; November 2021 goes no further back.
void PopupDailyChallenge::PrevMonth_Click() {
    if (MonthKey(Year, Month) <= MonthKey(startTime.Year, startTime.Month)) return;
    if (--Month < 1) {
        Month = 12;
        --Year;
    }
    UpdateUI();
}

void PopupDailyChallenge::NextMonth_Click() {
    if (MonthKey(Year, Month) >= MonthKey(curTime.year, curTime.month)) return;
    if (++Month > 12) {
        Month = 1;
        ++Year;
    }
    UpdateUI();
}

void PopupDailyChallenge::CallenderDay_OnClickItemDay(int idDay) {
    // Picking the same day again raises no event; a new day is announced through OnSelectedDay
    // without redrawing the month.
    if (idDay == Day) return;
    Day = idDay;
    OnSelectedDay.Invoke(idDay);
}

void PopupDailyChallenge::OnBtnChallenge_Clicked() {
    // One press starts one challenge: taps that follow while the game scene loads change nothing.
    if (challengeStarted_) return;
    DailyChallenge* daily = DailyChallenge::Instance();
    if (!daily) {
        Engine::Debug::LogError("No daily challenge to start: the start-up scene did not build it");
        return;
    }
    // A refused date leaves challengeStarted_ false, so the button can be pressed again. The call
    // also sets the level that LevelInOrder returns below, so it has to come first.
    if (!daily->StartChallenge(Year, Month, Day)) return;
    challengeStarted_ = true;
    const Level level = ResourceManager::GetLevel(GameMode::DailyChallenge, daily->LevelInOrder());
    GameManager::LoadGame({GameMode::DailyChallenge, level}, true, 1.0f);
    if (Showing() && CurrentShowState() != Engine::ShowState::HideAnimation) Hide(true, nullptr);
}

}  // namespace Vialora
