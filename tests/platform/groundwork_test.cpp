// What the upper floors stand on: seams, liveness guards, the main-thread queue, the wall clock,
// the one process reset and the backend contract.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/alive.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/main_thread.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/seam.h"
#include "platform/time.h"
#include "platform/wall_clock.h"

using namespace Engine;

namespace {

class GroundworkTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }
    HeadlessBackend backend;
};

Seam<int(int)> doubler{"nobody doubles", -1};

TEST_F(GroundworkTest, SeamCallsTheNewestHandlerLogsWithoutOneAndIsClearedByTheReset) {
    {
        LogCapture log;
        EXPECT_EQ(doubler(4), -1);
        EXPECT_TRUE(log.Contains("nobody doubles"));
        EXPECT_EQ(log.ErrorCount(), 0);
    }
    Subscription older = doubler.Install([](int x) { return x * 2; });
    EXPECT_EQ(doubler(4), 8);
    Subscription newer = doubler.Install([](int x) { return x * 3; });
    older.Reset();  // an older owner going away leaves the newer handler alone
    EXPECT_EQ(doubler(4), 12);
    newer.Reset();
    EXPECT_FALSE(doubler.IsInstalled());

    Subscription kept = doubler.Install([](int x) { return x; });
    ResetProcessState();
    EXPECT_FALSE(doubler.IsInstalled());
}

class Asker : public Component {
public:
    int answers = 0;
};

TEST_F(GroundworkTest, LivenessGuardAnswersNullOnceTheOwnerIsDestroyedAlsoAcrossAScene) {
    auto& go = GameObject::Create("asker");
    Asker& asker = go.AddComponent<Asker>();
    Alive<Asker> guard(&asker);
    Alive<GameObject> objectGuard(&go);
    auto late = WhileAlive(&asker, [&asker](int n) {
        asker.answers += n;
        return true;
    });
    EXPECT_TRUE(late(2));
    EXPECT_EQ(asker.answers, 2);

    GameObject::Destroy(&go);
    EXPECT_EQ(guard.Get(), &asker);  // still there until the end of the frame
    backend.Step();
    EXPECT_EQ(guard.Get(), nullptr);
    EXPECT_EQ(objectGuard.Get(), nullptr);
    EXPECT_FALSE(late(5));  // a reward that arrives now calls nothing

    Runtime::Get().RegisterScene("Next", [] { GameObject::Create("next"); });
    auto& other = GameObject::Create("other");
    Alive<Asker> sceneGuard(&other.AddComponent<Asker>());
    Runtime::Get().LoadScene("Next");
    backend.Step();
    EXPECT_FALSE(sceneGuard);
}

class Probe : public Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void Start() override { journal->push_back("Start"); }
    void Update() override { journal->push_back("Update"); }
};

TEST_F(GroundworkTest, MainThreadQueueRunsPostsFromOtherThreadsBeforeTheFramesUpdates) {
    std::vector<std::string> journal;
    GameObject::Create("probe").AddComponent<Probe>().journal = &journal;

    std::atomic<int> posted{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                MainThread::Post([&journal] {
                    if (journal.empty() || journal.back() != "posted") journal.push_back("posted");
                });
                ++posted;
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(MainThread::Pending(), 1000u);
    backend.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"posted", "Start", "Update"}));
    EXPECT_EQ(MainThread::Pending(), 0u);

    // A post made while the queue drains waits for the next frame; a throwing one stops nothing.
    int ran = 0;
    MainThread::Post([&] {
        ++ran;
        MainThread::Post([&] { ran += 10; });
        throw std::runtime_error("boom");
    });
    MainThread::Post([&] { ++ran; });
    LogCapture log;
    backend.Step();
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(log.Contains("boom"));
    backend.Step();
    EXPECT_EQ(ran, 12);
}

TEST_F(GroundworkTest, WallClockSetToALocalTimeAdvancesWithRealTimeAcrossMidnight) {
    WallClock::SetLocal({2026, 12, 31, 23, 59, 30});
    EXPECT_EQ(WallClock::Now(), (LocalDateTime{2026, 12, 31, 23, 59, 30}));
    backend.StepFrames(60 * 45);
    EXPECT_EQ(WallClock::Now(), (LocalDateTime{2027, 1, 1, 0, 0, 15}));
    EXPECT_EQ(WallClock::UtcSeconds(), DaysFromCivil(2027, 1, 1) * 86400 + 15);

    Time::SetTimeScale(0);  // a paused game does not stop the clock
    backend.StepFrames(60);
    EXPECT_EQ(WallClock::Now().second, 16);

    WallClock::SetLocal({2021, 11, 1, 8, 0, 0}, 7 * 3600);
    EXPECT_EQ(WallClock::UtcSeconds(), DaysFromCivil(2021, 11, 1) * 86400 + 1 * 3600);
    ResetProcessState();
    EXPECT_FALSE(WallClock::IsSet());
}

TEST(WallClockCalendar, DatesWeekdaysAndParsing) {
    struct Case {
        LocalDateTime date;
        int weekday;
        int daysInMonth;
    };
    for (const Case& c : std::vector<Case>{
             {{2021, 11, 1}, 1, 30},  // a Monday
             {{2024, 2, 29}, 4, 29},  // leap day
             {{2100, 2, 1}, 1, 28},   // not a leap year
             {{2000, 2, 1}, 2, 29},   // a leap year
             {{2023, 10, 1}, 0, 31},  // starts on a Sunday
             {{2022, 1, 1}, 6, 31},   // starts on a Saturday
         }) {
        EXPECT_EQ(c.date.DayOfWeek(), c.weekday) << c.date.ToIso();
        EXPECT_EQ(DaysInMonth(c.date.year, c.date.month), c.daysInMonth) << c.date.ToIso();
        const int64_t s = DaysFromCivil(c.date.year, c.date.month, c.date.day) * 86400 + 3723;
        EXPECT_EQ(CivilFromSeconds(s), (LocalDateTime{c.date.year, c.date.month, c.date.day, 1, 2, 3}));
    }
    EXPECT_EQ(LocalDateTime::ParseIso("2026-12-26T09:05:00"), (LocalDateTime{2026, 12, 26, 9, 5, 0}));
    for (const char* bad : {"2026-02-29T00:00:00", "2026-13-01T00:00:00", "2026-12-26 09:05:00", "2026-12-26T24:00:00",
                            "2026-12-26T09:05", "+026-12-26T09:05:00", "0000-01-01T00:00:00", ""})
        EXPECT_FALSE(LocalDateTime::ParseIso(bad)) << bad;
    EXPECT_EQ((LocalDateTime{2026, 1, 2, 3, 4, 5}).ToIso(), "2026-01-02T03:04:05");
}

class QuitWatcher : public Component {
public:
    std::vector<std::string>* journal = nullptr;

protected:
    void OnApplicationPause(bool paused) override { journal->push_back(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { journal->push_back("quit"); }
};

TEST_F(GroundworkTest, QuittingSavesWhatAPauseSavesOnce) {
    std::vector<std::string> journal;
    GameObject::Create("w").AddComponent<QuitWatcher>().journal = &journal;
    Runtime::Get().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "quit"}));

    journal.clear();
    ResetProcessState();
    GameObject::Create("w").AddComponent<QuitWatcher>().journal = &journal;
    Runtime::Get().SetApplicationPaused(true);  // the app was sent to the background first
    Runtime::Get().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"pause", "quit"}));
}

TEST_F(GroundworkTest, TheHeadlessBackendIsTheInstalledOneAndKeepsShares) {
    EXPECT_EQ(InstalledBackend(), &backend);
    Share::Open("Download and play with me!", "Select App To Share With");
    ASSERT_EQ(Share::Shared().size(), 1u);
    EXPECT_EQ(Share::Shared()[0].title, "Select App To Share With");
    {
        HeadlessBackend second;
        EXPECT_EQ(InstalledBackend(), &second);
    }
    EXPECT_EQ(InstalledBackend(), &backend);  // the newest one went; the one before is back
    ResetProcessState();
    EXPECT_TRUE(Share::Shared().empty());
}

}  // namespace

namespace {

// A handler that subscribes more handlers while it runs (a panel opening another on a click) must
// neither be moved under its own feet nor call the new ones before the next dispatch.
struct Grower {
    Engine::Event<>* ev = nullptr;
    std::vector<Engine::Subscription> added;
    int late = 0, first = 0;
};

TEST(EventDispatch, HandlersAddedDuringADispatchRunFromTheNextOneAndTheRunningOneStaysPut) {
    Engine::Event<> ev;
    Grower g;
    g.ev = &ev;
    const int mark = 12345;
    // Small enough to sit inside the handler's own storage, which the list's growth must not move.
    Engine::Subscription s = ev.Subscribe([grower = &g, mark] {
        ++grower->first;
        for (int i = 0; i < 64; ++i) grower->added.push_back(grower->ev->Subscribe([grower] { ++grower->late; }));
        EXPECT_EQ(mark, 12345);
        EXPECT_EQ(grower->first, 1);
    });
    ev.Invoke();
    EXPECT_EQ(g.first, 1);
    EXPECT_EQ(g.late, 0);
    g.added.resize(2);  // the rest unsubscribe
    s.Reset();
    ev.Invoke();
    EXPECT_EQ(g.late, 2);
}

}  // namespace
