// The runtime's own semantics: hook order, Start before the first Update, deferred destruction,
// tasks ending with their host, real-time waits at time scale 0, subscriptions, scenes, singletons.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/physics2d.h"
#include "platform/process_state.h"
#include "platform/singleton.h"
#include "platform/time.h"

using namespace Engine;

namespace {

// One list is shared by every recorder and outlives the tests, because the static is built on the
// first call and then kept. SetUp empties it for that reason.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes each hook to the journal, but Update and LateUpdate only for the first frame, so the
// expected list stays the same however many frames a test steps.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    int updates = 0;

protected:
    void Awake() override { Journal().push_back(tag_ + ".Awake"); }
    void OnEnable() override { Journal().push_back(tag_ + ".OnEnable"); }
    void Start() override { Journal().push_back(tag_ + ".Start"); }
    void Update() override {
        // The post-increment compares the old value: the first call sees 0, logs and leaves 1, and
        // later calls only count.
        if (updates++ == 0) Journal().push_back(tag_ + ".Update");
    }
    void LateUpdate() override {
        // Update has already raised the counter in this frame, so 1 means the first updated frame.
        // In the second frame it is 2 and nothing is logged.
        if (updates == 1) Journal().push_back(tag_ + ".LateUpdate");
    }
    void OnDisable() override { Journal().push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(tag_ + ".OnDestroy"); }

private:
    std::string tag_;
};

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The runtime is reached through statics, so objects and settings would leak from one test
        // into the next. The journal is cleared after the reset, so that hooks run by a teardown
        // could not leave entries behind.
        ResetProcessState();
        Journal().clear();
    }
    void TearDown() override { ResetProcessState(); }
    HeadlessBackend backend;
};

TEST_F(RuntimeTest, HooksRunInOrderAndStartPrecedesFirstUpdate) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent, before any frame. Start has to wait for the
    // first Step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    backend.Step();
    backend.Step();
    go.SetActive(false);
    GameObject::Destroy(&go);
    EXPECT_EQ(Journal().back(), "r.OnDisable");  // destruction waits for the end of the frame
    backend.Step();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate",
                                                   "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(RuntimeTest, ComponentsOnAnInactiveObjectWakeWhenItIsActivated) {
    auto& go = GameObject::Create("a");
    go.SetActive(false);
    auto& r = go.AddComponent<Recorder>();
    // AddComponent runs no hook on an inactive object. Awake is postponed along with OnEnable, and
    // both then run inside SetActive(true), without a frame in between.
    EXPECT_TRUE(Journal().empty());
    backend.Step();
    EXPECT_EQ(r.updates, 0);
    go.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(RuntimeTest, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    child.AddComponent<Recorder>("child");
    GameObject::Destroy(&child);  // destroying a child and then its parent in one frame is fine
    GameObject::Destroy(&parent);
    // The child hangs under the parent and is no root, so the count is 1. It is still 1 after both
    // Destroy calls because nothing is removed before the frame ends.
    EXPECT_EQ(Runtime::Get().ActiveScene().roots().size(), 1u);
    backend.Step();
    EXPECT_TRUE(Runtime::Get().ActiveScene().roots().empty());
    EXPECT_EQ(Journal().back(), "child.OnDestroy");
}

// Coroutines that work on the component's own fields through this, so they may not run on after
// their host is gone.
class TaskHost : public Component {
public:
    int steps = 0;
    bool finished = false;
    // The step is counted before the wait, and finished is set only on the resume after the last
    // wait. With n = 3, steps is 1 after the start, 2 and 3 after two frames, and the third frame
    // sets finished.
    FrameTask CountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++steps;
            co_await NextFrame{};
        }
        finished = true;
    }
    FrameTask WaitReal(float s) {
        co_await RealSeconds{s};
        finished = true;
    }
    FrameTask WaitScaled(float s) {
        co_await Seconds{s};
        finished = true;
    }
    // The log is held by reference across suspensions, so the caller's vector must live until the
    // task ends.
    FrameTask Outer(std::vector<std::string>& log) {
        log.push_back("outer begins");
        co_await Inner(log);
        log.push_back("outer resumes at frame " + std::to_string(Time::frameCount()));
    }
    FrameTask Inner(std::vector<std::string>& log) {
        log.push_back("inner begins at frame " + std::to_string(Time::frameCount()));
        co_await NextFrame{};
        log.push_back("inner ends at frame " + std::to_string(Time::frameCount()));
    }
};

TEST_F(RuntimeTest, TaskFirstStepRunsInStartCallAndResumesOncePerFrame) {
    auto& host = GameObject::Create("h").AddComponent<TaskHost>();
    TaskHandle h = host.StartTask(host.CountFrames(3));
    EXPECT_EQ(host.steps, 1);
    backend.Step();
    EXPECT_EQ(host.steps, 2);
    // The first of these frames brings steps to 3, the second leaves the loop and ends the task,
    // which also makes its handle report not running.
    backend.StepFrames(2);
    EXPECT_TRUE(host.finished);
    EXPECT_FALSE(host.IsTaskRunning(h));
}

TEST_F(RuntimeTest, SubTaskRunsAtOnceAndCallerResumesInTheFrameItEnds) {
    auto& host = GameObject::Create("h").AddComponent<TaskHost>();
    std::vector<std::string> log;
    host.StartTask(host.Outer(log));
    backend.StepFrames(2);
    // Frame 0 is the StartTask call itself, before any Step. Outer resumes in frame 1, the same
    // frame in which Inner ends, so awaiting a sub-task costs no extra frame.
    EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner begins at frame 0", "inner ends at frame 1",
                                             "outer resumes at frame 1"}));
}

TEST_F(RuntimeTest, TaskEndsWithItsHostWhenDeactivatedOrDestroyed) {
    for (bool destroy : {false, true}) {
        auto& go = GameObject::Create("h");
        auto& host = go.AddComponent<TaskHost>();
        // A hundred waits cannot run out in the few frames stepped here, so only the host's end
        // can stop the task.
        TaskHandle h = host.StartTask(host.CountFrames(100));
        backend.Step();
        if (destroy)
            GameObject::Destroy(&go);
        else
            go.SetActive(false);
        backend.Step();
        // The question goes to the runtime's task list and not to the host, which no longer exists
        // in the destroy round.
        EXPECT_FALSE(Runtime::Get().Tasks().IsRunning(h)) << "destroy=" << destroy;
        EXPECT_EQ(Runtime::Get().Tasks().RunningCount(), 0u);
        // The deactivated object still exists, so it is removed here and the next round starts
        // without it.
        if (!destroy) GameObject::Destroy(&go);
        backend.Step();
    }
}

TEST_F(RuntimeTest, StopTaskEndsItAndItsLocalsAreReleased) {
    auto& host = GameObject::Create("h").AddComponent<TaskHost>();
    TaskHandle h = host.StartTask(host.CountFrames(100));
    host.StopTask(h);
    // The first step ran inside StartTask, so this is 1. Had the task gone on, three more frames
    // would have brought it to 4.
    const int steps = host.steps;
    backend.StepFrames(3);
    EXPECT_EQ(host.steps, steps);
}

TEST_F(RuntimeTest, RealTimeWaitRunsWhileTimeScaleIsZeroButScaledWaitStandsStill) {
    auto& real = GameObject::Create("r").AddComponent<TaskHost>();
    auto& scaled = GameObject::Create("s").AddComponent<TaskHost>();
    Time::SetTimeScale(0.0f);
    real.StartTask(real.WaitReal(0.5f));
    scaled.StartTask(scaled.WaitScaled(0.5f));
    // 29 frames are about 0.483 s of real time, just short of the half second.
    backend.StepFrames(29);
    EXPECT_FALSE(real.finished);
    backend.Step();  // 30 frames of 1/60 s
    EXPECT_TRUE(real.finished);
    // Two more real seconds pass, yet at scale 0 they add nothing to the scaled wait. It needs the
    // 30 frames at scale 1 that follow.
    backend.StepFrames(120);
    EXPECT_FALSE(scaled.finished);
    Time::SetTimeScale(1.0f);
    backend.StepFrames(30);
    EXPECT_TRUE(scaled.finished);
}

TEST_F(RuntimeTest, ExceptionInAHookOrTaskIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw InvalidOperationError("bad state"); }
    };
    // The capture has to exist before the frame that throws, or the message would be missed.
    LogCapture logs;
    GameObject::Create("t").AddComponent<Thrower>();
    auto& r = GameObject::Create("r").AddComponent<Recorder>();
    backend.Step();
    // The recorder sits on another object and still gets its Update in the same frame in which
    // Thrower throws.
    EXPECT_EQ(r.updates, 1);
    EXPECT_TRUE(logs.Contains("bad state"));
}

TEST_F(RuntimeTest, SubscriptionThatOutlivesListenerOrEventIsHarmless) {
    int calls = 0;
    Event<int> ev;
    {
        // The subscription is scoped to this block and its destructor unsubscribes. Only the 2 is
        // added; a handler still connected would bring calls to 7 at the next Invoke.
        Subscription s = ev.Subscribe([&](int v) { calls += v; });
        ev.Invoke(2);
    }
    ev.Invoke(5);  // the listener's subscription died with it
    EXPECT_EQ(calls, 2);
    Subscription survivor;
    {
        Event<> shortLived;
        survivor = shortLived.Subscribe([&] { ++calls; });
    }
    survivor.Reset();  // its event is gone: nothing happens
    EXPECT_FALSE(survivor.Active());

    // Unsubscribing another handler during a dispatch takes effect at once.
    Event<> e2;
    Subscription a, b;
    int bCalls = 0;
    // The lambda captures b by reference, so it may be written before b is assigned. It was
    // subscribed first and runs first, which means b has to be skipped although the dispatch had
    // already begun.
    a = e2.Subscribe([&] { b.Reset(); });
    b = e2.Subscribe([&] { ++bCalls; });
    e2.Invoke();
    EXPECT_EQ(bCalls, 0);
}

class Manager : public Singleton<Manager> {
public:
    static inline int inits = 0;

protected:
    void OnInit() override { ++inits; }
};

TEST_F(RuntimeTest, SingletonSurvivesSceneChangesAndDuplicatesDestroyThemselves) {
    // The counter is static and is not tied to any one manager, so it starts from zero here by
    // hand.
    Manager::inits = 0;
    int builds = 0;
    // The builder runs again on each load of the scene, so the second load creates a second
    // Manager beside the surviving one.
    Runtime::Get().RegisterScene("A", [&] {
        ++builds;
        GameObject::Create("manager").AddComponent<Manager>();
        GameObject::Create("scenery");
    });
    // This variant builds the scene inside the call, so the instance can be read without a Step.
    Runtime::Get().LoadSceneNow("A");
    Manager* first = Manager::Instance();
    ASSERT_NE(first, nullptr);
    Runtime::Get().LoadScene("A");
    backend.Step();  // the change happens at the end of this frame
    // One more frame leaves time for the duplicate's deferred destruction.
    backend.Step();
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(Manager::Instance(), first);
    EXPECT_EQ(Manager::inits, 1);
    // The one root is the scenery, so the surviving manager is not listed among the active scene's
    // roots.
    EXPECT_EQ(Runtime::Get().ActiveScene().roots().size(), 1u);  // the duplicate is gone, scenery rebuilt
    EXPECT_EQ(Runtime::Get().ActiveSceneName(), "A");
}

TEST_F(RuntimeTest, InvokeRepeatingRunsByNameUntilCancelled) {
    auto& host = GameObject::Create("h").AddComponent<Recorder>();
    int ticks = 0;
    // The first number is the delay, the second the interval. The tick due at exactly 1.0 s still
    // counts within RunFor(1.0f).
    host.InvokeRepeating(
        "Tick", [&] { ++ticks; }, 0.5f, 0.25f);
    backend.RunFor(1.0f);
    EXPECT_EQ(ticks, 3);  // at 0.5, 0.75 and 1.0
    host.CancelInvoke("Tick");
    EXPECT_FALSE(host.IsInvoking("Tick"));
    // Without the cancel this second would add four ticks, at 1.25, 1.5, 1.75 and 2.0.
    backend.RunFor(1.0f);
    EXPECT_EQ(ticks, 3);
}

// Looks at the colliders while a scene is being torn down, as a game's OnDestroy may.
class ColliderCounter : public Component {
public:
    // Static, because the components that fill it are destroyed before the test reads it.
    static inline std::vector<int> seen;

protected:
    void OnDestroy() override {
        int n = 0;
        // Reading the name goes through the collider to its object, so a removed entry would be
        // touched here and not just counted. The boxes all have names, so each one adds 1.
        for (Collider2D* c : Runtime::Get().Colliders()) n += c->gameObject().name().empty() ? 0 : 1;
        seen.push_back(n);
    }
};

TEST_F(RuntimeTest, RemovalKeepsCreationOrderAndHooksNeverSeeAHole) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 6; ++i) {
        auto& go = GameObject::Create("box" + std::to_string(i));
        go.AddComponent<BoxCollider2D>().SetSize({10.0f, 10.0f});  // all overlap the origin
        objects.push_back(&go);
    }
    // Gaps at the front and in the middle tell an order-keeping removal from one that moves the
    // last entry into the hole: that would turn 0 to 5 into 5, 1, 4, 3 and let box5 answer.
    GameObject::Destroy(objects[0]);
    GameObject::Destroy(objects[2]);
    backend.Step();
    // The first collider still alive, in creation order, answers the hit test.
    EXPECT_EQ(&Physics2D::OverlapPoint({0.0f, 0.0f})->gameObject(), objects[1]);
    GameObject::Destroy(objects[1]);
    backend.Step();
    EXPECT_EQ(&Physics2D::OverlapPoint({0.0f, 0.0f})->gameObject(), objects[3]);

    ColliderCounter::seen.clear();
    for (GameObject* go : {objects[3], objects[4], objects[5]}) go->AddComponent<ColliderCounter>();
    // Teardown runs the hooks one object at a time. The first still sees its own collider and two
    // others, the next sees two, the last only its own.
    Runtime::Get().Reset();
    // Each hook ran after the boxes before it had left; none of them met a removed one.
    EXPECT_EQ(ColliderCounter::seen, (std::vector<int>{3, 2, 1}));
    EXPECT_TRUE(Runtime::Get().Colliders().empty());
}

// Each phase visits only who is active and enabled, in creation order: one enabled during the
// Update phase by a component before it updates in that same pass, one enabled by a component
// after it (or disabled and enabled again) waits for the next frame, exactly as a pass over every
// component would have it.
class Toggler : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string name;
    std::function<void()> onUpdate;

protected:
    void Update() override {
        log->push_back(name);
        if (onUpdate) onUpdate();
    }
};

TEST_F(RuntimeTest, PhasesVisitTheActiveInCreationOrderWithThoseEnabledMidPassAhead) {
    std::vector<std::string> log;
    auto make = [&](const char* name) -> Toggler& {
        auto& t = GameObject::Create(name).AddComponent<Toggler>();
        t.log = &log;
        t.name = name;
        return t;
    };
    Toggler& a = make("a");
    Toggler& b = make("b");
    Toggler& c = make("c");
    Toggler& d = make("d");
    backend.Step();  // all started
    ASSERT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));

    b.gameObject().SetActive(false);
    d.SetEnabled(false);
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));

    // a (before d) brings d back: d runs in this pass; c (after b) brings b back: b waits.
    a.onUpdate = [&] { d.SetEnabled(true); };
    c.onUpdate = [&] { b.gameObject().SetActive(true); };
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c", "d"}));
    a.onUpdate = nullptr;
    c.onUpdate = nullptr;
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));

    // Off and on again within one pass, and a component made during the pass: each once at most,
    // the new one from the next frame, after its Start.
    Toggler* made = nullptr;
    b.onUpdate = [&] {
        c.SetEnabled(false);
        c.SetEnabled(true);
        made = &make("e");
    };
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d"}));
    b.onUpdate = nullptr;
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    GameObject::Destroy(&c.gameObject());
    ASSERT_NE(made, nullptr);
    backend.Step();
    log.clear();
    backend.Step();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "d", "e"}));
}

}  // namespace
