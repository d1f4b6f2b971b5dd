// Cost of raising a payload-less event through listener components and their wired responses, against a plain
// vector of std::function callbacks doing the same work (calling the same method of the same objects), and
// proof that a raise allocates nothing.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Framework/Events/GameEvent.h"
#include "Framework/Events/GameEventListener.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"

namespace {

using Velmora::EventBroadcastSystem::Events::GameEvent;
using Velmora::EventBroadcastSystem::Listeners::GameEventListener;

// The trivial work every callback does: one increment, reached through a registered method.
class Counter : public Engine::ScriptComponent {
public:
    long count = 0;
    void Increment() { ++count; }
};

} // namespace

VELMORA_REGISTER(Counter) {
    type.Base<Engine::ScriptComponent>().Method<&Counter::Increment>("Increment");
}

namespace {

// A world with `listeners` listener components on `event`, each wired to its own Counter.
struct EventScene {
    explicit EventScene(int listeners) {
        for (int i = 0; i < listeners; ++i) {
            auto object = Engine::SceneObject::Create("Listener");
            object->SetActive(false);
            auto counter = object->AddComponent<Counter>();
            counters.push_back(counter.Get());
            auto listener = object->AddComponent<GameEventListener>();
            listener->gameEvent = &event;
            listener->eventResponse.AddTarget(*counter, "Increment");
            object->SetActive(true);
        }
    }
    GameEvent event;
    Engine::World world;
    std::vector<Counter*> counters;
};

// What a hand-written callback list does for the same listeners: one lambda per counter, calling its method.
class CallbackList {
public:
    explicit CallbackList(const std::vector<Counter*>& counters) {
        for (Counter* counter : counters)
            _callbacks.emplace_back([counter] { counter->Increment(); });
    }
    void Raise() const {
        for (auto it = _callbacks.rbegin(); it != _callbacks.rend(); ++it)
            (*it)();
    }
private:
    std::vector<std::function<void()>> _callbacks;
};

double NanosecondsPerCall(const CallbackList& list, benchmark::IterationCount iterations) {
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < iterations; ++i) {
        list.Raise();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count() / static_cast<double>(iterations);
}

// Reports the baseline timed over the same number of raises right after, and the ratio between the two.
void GameEventRaise(benchmark::State& state) {
    const int listeners = static_cast<int>(state.range(0));
    EventScene scene(listeners);
    CallbackList baseline(scene.counters);
    const std::size_t before = AllocationCounter::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        scene.event.Raise();
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    const std::size_t allocations = AllocationCounter::Count() - before;

    const double eventNs = elapsed.count() / static_cast<double>(state.iterations());
    const double baselineNs = NanosecondsPerCall(baseline, state.iterations());
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["function_vector_ns"] = baselineNs;
    state.counters["ratio"] = eventNs / baselineNs;
}

void FunctionVectorRaise(benchmark::State& state) {
    EventScene scene(static_cast<int>(state.range(0)));
    CallbackList baseline(scene.counters);
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        baseline.Raise();
        benchmark::ClobberMemory();
    }
    state.counters["allocs_per_raise"] = benchmark::Counter(
        static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(GameEventRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(FunctionVectorRaise)->Arg(1)->Arg(10)->Arg(100);
