// Cost of saving and loading a 1,000-object graph of shared pointers through GameData, and of the in-memory
// serialisation alone (the rest of a save is the durable write: two file syncs and a rename).
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <cereal/types/vector.hpp>

#include "AllocationCounter.h"
#include "Framework/Utilities/GameData.h"
#include "Platform/Log/Log.h"
#include "Platform/Storage/DataFolder.h"

namespace {

using Velmora::Utilities::GameData;

struct Node {
    // The name under which the type is known in a save, kept apart from the C++ name.
    static constexpr std::string_view SaveTypeName = "Bench.Node";
    int id = 0;
    float weight = 0.0f;
    std::vector<std::shared_ptr<Node>> links;

    // Saving and loading share this one function, so the order of the three fields is the order in
    // the data; changing it changes the format.
    template <class Archive> void serialize(Archive& archive) { archive(id, weight, links); }
};

// Node i links to i-1 and i/2: every node reachable from the last, much of it along shared paths.
std::vector<std::shared_ptr<Node>> BuildGraph(int count) {
    // Links point only to earlier nodes, so there is no cycle and shared ownership can free the
    // whole graph.
    std::vector<std::shared_ptr<Node>> nodes;
    for (int i = 0; i < count; ++i) {
        auto node = std::make_shared<Node>();
        node->id = i;
        node->weight = static_cast<float>(i) * 0.5f;
        // Node 5 links to 4 and 2; node 1 links to node 0 twice. The i-1 links also form one chain
        // through all nodes, so following them from the last of 1000 goes 1000 levels deep.
        if (i > 0) node->links = {nodes[i - 1], nodes[i / 2]};
        nodes.push_back(node);
    }
    return nodes;
}

void UseTemporaryDataFolder() {
    // The initialiser runs on the first call only, so all later calls share the one folder.
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velmora-gamedata-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why pattern is a
        // mutable string and is turned into a path only afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Engine::Log::SetConsoleEnabled(false);
        std::atexit([] { std::filesystem::remove_all(folder); });
        return std::filesystem::path(pattern);
    }();
    Engine::DataFolder::SetOverride(folder);
}

void ReportAllocations(benchmark::State& state, std::size_t allocations) {
    state.counters["allocs_per_call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void Save(benchmark::State& state) {
    UseTemporaryDataFolder();
    // Built before the loop and the first reading, so only saving is measured. Each pass writes to
    // the same name.
    const auto nodes = BuildGraph(1000);
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state)
        if (!GameData::Save(nodes.back(), "graph")) state.SkipWithError("save failed");
    ReportAllocations(state, AllocationCounter::Count() - before);
}

void Load(benchmark::State& state) {
    UseTemporaryDataFolder();
    // Load writes its own input, so it does not depend on Save having run first. It has to save
    // the same pointer type that it loads below.
    if (!GameData::Save(BuildGraph(1000).back(), "graph")) state.SkipWithError("save failed");
    const std::size_t before = AllocationCounter::Count();
    for (auto _ : state)
        benchmark::DoNotOptimize(GameData::Load<std::shared_ptr<Node>>("graph"));
    ReportAllocations(state, AllocationCounter::Count() - before);
}

void Serialise(benchmark::State& state) {
    const auto nodes = BuildGraph(1000);
    // Kept outside the loop: clear() leaves the capacity in place in practice, so later passes
    // mostly avoid regrowing the string.
    std::string payload;
    for (auto _ : state) {
        payload.clear();
        // A new archive per pass, so nothing it remembers about pointers already written carries
        // over and each pass writes the full graph.
        Velmora::Utilities::SaveOutputArchive archive(payload);
        archive(nodes.back());
        benchmark::DoNotOptimize(payload.data());
    }
    state.counters["payload_bytes"] = static_cast<double>(payload.size());
}

void Deserialise(benchmark::State& state) {
    std::string payload;
    {
        // The block ends the archive's life before payload is read.
        Velmora::Utilities::SaveOutputArchive archive(payload);
        archive(BuildGraph(1000).back());
    }
    for (auto _ : state) {
        // root is declared inside the loop, so the time includes freeing the 1000 nodes as well as
        // building them.
        std::shared_ptr<Node> root;
        Velmora::Utilities::SaveInputArchive archive(payload);
        archive(root);
        benchmark::DoNotOptimize(root.get());
    }
}

} // namespace

BENCHMARK(Save)->Unit(benchmark::kMicrosecond);
BENCHMARK(Load)->Unit(benchmark::kMicrosecond);
BENCHMARK(Serialise)->Unit(benchmark::kMicrosecond);
BENCHMARK(Deserialise)->Unit(benchmark::kMicrosecond);
