// The daily challenge's calendar pop-up and trophy list in the running menu, on a fixed clock:
// the grid of a month, the trophy and its fill, month steps, a clock that moves, picking a day and
// starting its challenge, and the list of trophies.
#include <nlohmann/json.hpp>

#include "app/sim/sim_calendar.h"
#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "daily/callender_day.h"
#include "daily/callender_month.h"
#include "daily/daily_challenge.h"
#include "daily/popup_daily_challenge.h"
#include "daily/popup_daily_collection.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "presentation/game_scenes.h"
#include "screens/main_menu.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using nlohmann::json;

class Calendar : public Scenario {
protected:
    void SetUp() override {}
    // The game started at that local time, up to its menu.
    void Launch(const char* now) {
        Sim::Options o;
        o.now = Engine::LocalDateTime::ParseIso(now);
        Start(o);
        ASSERT_GT(FramesUntil([] { return MainMenu::UIManager::Instance() != nullptr; }), 0);
        sim->Wait(1.0f);
        // The first run at the menu asks for consent over everything; the calendar waits behind it.
        if (Sim::ClickButton("btnNo")) sim->Wait(1.0f);
    }
    DailyChallenge& daily() { return *DailyChallenge::Instance(); }
    void CompleteMonth(int year, int month) {
        for (int d = 1; d <= Engine::DaysInMonth(year, month); ++d) daily().CompleteChallenge(year, month, d);
    }
    void Press(const std::string& name) {
        ASSERT_TRUE(Sim::ClickButton(name)) << name << " is not on screen";
        sim->Frame();
    }
    void Open() { Press("btnDailyChallenge"); }
    json Cal() {
        std::ostringstream out;
        EXPECT_EQ(sim->Execute("calendar", out, nullptr), Sim::SimDriver::Status::Ok);
        return json::parse(out.str());
    }
    PopupDailyChallenge& popup() { return *PopupDailyChallenge::Current(); }
    std::string MenuDate() {
        std::ostringstream out;
        EXPECT_EQ(sim->Execute("screen", out, nullptr), Sim::SimDriver::Status::Ok);
        return json::parse(out.str())["texts"].value("txtCurrentDay", "<none>");
    }
    CallenderDay& cell(int day) { return *popup().callenderMonth->ShownDays().at(static_cast<size_t>(day - 1)); }
    static std::vector<int> Where(const json& cal, const char* what) {
        std::vector<int> days;
        for (const json& d : cal["days"])
            if (d[what] == true) days.push_back(d["day"]);
        return days;
    }
};

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int d = from; d <= to; ++d) out.push_back(d);
    return out;
}

TEST_F(Calendar, TodaysMonthOfEachFirstWeekdayWithTodaySelectedAndLaterDaysGreyed) {
    struct Case {
        const char* now;
        int year, month, blanks, days, today;
    };
    for (const Case& c : {Case{"2022-05-15T09:00:00", 2022, 5, 0, 31, 15},     // 1 May 2022: a Sunday
                          Case{"2022-01-20T09:00:00", 2022, 1, 6, 31, 20},     // 1 January 2022: a Saturday
                          Case{"2023-02-28T23:59:00", 2023, 2, 3, 28, 28}}) {  // a Wednesday, and a month's last day
        SCOPED_TRACE(c.now);
        Launch(c.now);
        EXPECT_EQ(Sim::CalendarJson(), "null");
        EXPECT_FALSE(Sim::ClickButton("btnChallenge"));  // not on screen yet
        Open();
        const json cal = Cal();
        EXPECT_EQ(cal["year"], c.year);
        EXPECT_EQ(cal["month"], c.month);
        EXPECT_EQ(cal["blanks"], c.blanks);
        ASSERT_EQ(cal["days"].size(), static_cast<size_t>(c.days));
        EXPECT_EQ(Where(cal, "selected"), std::vector<int>{c.today});
        EXPECT_EQ(Where(cal, "canSelect"), Range(1, c.today));
        EXPECT_EQ(Where(cal, "completed"), std::vector<int>{});
        EXPECT_EQ(cal["fill"], 0.0);
        EXPECT_EQ(cal["prev"], true);
        EXPECT_EQ(cal["next"], false);
        EXPECT_EQ(popup().txtMonth->text(), PopupDailyChallenge::MonthName(c.month));
        EXPECT_EQ(popup().txtYear->text(), std::to_string(c.year));

        // Sundays are the first column; a day after today is greyed (its Sunday in the duller red).
        for (int d = 1; d <= c.days; ++d) {
            const bool sunday = (d - 1 + c.blanks) % 7 == 0, pickable = d <= c.today;
            const glm::vec4 expected = sunday ? (pickable ? cell(d).sundayColor : cell(d).sundayColorOff)
                                              : (pickable ? CallenderDay::kDayColor : CallenderDay::kDayColorOff);
            EXPECT_EQ(cell(d).txtDay->color(), expected) << "day " << d;
            EXPECT_EQ(cell(d).txtDay->text(), std::to_string(d));
        }
    }
}

TEST_F(Calendar, ALeapFebruaryCompletedFillsItsTrophyAndTheGridIsReusedForMarch) {
    Launch("2024-03-10T12:00:00");
    CompleteMonth(2024, 2);
    daily().CompleteChallenge(2024, 3, 2);
    Open();
    EXPECT_NEAR(Cal()["fill"].get<double>(), 1.0 / 31.0, 1e-6);
    EXPECT_FALSE(popup().objRewardLight->activeSelf());
    EXPECT_EQ(popup().txtProgress->text(), "1/31");

    Press("btnPrevMonth");
    json cal = Cal();
    EXPECT_EQ(cal["month"], 2);
    EXPECT_EQ(cal["days"].size(), 29u);
    EXPECT_EQ(Where(cal, "completed"), Range(1, 29));
    EXPECT_EQ(Where(cal, "canSelect"), Range(1, 29));
    EXPECT_EQ(Where(cal, "selected"), std::vector<int>{1});
    EXPECT_EQ(cal["fill"], 1.0);
    EXPECT_EQ(cal["next"], true);
    EXPECT_TRUE(popup().objRewardLight->activeSelf());
    EXPECT_EQ(popup().txtProgress->text(), "29/29");
    // A completed day selected wears the second highlight, over its tick.
    EXPECT_TRUE(cell(1).objSelected2->activeSelf());
    EXPECT_FALSE(cell(1).objSelected->activeSelf());
    EXPECT_TRUE(cell(1).objCompleted->activeSelf());

    const std::vector<CallenderDay*> february = popup().callenderMonth->ShownDays();
    Press("btnNextMonth");
    cal = Cal();
    EXPECT_EQ(cal["month"], 3);
    EXPECT_EQ(cal["blanks"], 5);  // 1 March 2024 is a Friday
    EXPECT_EQ(cal["days"].size(), 31u);
    EXPECT_EQ(Where(cal, "selected"), std::vector<int>{10});
    EXPECT_EQ(Where(cal, "completed"), std::vector<int>{2});
    const std::vector<CallenderDay*> march = popup().callenderMonth->ShownDays();
    EXPECT_TRUE(std::equal(february.begin(), february.end(), march.begin())) << "the 29 cells are reused";
    EXPECT_EQ(popup().callenderMonth->dayItems.size(), 31u);
    EXPECT_EQ(popup().callenderMonth->emptyItems.size(), 5u);
    // Each cell is the grid's child at its slot, so they list (and draw) in calendar order.
    for (int d = 1; d <= 31; ++d) EXPECT_EQ(cell(d).transform().GetSiblingIndex(), d - 1 + 5) << d;
    std::string error;
    std::ostringstream out;
    EXPECT_EQ(sim->Execute("calendar 2024 3", out, &error), Sim::SimDriver::Status::Malformed);
    EXPECT_EQ(error, "calendar takes no arguments");
}

TEST_F(Calendar, MonthStepsRunFromNovember2021ToTodaysMonthAndTheMonthStaysBetweenOpenings) {
    Launch("2022-01-10T08:00:00");
    Open();
    const Engine::SpritePtr januaryCup = popup().trophyCup->sprite();
    Press("btnPrevMonth");
    EXPECT_EQ(Cal()["year"], 2021);
    EXPECT_EQ(Cal()["month"], 12);
    EXPECT_EQ(Cal()["prev"], true);
    EXPECT_EQ(Cal()["next"], true);
    Press("btnPrevMonth");
    json cal = Cal();
    EXPECT_EQ(cal["month"], 11);
    EXPECT_EQ(cal["prev"], false);
    EXPECT_EQ(cal["blanks"], 1);
    EXPECT_EQ(popup().trophyCup->sprite(), popup().sprtCups.at(0));
    EXPECT_EQ(popup().trophyFill->sprite(), popup().sprtCups.at(0));
    EXPECT_NE(januaryCup, popup().sprtCups.at(0));
    EXPECT_FALSE(Sim::ClickButton("btnPrevMonth"));
    popup().PrevMonth_Click();  // even asked directly, nothing before the first month
    EXPECT_EQ(Cal()["month"], 11);
    EXPECT_EQ(Cal()["year"], 2021);

    // Closed and opened again, the pop-up shows the month and day it showed.
    Press("Day 3");
    Press("btnClose");
    sim->Frames(30);
    EXPECT_EQ(Sim::CalendarJson(), "null");
    Open();
    EXPECT_EQ(Cal()["month"], 11);
    EXPECT_EQ(Where(Cal(), "selected"), std::vector<int>{3});

    for (int i = 0; i < 4; ++i) popup().NextMonth_Click();
    cal = Cal();
    EXPECT_EQ(cal["year"], 2022);
    EXPECT_EQ(cal["month"], 1);
    EXPECT_EQ(cal["next"], false);
    EXPECT_EQ(popup().trophyCup->sprite(), januaryCup);
    // Twelve cups: the thirteenth month wears the first one again.
    EXPECT_EQ(popup().CupOf(12), popup().sprtCups.at(0));
}

TEST_F(Calendar, AClockBeforeTheFirstDayShowsItsMonthAndAClockMovedBackPullsTheMonthBack) {
    Launch("2020-05-01T10:00:00");
    Open();
    json cal = Cal();
    EXPECT_EQ(cal["year"], 2021);
    EXPECT_EQ(cal["month"], 11);
    EXPECT_EQ(Where(cal, "canSelect"), std::vector<int>{1});
    EXPECT_EQ(Where(cal, "selected"), std::vector<int>{1});
    EXPECT_EQ(cal["prev"], false);
    EXPECT_EQ(cal["next"], false);
    EXPECT_EQ(popup().trophyCup->sprite(), popup().sprtCups.at(0));

    Launch("2024-05-20T10:00:00");
    Open();
    Press("btnPrevMonth");
    EXPECT_EQ(Cal()["month"], 4);
    // The device's clock goes back to March while the game is in the background.
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::WallClock::SetLocal({2024, 3, 2, 10, 0, 0});
    Engine::Runtime::Get().SetApplicationPaused(false);
    sim->Frame();
    cal = Cal();
    EXPECT_EQ(cal["month"], 3);
    EXPECT_EQ(Where(cal, "selected"), std::vector<int>{2});
    EXPECT_EQ(Where(cal, "canSelect"), Range(1, 2));
    EXPECT_EQ(cal["next"], false);
    // And forward past midnight: the new day can be picked.
    Engine::Runtime::Get().SetApplicationPaused(true);
    Engine::WallClock::SetLocal({2024, 3, 3, 0, 5, 0});
    Engine::Runtime::Get().SetApplicationPaused(false);
    sim->Frame();
    EXPECT_EQ(Where(Cal(), "canSelect"), Range(1, 3));
}

TEST_F(Calendar, AScriptOpensTheCalendarPicksADayAndStepsAMonthByTheControlsNames) {
    Launch("2022-05-15T09:00:00");
    std::istringstream in(
        "calendar\nbutton btnDailyChallenge\nwait 0.5\nbutton Day 9\ncalendar\nbutton btnPrevMonth\ncalendar\n");
    std::ostringstream out, err;
    ASSERT_EQ(sim->Run(in, out, err), 0) << err.str();
    std::istringstream lines(out.str());
    std::string closed, may, april;
    std::getline(lines, closed);
    std::getline(lines, may);
    std::getline(lines, april);
    EXPECT_EQ(closed, "null");
    EXPECT_EQ(Where(json::parse(may), "selected"), std::vector<int>{9});
    EXPECT_EQ(json::parse(april)["month"], 4);
    EXPECT_EQ(json::parse(april)["days"].size(), 30u);
    EXPECT_EQ(json::parse(april)["blanks"], 5);  // 1 April 2022: a Friday
}

// The level files of a daily folder, to tell which one the game loaded.
bool IsLevelOf(const Level& level, const std::string& folder) {
    for (int n = 1; n <= 31; ++n)
        if (auto file = ResourceManager::LoadLevelFromResources(folder + "/lv" + std::to_string(n));
            file && file->map == level.map)
            return true;
    return false;
}

TEST_F(Calendar, PickingADayAndStartingItsChallengeLoadsItsLevelOnceForADoubleTap) {
    Launch("2024-05-20T10:00:00");
    Open();
    Press("Day 25");  // after today: not pickable
    EXPECT_EQ(Where(Cal(), "selected"), std::vector<int>{20});
    // A real tap on the cell's centre, through the input path.
    const glm::vec2 centre = cell(7).gameObject().GetComponent<Engine::RectTransform>()->ScreenRect().center();
    sim->Backend().PointerDown(centre);
    sim->Frame();
    sim->Backend().PointerUp(centre);
    sim->Frame();
    EXPECT_EQ(Where(Cal(), "selected"), std::vector<int>{7});
    EXPECT_EQ(popup().Day, 7);
    EXPECT_TRUE(cell(7).objSelected->activeSelf());
    EXPECT_FALSE(cell(20).objSelected->activeSelf());

    const long requests = GameManager::SceneRequest;
    ASSERT_TRUE(Sim::ClickButton("btnChallenge"));
    Sim::ClickButton("btnChallenge");  // the second tap of a double tap, before the pop-up has gone
    sim->Frame();
    Sim::ClickButton("btnChallenge");
    EXPECT_EQ(GameManager::SceneRequest, requests + 1);
    ASSERT_GT(FramesUntil([this] { return sim->Level() != nullptr; }), 0);
    EXPECT_EQ(GameManager::SceneRequest, requests + 1);
    EXPECT_EQ(daily().CurrentChallengeDay(), (DailyChallengeItemDay{2024, 5, 7}));
    EXPECT_EQ(daily().LevelInOrder(), 1);
    EXPECT_EQ(lm().GameMode, GameMode::DailyChallenge);
    EXPECT_TRUE(IsLevelOf(lm().Level, "level1"));

    // A day left at its third level resumes there.
    daily().CompletePartOfChallenge();
    daily().CompletePartOfChallenge();
    GameManager::LoadScene(kMenuScene, false, 1.0f);
    ASSERT_GT(FramesUntil([] { return MainMenu::UIManager::Instance() != nullptr; }), 0);
    sim->Frames(30);
    Open();
    Press("btnPrevMonth");
    Press("btnNextMonth");
    Press("Day 7");
    Press("btnChallenge");
    ASSERT_GT(FramesUntil([this] { return sim->Level() != nullptr; }), 0);
    EXPECT_EQ(daily().LevelInOrder(), 3);
    EXPECT_TRUE(IsLevelOf(lm().Level, "level3"));
}

TEST_F(Calendar, TheTrophyListHoldsEveryMonthWithItsCupAndIsRefreshedWhenShownAgain) {
    Launch("2022-02-10T10:00:00");
    CompleteMonth(2021, 11);
    for (int d : {3, 4, 9}) daily().CompleteChallenge(2022, 1, d);
    Open();
    Press("tabTrophies");
    EXPECT_EQ(Sim::CalendarJson(), "null");  // the calendar's tab is put away
    EXPECT_TRUE(LogContains("Total months: 4"));
    auto* list = popup().gameObject().GetComponentInChildren<PopupDailyCollection>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->trophyObjs.size(), 4u);
    auto text = [&](size_t i, const char* child) {
        return list->trophyObjs[i]->transform().Find(child)->gameObject().GetComponent<Engine::Text>()->text();
    };
    auto cup = [&](size_t i) {
        return list->trophyObjs[i]->transform().Find("iconCup")->gameObject().GetComponent<Engine::Image>()->sprite();
    };
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"November", "30/30"}, {"December", "0/31"}, {"January", "3/31"}, {"February", "0/28"}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(text(i, "txtMonth"), expected[i].first) << i;
        EXPECT_EQ(text(i, "txtProgress"), expected[i].second) << i;
        EXPECT_EQ(cup(i), popup().CupOf(static_cast<int>(i))) << i;
    }
    EXPECT_EQ(text(0, "txtYear"), "2021");
    EXPECT_EQ(text(3, "txtYear"), "2022");
    EXPECT_TRUE(list->trophyDatas[0].IsCompleted);
    EXPECT_FALSE(list->trophyDatas[2].IsCompleted);
    // The calendar shows the same cup for the month.
    Press("tabCalendar");
    EXPECT_EQ(popup().trophyCup->sprite(), cup(3));

    daily().CompleteChallenge(2022, 2, 1);
    const std::vector<Engine::GameObject*> entries = list->trophyObjs;
    Press("tabTrophies");
    EXPECT_EQ(text(3, "txtProgress"), "1/28");
    EXPECT_EQ(list->trophyObjs, entries);
    EXPECT_EQ(cup(3), popup().CupOf(3));
}

// The menu's date and the trophy list follow today when the app comes back on another day or after
// the clock moved, back or forward, while the menu stayed open (and the list on screen).
TEST_F(Calendar, TheMenusDateAndTheTrophyListFollowTheClockOnComingBack) {
    Launch("2024-05-31T23:59:00");
    auto label = [&] { return MenuDate(); };
    EXPECT_EQ(label(), "May.31");
    Open();
    Press("tabTrophies");
    auto* list = popup().gameObject().GetComponentInChildren<PopupDailyCollection>();
    ASSERT_NE(list, nullptr);
    auto shown = [&] {
        size_t n = 0;
        for (Engine::GameObject* t : list->trophyObjs) n += t->activeSelf();
        return n;
    };
    EXPECT_EQ(shown(), 31u);
    struct Step {
        const char* clock;
        const char* label;
        size_t months;
    };
    for (const Step& step : {Step{"2024-06-01T00:01:00", "Jun.1", 32}, Step{"2024-05-20T10:00:00", "May.20", 31},
                             Step{"2024-08-02T10:00:00", "Aug.2", 34}}) {
        std::ostringstream out;
        for (const std::string& line :
             {std::string("clock ") + step.clock, std::string("pause"), std::string("resume")})
            ASSERT_EQ(sim->Execute(line, out, nullptr), Sim::SimDriver::Status::Ok) << line;
        sim->Frame();
        EXPECT_EQ(label(), step.label) << step.clock;
        EXPECT_EQ(shown(), step.months) << step.clock << ": the list on screen";
        Press("tabCalendar");
        Press("tabTrophies");
        EXPECT_EQ(shown(), step.months) << step.clock << ": shown again";
    }
    ASSERT_EQ(list->trophyObjs.size(), 34u) << "each month's entry is made once, and put away while in the future";
    EXPECT_EQ(list->trophyObjs[33]->name(), "Trophy 2024-08");
    EXPECT_EQ(list->trophyObjs[32]->transform().Find("txtProgress")->gameObject().GetComponent<Engine::Text>()->text(),
              "0/31");
}

// Whatever the clock says, the calendar ends on 31 December 2049: a far-future clock opens the
// trophies tab with 338 months, at once.
TEST_F(Calendar, AFarFutureClockEndsTheCalendarOnItsLastDay) {
    for (const char* now : {"2049-12-31T12:00:00", "2050-01-01T00:00:00", "9999-12-31T00:00:00"}) {
        SCOPED_TRACE(now);
        Launch(now);
        ASSERT_EQ(daily().TotalMonths(), 338);
        EXPECT_EQ(daily().Today(), (DailyChallengeItemDay{2049, 12, 31}));
        EXPECT_EQ(MenuDate(), "Dec.31");
        EXPECT_FALSE(daily().StartChallenge(2050, 1, 1));
        EXPECT_TRUE(daily().StartChallenge(2049, 12, 31));
        Open();
        Press("tabTrophies");
        auto* list = popup().gameObject().GetComponentInChildren<PopupDailyCollection>();
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->trophyObjs.size(), 338u);
        EXPECT_EQ(list->trophyObjs.back()->name(), "Trophy 2049-12");
    }
}

}  // namespace
}  // namespace Vialora::Testing
