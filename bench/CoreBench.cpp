// The engine core's hot paths: a frame of many per-frame components, instantiating a template, and loading
// that template from disk.
#include <filesystem>
#include <fstream>
#include <memory>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

using namespace Engine;

namespace {

// Per-frame work of the size a small game component does: read the clock, move its transform a little.
class Mover : public ScriptComponent {
public:
    // The default applies to components added in code, as in FrameOfComponents; the template
    // documents set 2 instead.
    float speed = 1;
    // OnFrame does not read this. It gives every templated component a reference to resolve, so
    // loading and instantiating have one link per object to deal with.
    Ref<Transform> target;
    void OnFrame() override {
        // This is a local copy, so the move takes effect only through SetLocalPosition below.
        Vec3 position = transform().LocalPosition();
        position.x += speed * Time::DeltaTime();
        transform().SetLocalPosition(position);
    }
};

} // namespace

// The field strings are the keys Node writes under "fields", so a rename here has to be made there
// too.
VELMORA_REGISTER(Mover) {
    type.Base<ScriptComponent>().Field("speed", &Mover::speed).Field("target", &Mover::target);
}

namespace {

// Takes a total over the whole run; kAvgIterations divides it by the iteration count, so 500 over
// 100 iterations shows as 5.
void ReportPerIteration(benchmark::State& state, const char* name, double value) {
    state.counters[name] = benchmark::Counter(value, benchmark::Counter::kAvgIterations);
}

void FrameOfComponents(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    World world;
    for (size_t i = 0; i < count; ++i)
        SceneObject::Create("Mover")->AddComponent<Mover>();
    HeadlessBackend backend(1.0f / 60.0f);
    backend.Run(world, 10); // past the first frames: steady state
    // Read after the warm-up, so creating the objects and running the first ten frames stay out of
    // the count.
    const size_t before = AllocationCounter::Count();
    for (auto _ : state)
        backend.Run(world, 1);
    ReportPerIteration(state, "allocs_per_frame", static_cast<double>(AllocationCounter::Count() - before));
    // The rate is count times iterations per second, and kInvert turns it into seconds per
    // component: 1000 components in a 20 us frame give 20e-9, printed as 20n.
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameOfComponents)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A template of `count` objects as a tree of four children per node, each with a component referring to its
// own object.
nlohmann::json Node(int id, int count) {
    // Starting from an explicit array gives a leaf an empty list rather than null.
    nlohmann::json children = nlohmann::json::array();
    // Node 0 gets children 1 to 4 and node 1 gets 5 to 8, so each id below count appears once.
    // With 200 objects node 49 stops at 199, and from node 50 on all are leaves, which ends the
    // recursion.
    for (int child = 4 * id + 1; child <= 4 * id + 4 && child < count; ++child)
        children.push_back(Node(child, count));
    // The offset keeps component ids apart from object ids as long as count stays at or below
    // 100000. The ref names the id of the object that holds the component.
    nlohmann::json component = {
        {"type", "Mover"}, {"id", 100000 + id}, {"fields", {{"speed", 2}, {"target", {{"ref", id}}}}}};
    return {{"name", "Node" + std::to_string(id)},
            {"id", id},
            {"transform", {{"position", {id, 0, 0}}}},
            {"components", nlohmann::json::array({component})},
            {"children", children}};
}

nlohmann::json TemplateOf(int count) {
    return {{"template", Node(0, count)}};
}

void InstantiateTemplate(benchmark::State& state) {
    World world;
    // content stays alive for the whole benchmark because prototype refers into it.
    LoadedContent content =
        ContentLoader::LoadDocument(TemplateOf(static_cast<int>(state.range(0))), "bench");
    if (!content.Ok()) state.SkipWithError(content.errors.front().c_str());
    const SceneObject& prototype = *content.roots.front();
    for (auto _ : state) {
        Ref<SceneObject> copy = Instantiate(prototype);
        // The copy is destroyed off the clock, and in every iteration, so the world does not fill
        // up with copies as the run goes on.
        state.PauseTiming();
        DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(InstantiateTemplate)->Arg(200)->Unit(benchmark::kMicrosecond);

void LoadTemplateFromDisk(benchmark::State& state) {
    World world;
    std::filesystem::path file = std::filesystem::temp_directory_path() / "velmora-bench-template.json";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the first load opens it.
    std::ofstream(file) << TemplateOf(static_cast<int>(state.range(0))).dump(2);
    for (auto _ : state) {
        // content dies at the end of each iteration, so the time includes freeing what was loaded.
        LoadedContent content = ContentLoader::LoadFile(file);
        benchmark::DoNotOptimize(content.roots.data());
    }
    std::filesystem::remove(file);
}
BENCHMARK(LoadTemplateFromDisk)->Arg(200)->Unit(benchmark::kMicrosecond);

} // namespace
