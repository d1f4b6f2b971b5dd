// meshgen: builds a mesh in code and writes it as a glTF file, so the game's meshes come from our own tool.
//   meshgen gem assets/Meshes/Gem.gltf
//   meshgen tin|table assets/Meshes/Backdrop/<Name>.glb   (the game's backdrop, see docs/art.md)
// Backdrop meshes face -z, towards the game's camera, and carry their shading in vertex colours so that they
// need no texture but the table's boards.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// A point of a surface of revolution about z: its radius, its depth and its colour.
struct ProfilePoint {
    float radius, z;
    Color color;
};

// Appends the surface swept by `profile` about the z axis, its front towards -z and the axis (the side a
// camera on the axis looks at); each triangle is wound so that its face normal points there.
void Lathe(Mesh& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(mesh.vertices.size());
    for (const ProfilePoint& point : profile)
        for (int s = 0; s < segments; ++s) {
            const float angle = 2.0f * Scalar::Pi * static_cast<float>(s) / static_cast<float>(segments);
            mesh.vertices.push_back(
                {point.radius * std::cos(angle), point.radius * std::sin(angle), point.z});
            mesh.colors.push_back(point.color);
            mesh.uv.push_back({0, 0});
        }
    auto at = [&](size_t ring, int s) {
        return base + static_cast<uint32_t>(ring * segments + s % segments);
    };
    auto triangle = [&](uint32_t a, uint32_t b, uint32_t c, Vec3 front) {
        const Vec3 pa = mesh.vertices[a], pb = mesh.vertices[b], pc = mesh.vertices[c];
        const Vec3 normal = Vec3::Cross(pb - pa, pc - pa);
        if (normal.SqrLength() < 1e-12f) return;
        if (Vec3::Dot(normal, front) < 0) std::swap(b, c);
        mesh.triangles.insert(mesh.triangles.end(), {a, b, c});
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k) {
        // Walking outwards along the profile, the front is the tangent turned towards -z.
        const float dr = profile[k + 1].radius - profile[k].radius, dz = profile[k + 1].z - profile[k].z;
        for (int s = 0; s < segments; ++s) {
            const float angle =
                2.0f * Scalar::Pi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            const Vec3 front{std::cos(angle) * dz, std::sin(angle) * dz, -dr};
            triangle(at(k, s), at(k, s + 1), at(k + 1, s + 1), front);
            triangle(at(k, s), at(k + 1, s + 1), at(k + 1, s), front);
        }
    }
}

// The round tin the candy lies in: a brushed floor with a pressed ring, a short inner wall and a rolled lip
// painted in the tin's enamel. The origin is the middle of the floor (so the renderer, drawing near objects
// first, draws the tin after the candy in front of it); the lip stands 0.54 in front of it.
void Tin(Mesh& mesh) {
    mesh.Clear();
    const Color floor{0.78f, 0.78f, 0.79f, 1}, ring{0.64f, 0.64f, 0.66f, 1}, wall{0.86f, 0.86f, 0.87f, 1},
        enamel{0.16f, 0.45f, 0.48f, 1}, enamelLight{0.3f, 0.62f, 0.64f, 1};
    Lathe(mesh,
          {{0.0f, 0, floor},
           {2.75f, 0, floor},
           {2.82f, -0.02f, ring},
           {2.89f, 0, floor},
           {3.0f, -0.02f, wall},
           {3.06f, -0.1f, wall},
           {3.1f, -0.42f, wall},
           {3.14f, -0.5f, enamel},
           {3.2f, -0.54f, enamelLight},
           {3.26f, -0.5f, enamel},
           {3.3f, -0.38f, enamel}},
          40);
    mesh.RecalculateNormals();
}

// The table top, far wider than any window, darkening from the middle outwards (the vignette) as rings of
// vertex colours; uv in table units so the tiled boards keep their size whatever the window. Flat at the
// origin: the scene places it.
void Table(Mesh& mesh) {
    mesh.Clear();
    constexpr float BoardsPerUnit = 0.2f, Z = 0;
    const std::vector<std::pair<float, float>> rings{{0, 1},      {3.5f, 1},   {5.5f, 0.86f}, {7.5f, 0.64f},
                                                     {10, 0.46f}, {14, 0.36f}, {40, 0.3f}};
    std::vector<ProfilePoint> profile;
    for (auto [radius, light] : rings)
        profile.push_back({radius, Z, {light, light * 0.97f, light * 0.94f, 1}});
    Lathe(mesh, profile, 32);
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
        mesh.uv[i] = {mesh.vertices[i].x * BoardsPerUnit, mesh.vertices[i].y * BoardsPerUnit * 0.25f};
    mesh.normals.assign(mesh.vertices.size(), Vec3{0, 0, -1});
}

// Fixed precision, so that builds that round the last bits differently write the same file.
void Quantize(Mesh& mesh) {
    auto round = [](float v) { return std::round(v * 1e4f) / 1e4f; };
    for (Vec3& v : mesh.vertices)
        v = {round(v.x), round(v.y), round(v.z)};
    for (Vec3& n : mesh.normals)
        n = {round(n.x), round(n.y), round(n.z)};
    for (Vec2& t : mesh.uv)
        t = {round(t.x), round(t.y)};
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"meshgen: writes a generated mesh as a glTF file"};
    std::string shape, output;
    int detail = 8;
    app.add_option("shape", shape, "gem, cube, sphere, tin or table")
        ->required()
        ->check(CLI::IsMember({"gem", "cube", "sphere", "tin", "table"}));
    app.add_option("output", output, "The .gltf or .glb file to write")->required();
    app.add_option("--detail", detail, "Facets of a gem, segments of a sphere")->check(CLI::Range(3, 256));
    CLI11_PARSE(app, argc, argv);

    Mesh mesh;
    mesh.SetName(shape);
    if (shape == "gem")
        Gem(mesh, detail);
    else if (shape == "tin")
        Tin(mesh);
    else if (shape == "table")
        Table(mesh);
    else if (shape == "cube")
        MeshBuilder::Cube(mesh);
    else
        MeshBuilder::Sphere(mesh, 1, detail / 2 + 1, detail);
    Quantize(mesh);
    std::string error;
    // A .glb is binary and quantised, the compact form the phone page wants; a .gltf keeps floats in text.
    const bool compact = std::filesystem::path(output).extension() == ".glb";
    if (!GltfFile::Write(output, mesh, &error,
                         compact ? GltfFile::Encoding::Quantised : GltfFile::Encoding::Float)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("Wrote %s: %zu vertices, %zu triangles\n", output.c_str(), mesh.vertices.size(),
                mesh.triangles.size() / 3);
    return 0;
}
