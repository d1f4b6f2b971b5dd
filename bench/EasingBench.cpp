// Cost of one easing call through the Function a caller keeps, and proof that the call allocates nothing.
#include <array>
#include <cstddef>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "Framework/Utilities/EasingFunction.h"

namespace {

using Velmora::Utilities::EasingFunction;
using Ease = EasingFunction::Ease;

// Times spread a little past both ends so that every branch, clamped or extrapolated, is taken.
std::array<float, 64> SampleTimes() {
    // The first time is -0.1 and the last is -0.1 + 1.2 = 1.1, in steps of about 0.019. Six values
    // fall below 0 (i = 0 to 5), six above 1 (i = 58 to 63), and the other 52 lie between.
    std::array<float, 64> times{};
    for (std::size_t i = 0; i < times.size(); ++i)
        times[i] = -0.1f + 1.2f * static_cast<float>(i) / 63.0f;
    return times;
}

// Expects the total for the run; the counter divides it by the iterations. Since one iteration
// makes one call, 0 means that no call allocated, while a single allocation in a long run shows as
// a tiny fraction.
void ReportAllocations(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// The shared loop behind Curve and Derivative. One iteration is one call, so the reported time is
// that of the call plus the small cost of stepping the index.
void Calls(benchmark::State& state, const EasingFunction::Function& function) {
    // Worked out before the loop, so that the sample arithmetic is not timed.
    const std::array<float, 64> times = SampleTimes();
    std::size_t next = 0;
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // The first two arguments stay fixed and only the time changes. DoNotOptimize keeps the
        // compiler from dropping a call whose result nobody uses.
        benchmark::DoNotOptimize(function(-1.0f, 3.0f, times[next]));
        // After index 63 this returns to 0, so runs of any length cycle through the same 64 times
        // and give each nearly equal weight.
        next = (next + 1) % times.size();
    }
    ReportAllocations(state, AllocationCounter::Count() - before);
}

// The getter runs once, before Calls starts its loop and takes its first allocation reading, so
// neither its time nor its allocations are charged to the curve.
void Curve(benchmark::State& state, Ease ease) {
    Calls(state, EasingFunction::GetEasingFunction(ease));
}

// Uses the same loop and the same times as Curve, so the two results for one ease can be compared
// directly.
void Derivative(benchmark::State& state, Ease ease) {
    Calls(state, EasingFunction::GetEasingFunctionDerivative(ease));
}

// The getter runs when a component starts, not per frame; measured to show what that costs.
void Getter(benchmark::State& state) {
    // The ease changes on every pass, so the result is an average over the eases rather than the
    // cost of one.
    Ease ease = Ease::EaseInQuad;
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state) {
        // The returned function is also destroyed within the iteration, so the time covers making
        // and releasing it.
        benchmark::DoNotOptimize(EasingFunction::GetEasingFunction(ease));
        // Steps through the enum by number and goes from 31 back to 0. The 32 matches the number
        // of names in VELMORA_EASES and has to follow if eases are added or removed.
        ease = static_cast<Ease>((static_cast<int>(ease) + 1) % 32);
    }
    ReportAllocations(state, AllocationCounter::Count() - before);
}

} // namespace

// Applies X to each ease name. A name added here gets a curve and a derivative benchmark at once,
// but must also be an enumerator of Ease, because the macros below paste it after Ease::.
#define VELMORA_EASES(X)                                                                                     \
    X(EaseInQuad)                                                                                            \
    X(EaseOutQuad)                                                                                           \
    X(EaseInOutQuad)                                                                                         \
    X(EaseInCubic)                                                                                           \
    X(EaseOutCubic)                                                                                          \
    X(EaseInOutCubic)                                                                                        \
    X(EaseInQuart)                                                                                           \
    X(EaseOutQuart)                                                                                          \
    X(EaseInOutQuart)                                                                                        \
    X(EaseInQuint)                                                                                           \
    X(EaseOutQuint)                                                                                          \
    X(EaseInOutQuint)                                                                                        \
    X(EaseInSine)                                                                                            \
    X(EaseOutSine)                                                                                           \
    X(EaseInOutSine)                                                                                         \
    X(EaseInExpo)                                                                                            \
    X(EaseOutExpo)                                                                                           \
    X(EaseInOutExpo)                                                                                         \
    X(EaseInCirc)                                                                                            \
    X(EaseOutCirc)                                                                                           \
    X(EaseInOutCirc)                                                                                         \
    X(Linear)                                                                                                \
    X(Spring)                                                                                                \
    X(EaseInBounce)                                                                                          \
    X(EaseOutBounce)                                                                                         \
    X(EaseInOutBounce)                                                                                       \
    X(EaseInBack)                                                                                            \
    X(EaseOutBack)                                                                                           \
    X(EaseInOutBack)                                                                                         \
    X(EaseInElastic)                                                                                         \
    X(EaseOutElastic)                                                                                        \
    X(EaseInOutElastic)

// The name serves twice, as the label in the report and as the enumerator, so EaseInQuad is listed
// as Curve/EaseInQuad. The semicolon belongs to the macro because the list puts nothing between
// its entries.
#define VELMORA_CURVE_BENCH(name) BENCHMARK_CAPTURE(Curve, name, Ease::name);
#define VELMORA_DERIVATIVE_BENCH(name) BENCHMARK_CAPTURE(Derivative, name, Ease::name);
// Registers the 32 curves first and the 32 derivatives after them, so the report lists them in two
// blocks.
VELMORA_EASES(VELMORA_CURVE_BENCH)
VELMORA_EASES(VELMORA_DERIVATIVE_BENCH)
BENCHMARK(Getter);
