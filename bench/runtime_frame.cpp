// One frame of the runtime with 1,000 active objects, each running a frame task and a tween.
#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/tween_manager.h"

namespace {

// Times one headless frame of many active objects and counts the heap allocations it makes. Each
// object gets a component whose endless coroutine resumes at NextFrame, plus a yoyo tween on its
// transform. Process state is reset before the backend is built and again after the counters are
// taken.
class Spinner : public Engine::Component {
public:
    float angle = 0.0f;
    Engine::FrameTask Spin() {
        for (;;) {
            angle += 1.0f;
            co_await Engine::NextFrame{};
        }
    }
};

void BM_RuntimeFrame(benchmark::State& state) {
    Engine::ResetProcessState();
    Engine::HeadlessBackend backend;
    const int objects = static_cast<int>(state.range(0));
    for (int i = 0; i < objects; ++i) {
        auto& go = Engine::GameObject::Create("o" + std::to_string(i));
        auto& s = go.AddComponent<Spinner>();
        s.StartTask(s.Spin());
        // The targets repeat every ten objects: number 23 moves to x = 3.
        Engine::Tweens::Move(go.transform(), {static_cast<float>(i % 10), 1.0f, 0.0f}, 0.5f)
            .SetLoops(-1, Engine::LoopType::Yoyo);
    }
    backend.StepFrames(10);  // warm up: first Starts, vectors at their size
    long allocs = 0;
    for (auto _ : state) {
        // Read right before and after Step, so setup and warm-up allocations stay out of the sum.
        const long before = bench_alloc::count.load();
        backend.Step();
        allocs += bench_alloc::count.load() - before;
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / state.iterations());
    state.counters["objects"] = objects;
    Engine::ResetProcessState();
}
BENCHMARK(BM_RuntimeFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
