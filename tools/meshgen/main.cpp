// meshgen: builds a mesh in code and writes it as a glTF file, so the game's meshes come from our own tool.
//   meshgen gem assets/Meshes/Gem.gltf
#include <cstdio>
#include <string>

#include <CLI/CLI.hpp>

#include "Platform/Math/Scalar.h"
#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshBuilder.h"

using namespace Engine;

namespace {

// A cut candy gem: a crown and a pavilion of `sides` facets each, flat-shaded (each facet its own vertices)
// with facets alternating between two pinks.
void Gem(Mesh& mesh, int sides) {
    mesh.Clear();
    const Vec3 top{0, 0.45f, 0}, bottom{0, -0.7f, 0};
    const float crownRadius = 0.3f, girdleRadius = 0.5f, crownHeight = 0.25f;
    auto ring = [&](int i, float radius, float y) {
        const float angle = 2.0f * Scalar::Pi * static_cast<float>(i) / static_cast<float>(sides);
        return Vec3{radius * std::sin(angle), y, radius * std::cos(angle)};
    };
    auto facet = [&](Vec3 a, Vec3 b, Vec3 c, Color color) {
        const auto base = static_cast<uint32_t>(mesh.vertices.size());
        for (Vec3 v : {a, b, c}) {
            mesh.vertices.push_back(v);
            mesh.colors.push_back(color);
        }
        mesh.triangles.insert(mesh.triangles.end(), {base, base + 1, base + 2});
    };
    const Color pink{1, 0.45f, 0.7f, 1}, light{1, 0.75f, 0.85f, 1};
    for (int i = 0; i < sides; ++i) {
        const Color color = i % 2 ? pink : light;
        const Vec3 crownA = ring(i, crownRadius, crownHeight), crownB = ring(i + 1, crownRadius, crownHeight);
        const Vec3 girdleA = ring(i, girdleRadius, 0), girdleB = ring(i + 1, girdleRadius, 0);
        // Seen from outside, clockwise: the table, the crown's two triangles, then the pavilion.
        facet(top, crownA, crownB, light);
        facet(crownA, girdleA, crownB, color);
        facet(girdleA, girdleB, crownB, color);
        facet(girdleA, bottom, girdleB, i % 2 ? light : pink);
    }
    mesh.RecalculateNormals();
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"meshgen: writes a generated mesh as a glTF file"};
    std::string shape, output;
    int detail = 8;
    app.add_option("shape", shape, "gem, cube or sphere")
        ->required()
        ->check(CLI::IsMember({"gem", "cube", "sphere"}));
    app.add_option("output", output, "The .gltf or .glb file to write")->required();
    app.add_option("--detail", detail, "Facets of a gem, segments of a sphere")->check(CLI::Range(3, 256));
    CLI11_PARSE(app, argc, argv);

    Mesh mesh;
    mesh.SetName(shape);
    if (shape == "gem")
        Gem(mesh, detail);
    else if (shape == "cube")
        MeshBuilder::Cube(mesh);
    else
        MeshBuilder::Sphere(mesh, 1, detail / 2 + 1, detail);
    std::string error;
    if (!GltfFile::Write(output, mesh, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s: %zu vertices, %zu triangles\n", output.c_str(), mesh.vertices.size(),
                mesh.triangles.size() / 3);
    return 0;
}
