// The daily challenge in the running game: a day played level by level, completed days kept in
// the save file across launches, and the calendar's today following the wall clock.
#include "daily/daily_challenge.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/atomic_file.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/preferences_store.h"
#include "platform/runtime.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class Daily : public Scenario {
protected:
    void SetUp() override {}
    // A launch on the given local time, on a data folder that outlives relaunches of the test.
    void Launch(const char* now, fs::path data = {}) {
        Sim::Options o;
        o.now = Engine::LocalDateTime::ParseIso(now);
        o.data = data;
        Start(o);
    }
    DailyChallenge& daily() { return *DailyChallenge::Instance(); }
    json DailyState() { return json::parse(Script(*sim, "daily\n")); }
    fs::path SaveFile() { return sim->DataFolder() / DailyChallenge::kSaveFileName; }
    int SavedLogs() {
        int n = 0;
        for (const auto& l : sim->AllLogs()) n += l.text == "Game data saved!";
        return n;
    }
    // One pour wins it; the level number is the position, as the daily folders' files have.
    void WinDailyLevel(int position) {
        Play(MakeLevel(position, 2, {{1}, {1}}), GameMode::DailyChallenge);
        Tap(0);
        Tap(1);
        Settle();
        ASSERT_EQ(lm().CurrentState, LevelManager::State::Over) << "level " << position;
    }
};

TEST_F(Daily, FiveLevelsOfADayWithTheProgressAfterEachThenTheDayIsCompleted) {
    Launch("2024-05-01T10:00:00");
    EXPECT_TRUE(LogContains("There is no save data!"));
    ASSERT_TRUE(daily().StartChallenge(2024, 5, 1));
    EXPECT_EQ(DailyState()["progress"], "740940_1_2024-05-01");

    const int syncsBefore = sim->Backend().PersistentDataSyncs();
    for (int position = 1; position <= 5; ++position) {
        ASSERT_EQ(daily().LevelInOrder(), position);
        WinDailyLevel(position);
        const json state = DailyState();
        if (position < 5) {
            EXPECT_EQ(state["completed"], json::array()) << position;
            daily().CompletePartOfChallenge();  // the level-complete screen's next button
            EXPECT_EQ(DailyState()["progress"], "740940_" + std::to_string(position + 1) + "_2024-05-01");
        } else {
            EXPECT_EQ(state, json::parse(R"({"today": "2024-05-01", "levelInOrder": 5, "progress": null,
                                              "completed": ["2024-05-01"], "totalMonths": 31})"));
        }
    }
    EXPECT_EQ(sim->Backend().PersistentDataSyncs(), syncsBefore + 1) << "the browser folder is synced at once";
    EXPECT_EQ(SavedLogs(), 1);

    // The same day again starts at level 1 and adds nothing, but its progress still goes at the end.
    ASSERT_TRUE(daily().StartChallenge(2024, 5, 1));
    EXPECT_EQ(daily().LevelInOrder(), 1);
    daily().SetLevelInOrder(5);
    WinDailyLevel(5);
    EXPECT_EQ(DailyState()["progress"], nullptr);
    EXPECT_EQ(SavedLogs(), 1);
    daily().CompletePartOfChallenge();  // nothing after level 5
    EXPECT_EQ(daily().LevelInOrder(), 5);

    const auto text = Engine::ReadWholeFile(SaveFile());
    ASSERT_TRUE(text);
    auto reading = DailySaveFormat::Parse(*text);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->data.items, (std::vector<DailyChallengeItemDay>{{2024, 5, 1}}));
    sim->Relaunch();
    EXPECT_TRUE(daily().IsCompleted(2024, 5, 1));
    EXPECT_TRUE(LogContains("Game data loaded!"));
}

TEST_F(Daily, TheLastDaysOfDecemberAndTheFirstOfJanuaryKeepTheirOwnProgress) {
    Launch("2025-01-10T09:00:00");
    ASSERT_EQ(DailyChallengeItemDay({2024, 12, 26}).Code(), DailyChallengeItemDay({2025, 1, 1}).Code());
    ASSERT_TRUE(daily().StartChallenge(2024, 12, 26));
    daily().CompletePartOfChallenge();
    daily().CompletePartOfChallenge();
    sim->Relaunch();
    ASSERT_TRUE(daily().StartChallenge(2025, 1, 1));
    EXPECT_EQ(daily().LevelInOrder(), 1) << "1 January must not resume 26 December's level 3";

    // A string from before the date was stored cannot tell these days apart: it counts as none.
    // Elsewhere in the year it still resumes.
    struct Case {
        DailyChallengeItemDay day;
        int expected;
    } cases[] = {{{2024, 12, 26}, 1}, {{2025, 1, 1}, 1}, {{2024, 12, 25}, 3}, {{2025, 1, 7}, 3}};
    for (const Case& c : cases) {
        PrefManager::SetString(DailyChallenge::KEY_CURRENT_PROGRESS, std::to_string(c.day.Code()) + "_3");
        ASSERT_TRUE(daily().StartChallenge(c.day.Year, c.day.Month, c.day.Day));
        EXPECT_EQ(daily().LevelInOrder(), c.expected) << c.day.ToIso();
    }

    daily().CompleteChallenge(2024, 12, 26);
    daily().CompleteChallenge(2025, 1, 1);
    EXPECT_EQ(daily().DataCompleteMonthlyTarget(2024, 12).dayCompleted, 1);
    EXPECT_EQ(daily().DataCompleteMonthlyTarget(2025, 1).dayCompleted, 1);
    EXPECT_TRUE(daily().DataCompleteMonthlyTarget(2025, 1).dataDays[0]);
}

TEST_F(Daily, AHalfPlayedBoardBelongsToItsDay) {
    Launch("2024-06-10T12:00:00");
    GameStatics::SetDATA_DAILY_LEVEL("");
    ASSERT_TRUE(daily().StartChallenge(2024, 6, 3));
    daily().CompletePartOfChallenge();
    daily().CompletePartOfChallenge();
    Play(MakeLevel(3, 4, {{1, 2}, {2, 1}, {}}), GameMode::DailyChallenge);
    Tap(0);
    Tap(2);
    Settle();
    Engine::Runtime::Get().SetApplicationPaused(true);  // the board of 3 June, level 3, is saved
    Engine::Runtime::Get().SetApplicationPaused(false);
    const std::string board = GameStatics::DATA_DAILY_LEVEL();
    ASSERT_TRUE(ResourceManager::IsHaveData(board));

    // Back to the same day after a relaunch: level 3 and its board.
    sim->Relaunch();
    ASSERT_TRUE(daily().StartChallenge(2024, 6, 3));
    EXPECT_EQ(daily().LevelInOrder(), 3);
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), board);

    // Another day: its own first level from the daily folder, never that board.
    ASSERT_TRUE(daily().StartChallenge(2024, 6, 4));
    EXPECT_EQ(daily().LevelInOrder(), 1);
    EXPECT_EQ(GameStatics::DATA_DAILY_LEVEL(), "");
    const Level first = ResourceManager::GetLevel(GameMode::DailyChallenge, daily().LevelInOrder());
    EXPECT_TRUE(first.map.has_value());
    EXPECT_NE(LevelFormat::Serialize(first), LevelFormat::Serialize(LevelFormat::Parse(board)));
    ASSERT_TRUE(daily().StartChallenge(2024, 6, 3));
    EXPECT_EQ(daily().LevelInOrder(), 1) << "the progress of 3 June went when 4 June started";

    // Level 1 played halfway and left: the day is known from the start, so it resumes too.
    Play(MakeLevel(1, 4, {{1, 2}, {2, 1}, {}}), GameMode::DailyChallenge);
    Tap(0);
    Tap(2);
    Settle();
    sim->Relaunch();  // quitting saves as a pause does
    ASSERT_TRUE(ResourceManager::IsHaveData(GameStatics::DATA_DAILY_LEVEL()));
    ASSERT_TRUE(daily().StartChallenge(2024, 6, 3));
    EXPECT_TRUE(ResourceManager::IsHaveData(GameStatics::DATA_DAILY_LEVEL()));
}

TEST_F(Daily, ProgressThatCannotBeReadCountsAsNone) {
    Launch("2024-05-20T12:00:00");
    for (const char* stored : {"740940_0_2024-05-01", "740940_6_2024-05-01", "740940_x_2024-05-01",
                               "740940_3_2024-05-02", "740941_3_2024-05-01", "7409403", "", "_3", "740940_-3"}) {
        PrefManager::SetString(DailyChallenge::KEY_CURRENT_PROGRESS, stored);
        ASSERT_TRUE(daily().StartChallenge(2024, 5, 1));
        EXPECT_EQ(daily().LevelInOrder(), 1) << '"' << stored << '"';
        EXPECT_EQ(PrefManager::GetString(DailyChallenge::KEY_CURRENT_PROGRESS), "740940_1_2024-05-01");
    }
    PrefManager::SetString(DailyChallenge::KEY_CURRENT_PROGRESS, "740940_4_2024-05-01");
    ASSERT_TRUE(daily().StartChallenge(2024, 5, 1));
    EXPECT_EQ(daily().LevelInOrder(), 4);
}

TEST_F(Daily, ATornSaveFileIsSetAsideAndNeverWrittenOver) {
    Launch("2024-05-20T12:00:00");
    const fs::path data = sim->DataFolder();
    const std::string torn = "{\"items\": [{\"Year\": 2024, \"Month\": 5, \"Da";
    const std::string other = "not a save file";
    for (const std::string& bad : {torn, other}) {
        ASSERT_TRUE(Engine::WriteFileAtomically(SaveFile(), bad));
        sim->Relaunch();
        EXPECT_EQ(DailyState()["completed"], json::array());
        daily().CompleteChallenge(2024, 5, 2);
    }
    EXPECT_EQ(Engine::ReadWholeFile(data / "DailyChallenge.dat.corrupt-1"), torn);
    EXPECT_EQ(Engine::ReadWholeFile(data / "DailyChallenge.dat.corrupt-2"), other);
    EXPECT_TRUE(LogContains("cannot be read (it is not JSON"));
    EXPECT_TRUE(LogContains("the game starts with no completed days"));
    sim->Relaunch();
    EXPECT_EQ(DailyState()["completed"], json::parse(R"(["2024-05-02"])"));
    EXPECT_EQ(sim->ErrorLogCount(), 2);

    // Repeated, impossible and wrongly typed days are left out and the true ones count; the file as
    // it was is kept aside before it is rewritten without them, and the next start finds it clean.
    const std::string odd = R"({"items": [
        {"Year": 2024, "Month": 5, "Day": 3}, {"Year": 2023, "Month": 2, "Day": 29},
        {"Year": 2024, "Month": 5, "Day": 3}, {"Year": 2024, "Month": 13, "Day": 1},
        {"Year": 2024.0, "Month": 5, "Day": 6}, {"Year": "2024", "Month": 5, "Day": 7},
        {"Year": 2021, "Month": 10, "Day": 31}, {"Year": 2024, "Month": 5, "Day": 4}]})";
    ASSERT_TRUE(Engine::WriteFileAtomically(SaveFile(), odd));
    sim->Relaunch();
    EXPECT_EQ(DailyState()["completed"], json::parse(R"(["2024-05-03", "2024-05-04"])"));
    EXPECT_EQ(daily().DataCompleteMonthlyTarget(2024, 5).dayCompleted, 2);
    EXPECT_TRUE(LogContains("repeats 1 day(s) and holds 5 impossible date(s)"));
    EXPECT_TRUE(LogContains("kept as " + (data / "DailyChallenge.dat.corrupt-3").string()));
    EXPECT_EQ(Engine::ReadWholeFile(data / "DailyChallenge.dat.corrupt-3"), odd);
    auto rewritten = DailySaveFormat::Parse(Engine::ReadWholeFile(SaveFile()).value_or(""));
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->impossible + rewritten->duplicates, 0);
    EXPECT_EQ(rewritten->data.items.size(), 2u);
    const int errors = sim->ErrorLogCount();
    sim->Relaunch();
    EXPECT_EQ(DailyState()["completed"], json::parse(R"(["2024-05-03", "2024-05-04"])"));
    EXPECT_EQ(sim->ErrorLogCount(), errors);
    EXPECT_FALSE(fs::exists(data / "DailyChallenge.dat.corrupt-4"));
}

TEST_F(Daily, ALeapFebruaryCompletesAt29Of29) {
    Launch("2024-03-05T08:00:00");
    for (int d = 1; d <= 28; ++d) daily().CompleteChallenge(2024, 2, d);
    DataMonthComplete c = daily().DataCompleteMonthlyTarget(2024, 2);
    EXPECT_EQ(c.dayTotal, 29);
    EXPECT_FALSE(c.isComplete);
    EXPECT_FALSE(c.dataDays[28]);
    daily().CompleteChallenge(2024, 2, 29);
    daily().CompleteChallenge(2023, 2, 29);  // no such day: refused
    sim->Relaunch();
    c = daily().DataCompleteMonthlyTarget(2024, 2);
    EXPECT_EQ(c.dayCompleted, 29);
    EXPECT_TRUE(c.isComplete);
    EXPECT_DOUBLE_EQ(c.FillRate(), 1.0);
    EXPECT_EQ(daily().DataCompleteMonthlyTarget(2023, 2).dayTotal, 28);
    EXPECT_EQ(daily().DataCompleteMonthlyTarget(2024, 13).FillRate(), 0.0);
    EXPECT_FALSE(daily().DataCompleteMonthlyTarget(2024, 13).isComplete);
}

TEST_F(Daily, TodayFollowsTheClockOnComingBackAndNeverFallsBeforeTheFirstMonth) {
    Launch("2024-05-31T23:59:00");
    Script(*sim, "wait 120\n");
    EXPECT_EQ(DailyState()["today"], "2024-05-31") << "a run keeps its day while it stays in the foreground";
    Script(*sim, "pause\nresume\n");
    EXPECT_EQ(DailyState()["today"], "2024-06-01");
    EXPECT_EQ(DailyState()["totalMonths"], 32);
    ASSERT_TRUE(daily().StartChallenge());
    EXPECT_EQ(daily().CurrentChallengeDay(), (DailyChallengeItemDay{2024, 6, 1}));
    daily().CompleteChallenge();

    // The clock moved back: the completed day stays, but it cannot be started before it comes.
    Script(*sim, "clock 2024-05-20T10:00:00\npause\nresume\n");
    EXPECT_EQ(DailyState()["today"], "2024-05-20");
    EXPECT_TRUE(daily().IsCompleted(2024, 6, 1));
    EXPECT_FALSE(daily().StartChallenge(2024, 6, 1));
    EXPECT_EQ(daily().CurrentChallengeDay(), (DailyChallengeItemDay{2024, 6, 1})) << "a refused start changes nothing";

    Script(*sim, "clock 2019-03-01T10:00:00\nrelaunch\n");
    EXPECT_EQ(DailyState()["today"], "2021-11-01");
    EXPECT_EQ(DailyState()["totalMonths"], 1);
    EXPECT_EQ(DailyChallenge::MonthIndex(2019, 3), 0);
    EXPECT_EQ(DailyChallenge::MonthIndex(2022, 3), 4);
    EXPECT_TRUE(daily().IsCompleted(2024, 6, 1));
    const DailyChallengeItemDay refused[] = {{2021, 10, 31}, {2021, 11, 2}, {2021, 11, 31}, {0, 0, 0}};
    for (const DailyChallengeItemDay& d : refused)
        EXPECT_FALSE(daily().StartChallenge(d.Year, d.Month, d.Day)) << d.ToIso();
    EXPECT_TRUE(daily().StartChallenge(2021, 11, 1));
}

TEST_F(Daily, TheDailyCommandTakesNoArguments) {
    Launch("2022-12-15T12:00:00");
    EXPECT_EQ(Script(*sim, "daily\n"),
              "{\"today\":\"2022-12-15\",\"levelInOrder\":1,\"progress\":null,\"completed\":[],\"totalMonths\":14}\n");
    std::string errors;
    Script(*sim, "daily now\n", nullptr, &errors);
    EXPECT_NE(errors.find("daily takes no arguments"), std::string::npos);
}

// --- A kill in the middle of a write -----------------------------------------------------------

// Says on `ready` when the game is up and the saving starts.
[[noreturn]] void RunWriter(const fs::path& data, int ready) {
    alarm(60);  // never outlive a parent that died before killing us
    Sim::Options o;
    o.data = data;
    o.now = Engine::LocalDateTime::ParseIso("2030-01-01T12:00:00");
    Sim::SimDriver sim(o);
    DailyChallenge& daily = *DailyChallenge::Instance();
    if (::write(ready, "r", 1) != 1) ::_exit(3);
    for (int64_t day = Engine::DaysFromCivil(2021, 11, 1);; ++day) {
        const Engine::LocalDateTime d = Engine::CivilFromSeconds(day * 86400);
        daily.CompleteChallenge(d.year, d.month, d.day);
    }
}

// How many days from 1 November 2021 on the file holds, in order; -1 when it is anything else.
int CompletedPrefix(const std::vector<DailyChallengeItemDay>& items) {
    const int64_t first = Engine::DaysFromCivil(2021, 11, 1);
    for (size_t i = 0; i < items.size(); ++i) {
        const Engine::LocalDateTime d = Engine::CivilFromSeconds((first + static_cast<int64_t>(i)) * 86400);
        if (!(items[i] == DailyChallengeItemDay{d.year, d.month, d.day})) return -1;
    }
    return static_cast<int>(items.size());
}

TEST(DailySaveCrash, KillingTheWriterAtAnyMomentLeavesAWholeSaveFile) {
    const fs::path data = fs::temp_directory_path() / ("vialora-daily-kill-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const fs::path file = data / DailyChallenge::kSaveFileName;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, 230000);

    int last = 0;
    for (int round = 0; round < 25; ++round) {
        // The kill comes a random time into the saving, not into the start-up, which a loaded
        // machine can stretch past every delay.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) RunWriter(data, ready[1]);
        ::close(ready[1]);
        char said = 0;
        const bool started = ::read(ready[0], &said, 1) == 1;
        ::close(ready[0]);
        if (started) ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died on its own";
        const auto text = Engine::ReadWholeFile(file);
        if (!text) {
            ASSERT_EQ(last, 0) << "round " << round << ": the file is gone";
            continue;
        }
        std::string error;
        const auto reading = DailySaveFormat::Parse(*text, &error);
        ASSERT_TRUE(reading) << "round " << round << ": " << error;
        const int count = CompletedPrefix(reading->data.items);
        ASSERT_GE(count, last) << "round " << round << ": not a file the writer completed, or an older one";
        last = count;
    }
    EXPECT_GT(last, 0) << "the writer never finished a save; the test proved nothing";

    {
        Sim::Options o;
        o.data = data;
        o.now = Engine::LocalDateTime::ParseIso("2030-01-01T12:00:00");
        Sim::SimDriver reader(o);
        EXPECT_EQ(static_cast<int>(DailyChallenge::Instance()->CompletedDays().size()), last);
        EXPECT_EQ(reader.ErrorLogCount(), 0);
    }
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_TRUE(entry.path().filename() == DailyChallenge::kSaveFileName ||
                    entry.path().filename() == Engine::PreferencesStore::kFileName)
            << "left behind: " << entry.path();
    fs::remove_all(data);
}

}  // namespace
}  // namespace Vialora::Testing

namespace Vialora::Testing {
namespace {

// Skipping the fifth level (the gameplay screen's Skip, paid at once in a test build) completes the
// day as a win would, and the game goes back to the main levels.
TEST_F(Daily, SkippingTheFifthLevelCompletesTheDay) {
    Sim::Options o;
    o.now = Engine::LocalDateTime::ParseIso("2024-05-01T10:00:00");
    o.dev = true;
    Start(o);
    AnswerConsent();
    ASSERT_TRUE(daily().StartChallenge(2024, 5, 1));
    daily().SetLevelInOrder(5);
    const Level level = MakeLevel(7, 4, {{1, 2}, {2, 1}, {}});
    Play(level, GameMode::DailyChallenge);
    for (int restart = 0; restart < 2; ++restart) {  // Skip is offered after two restarts
        GameManager::RestartGame({GameMode::DailyChallenge, level}, false, 1.0f);
        sim->Frames(2);
    }
    std::ostringstream out;
    std::string error;
    sim->Execute("button btnSkip", out, &error);
    sim->Wait(1.0f);
    EXPECT_EQ(DailyState()["completed"], json::array({"2024-05-01"}));
    EXPECT_EQ(lm().GameMode, GameMode::Undefined);  // back to the main levels
}

}  // namespace
}  // namespace Vialora::Testing
