#pragma once
// The daily challenge's calendar pop-up: one month as a grid, its trophy filling up with the
// completed days, month steps from November 2021 to the month of today, a pick of any day up to
// today and the button that starts that day's challenge.
//
// The menu activates the pop-up's object; it then shows the month and day it showed last in this
// visit of the menu (today's month and today, the first time). Today is DailyChallenge::Now,
// which the daily challenge refreshes when the app comes back to the foreground; a new day seen
// there redraws the calendar, and a clock moved back pulls the month shown back with it.
#include <functional>
#include <string>
#include <vector>

#include "daily/daily_challenge_data.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"
#include "platform/wall_clock.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Vialora {

class CallenderMonth;

class PopupDailyChallenge : public Engine::ShowHidable {
public:
    // Raised with the day when the selected day changes; the enabled day cells follow it.
    static inline Engine::Event<int> OnSelectedDay;
    // The pop-up of the menu on screen now, if any.
    static PopupDailyChallenge* Current() { return current_; }

    Engine::Text* txtYear = nullptr;
    Engine::Text* txtMonth = nullptr;
    Engine::Text* txtProgress = nullptr;  // "{0}/{1}" completed days of the month; may be absent
    Engine::Image* trophyCup = nullptr;
    std::vector<Engine::SpritePtr> sprtCups;  // at least one
    Engine::Image* trophyFill = nullptr;
    Engine::GameObject* objRewardLight = nullptr;
    CallenderMonth* callenderMonth = nullptr;
    Engine::Button* btnPrevMonth = nullptr;
    Engine::Button* btnNextMonth = nullptr;
    Engine::Button* btnChallenge = nullptr;

    Engine::LocalDateTime curTime{};
    DailyChallengeItemDay startTime{};
    int Year = 0, Month = 0, Day = 0;

    void Show(bool animate, std::function<void()> completed) override;

    void UpdateUI();
    void PrevMonth_Click();
    void NextMonth_Click();
    void CallenderDay_OnClickItemDay(int idDay);
    void OnBtnChallenge_Clicked();

    // The shipped cups, in order; in the browser cup 1 stands in for those still on their way.
    void LoadCups();
    // The cup of the month m months after November 2021.
    Engine::SpritePtr CupOf(int monthIndex) const;
    // "January" .. "December", whatever the device's language; "" for a month outside 1..12.
    static std::string MonthName(int month);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void FirstStart();
    void FollowToday();
    bool ShowsTodaysMonth() const;

    static inline PopupDailyChallenge* current_ = nullptr;
    bool started_ = false;
    bool inShow_ = false;
    bool challengeStarted_ = false;  // the button acted in this opening
    std::vector<Engine::Subscription> buttons_;
    Engine::Subscription dayClicks_;
    Engine::Subscription cupArrived_;
};

}  // namespace Vialora
