// Reading glTF meshes from memory: one triangle (the anchor), 1,000 nodes side by side, and 1,000 nodes that
// share their children, a graph whose paths multiply at every level, read once per node.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/Mesh.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

// A triangle's positions and indices, base64 of 36 float bytes and 6 index bytes (plus padding).
constexpr const char* TriangleBuffer =
    "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAABAAIAAAA=";

Json TriangleFile() {
    return Json::parse(R"({
      "asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "buffers": [{"byteLength": 44}]})");
}

// 1,000 nodes, each showing the triangle, in 50 levels of 20. With `shared`, every node lists all 20 nodes of
// the next level as its children (20^49 paths from the top); without, all are roots of the scene.
std::string LayeredFile(bool shared) {
    constexpr int Levels = 50, Width = 20;
    Json file = TriangleFile();
    file["buffers"][0]["uri"] = TriangleBuffer;
    file["nodes"] = Json::array();
    file["scenes"][0]["nodes"] = Json::array();
    for (int level = 0; level < Levels; ++level)
        for (int i = 0; i < Width; ++i) {
            Json node = {{"mesh", 0}};
            if (shared && level + 1 < Levels)
                for (int child = 0; child < Width; ++child)
                    node["children"].push_back((level + 1) * Width + child);
            file["nodes"].push_back(node);
            if (!shared || level == 0) file["scenes"][0]["nodes"].push_back(level * Width + i);
        }
    return file.dump();
}

void Read(benchmark::State& state, const std::string& text) {
    Mesh mesh;
    std::string error;
    for (auto _ : state) {
        if (!GltfFile::ReadBytes(text, false, "/nonexistent", "bench", mesh, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["triangles"] = static_cast<double>(mesh.triangles.size() / 3);
}

void ReadOneTriangle(benchmark::State& state) {
    Json file = TriangleFile();
    file["buffers"][0]["uri"] = TriangleBuffer;
    Read(state, file.dump());
}
BENCHMARK(ReadOneTriangle)->Unit(benchmark::kMicrosecond);

void Read1000RootNodes(benchmark::State& state) {
    Read(state, LayeredFile(false));
}
BENCHMARK(Read1000RootNodes)->Unit(benchmark::kMillisecond);

void Read1000NodesThatShareTheirChildren(benchmark::State& state) {
    Read(state, LayeredFile(true));
}
BENCHMARK(Read1000NodesThatShareTheirChildren)->Unit(benchmark::kMillisecond);

} // namespace
