// glTF meshes: what we write reads back the same; hand-made files land mirrored into our left-handed world;
// damaged files are refused with the file named, and a mesh asset shows a placeholder box instead.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <tuple>

#include <nlohmann/json.hpp>

#include "Platform/Content/Resources.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t chunk = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) chunk |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[(chunk >> 18) & 63];
        out += digits[(chunk >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(chunk >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[chunk & 63] : '=';
    }
    return out;
}

// One right-handed triangle, counter-clockwise seen from +Z (glTF's front), under a translated node.
Json TriangleFile(uint16_t lastIndex = 2) {
    const float positions[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const uint16_t indices[3] = {0, 1, lastIndex};
    std::string bytes(sizeof positions + sizeof indices + 2, '\0');
    std::memcpy(bytes.data(), positions, sizeof positions);
    std::memcpy(bytes.data() + sizeof positions, indices, sizeof indices);
    return Json::parse(R"({
      "asset": {"version": "2.0"},
      "scene": 0, "scenes": [{"nodes": [0]}],
      "nodes": [{"mesh": 0, "translation": [10, 0, 0]}],
      "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": 1}]}],
      "accessors": [
        {"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3", "min": [0,0,0], "max": [1,1,0]},
        {"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"}],
      "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 36}, {"buffer": 0, "byteOffset": 36, "byteLength": 6}],
      "buffers": [{"byteLength": 44, "uri": ""}]})")
        .patch(Json::parse(R"([{"op": "replace", "path": "/buffers/0/uri", "value": ")" +
                           ("data:application/octet-stream;base64," + Base64(bytes)) + R"("}])"));
}

class GltfFileTest : public Testing::HeadlessWorld {
protected:
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        Testing::WriteBytes(folder / name, text);
        return folder / name;
    }
    Testing::TempFolder folder;
};

TEST_F(GltfFileTest, AWrittenMeshReadsBackTheSame) {
    Mesh sphere;
    MeshBuilder::Sphere(sphere, 2, 6, 8);
    for (const char* name : {"sphere.gltf", "sphere.glb"}) {
        std::string error;
        ASSERT_TRUE(GltfFile::Write(folder / name, sphere, &error)) << error;
        Mesh read;
        ASSERT_TRUE(GltfFile::Read(folder / name, read, &error)) << error;
        ASSERT_EQ(read.vertices.size(), sphere.vertices.size()) << name;
        ASSERT_EQ(read.triangles, sphere.triangles) << name;
        for (size_t i = 0; i < sphere.vertices.size(); ++i) {
            EXPECT_TRUE(Vec3::Approximately(read.vertices[i], sphere.vertices[i])) << name << " vertex " << i;
            EXPECT_TRUE(Vec3::Approximately(read.normals[i], sphere.normals[i])) << name << " normal " << i;
            EXPECT_NEAR(read.uv[i].y, sphere.uv[i].y, 1e-6f);
        }
    }
}

// Quantised files keep positions to a 65535th of the mesh's size, normals and colours to 8 bits; the sphere
// has normals and positions of both signs, the quad a flat axis (no extent to scale by).
TEST_F(GltfFileTest, AQuantisedMeshReadsBackWithinItsPrecision) {
    Mesh sphere, quad;
    MeshBuilder::Sphere(sphere, 3, 24, 32);
    sphere.colors.clear();
    for (size_t i = 0; i < sphere.vertices.size(); ++i)
        sphere.colors.push_back({0.1f * static_cast<float>(i % 10), 0.5f, 1, 0.25f});
    MeshBuilder::Quad(quad, 2);
    for (const auto& [name, mesh, size] : {std::tuple{"sphere.glb", &sphere, 3.0f}, {"quad.gltf", &quad, 2.0f}}) {
        std::string error;
        ASSERT_TRUE(GltfFile::Write(folder / name, *mesh, &error, GltfFile::Encoding::Quantised)) << error;
        Mesh read;
        ASSERT_TRUE(GltfFile::Read(folder / name, read, &error)) << error;
        ASSERT_EQ(read.vertices.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(read.triangles, mesh->triangles) << name;
        ASSERT_EQ(read.colors.size(), mesh->colors.size()) << name;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            EXPECT_TRUE(Vec3::Approximately(read.vertices[i], mesh->vertices[i], size / 65535)) << name << " " << i;
            EXPECT_TRUE(Vec3::Approximately(read.normals[i], mesh->normals[i], 0.01f)) << name << " normal " << i;
            EXPECT_NEAR(read.uv[i].x, mesh->uv[i].x, 1e-4f) << name;
            EXPECT_NEAR(read.uv[i].y, mesh->uv[i].y, 1e-4f) << name;
        }
        for (size_t i = 0; i < mesh->colors.size(); ++i) {
            EXPECT_NEAR(read.colors[i].r, mesh->colors[i].r, 0.51f / 255) << name << " colour " << i;
            EXPECT_NEAR(read.colors[i].a, mesh->colors[i].a, 0.51f / 255) << name << " colour " << i;
        }
    }
    // Half the bytes of the float file, at least, once the vertices outweigh the file's JSON.
    std::string error;
    ASSERT_TRUE(GltfFile::Write(folder / "float.glb", sphere, &error)) << error;
    EXPECT_LT(std::filesystem::file_size(folder / "sphere.glb") * 2, std::filesystem::file_size(folder / "float.glb"));
}

TEST_F(GltfFileTest, AHandMadeFileIsMirroredIntoTheLeftHandedWorldWithItsNodeTransform) {
    std::string error;
    Mesh mesh;
    ASSERT_TRUE(GltfFile::Read(Write("triangle.gltf", TriangleFile().dump()), mesh, &error)) << error;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[0], {-10, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[1], {-11, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[2], {-10, 1, 0}));
    // glTF's front (+Z) stays the front, and the winding is ours again: the derived normal points at +Z.
    const Vec3 face = Vec3::Cross(mesh.vertices[mesh.triangles[1]] - mesh.vertices[mesh.triangles[0]],
                                  mesh.vertices[mesh.triangles[2]] - mesh.vertices[mesh.triangles[0]]);
    EXPECT_GT(face.z, 0);
    EXPECT_TRUE(Vec3::Approximately(mesh.normals[0], Vec3::Forward()));
}

struct DamageCase {
    const char* name;
    std::function<std::string()> text;
    const char* problem;
};

class DamagedGltf : public GltfFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedGltf, IsRefusedWithTheFileNamedAndTheMeshUntouched) {
    const std::filesystem::path file = Write(std::string(GetParam().name) + ".gltf", GetParam().text());
    Mesh mesh;
    MeshBuilder::Quad(mesh);
    std::string error;
    EXPECT_FALSE(GltfFile::Read(file, mesh, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_EQ(mesh.vertices.size(), 4u);
}

Json With(const char* patch) {
    return TriangleFile().patch(Json::parse(patch));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGltf,
    ::testing::Values(
        DamageCase{"NotJson", [] { return std::string("{ this is not json"); }, ""},
        DamageCase{"Truncated",
                   [] {
                       const std::string t = TriangleFile().dump();
                       return t.substr(0, t.size() / 2);
                   },
                   ""},
        DamageCase{"IndexPastVertices", [] { return TriangleFile(7).dump(); }, "index points past"},
        DamageCase{
            "AccessorPastBuffer",
            [] { return With(R"([{"op": "replace", "path": "/accessors/0/count", "value": 300}])").dump(); },
            "reaches past its buffer"},
        DamageCase{
            "OnlyLines",
            [] {
                return With(R"([{"op": "add", "path": "/meshes/0/primitives/0/mode", "value": 1}])").dump();
            },
            "holds no triangles"},
        DamageCase{
            "NodeLoop",
            [] { return With(R"([{"op": "add", "path": "/nodes/0/children", "value": [0]}])").dump(); },
            "deeper than 64 levels"},
        // Integer normals are fractions of one: only normalized ones mean anything.
        DamageCase{"IntegerNormals",
                   [] {
                       return With(R"([{"op": "add", "path": "/meshes/0/primitives/0/attributes/NORMAL",
                                        "value": 2},
                                       {"op": "add", "path": "/accessors/-", "value":
                                        {"bufferView": 0, "componentType": 5122, "count": 3, "type": "VEC3"}}])")
                           .dump();
                   },
                   "unsupported element type"},
        DamageCase{"MissingMesh",
                   [] { return With(R"([{"op": "replace", "path": "/nodes/0/mesh", "value": 5}])").dump(); },
                   "mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GltfFileTest, AMissingFileIsNamed) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(GltfFile::Read(folder / "nowhere.gltf", mesh, &error));
    EXPECT_NE(error.find((folder / "nowhere.gltf").string()), std::string::npos) << error;
}

TEST_F(GltfFileTest, AMeshAssetWithADamagedFileShowsAPlaceholderBoxAndNamesTheFile) {
    std::filesystem::create_directories(folder / "Resources" / "Meshes");
    Write("Broken.gltf", "{\"asset\": ");
    Testing::WriteBytes(folder / "Resources" / "Meshes" / "Broken.json",
                        R"({"asset": "Mesh", "fields": {"file": "Broken.gltf"}})");
    Testing::WriteBytes(folder / "Resources" / "Meshes" / "Escape.json",
                        R"({"asset": "Mesh", "fields": {"file": "../outside.gltf"}})");
    UseAssets(folder.Path());
    Ref<Mesh> broken = Resources::Load<Mesh>("Meshes/Broken");
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->IsPlaceholder());
    EXPECT_EQ(broken->triangles.size(), 36u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / "Broken.gltf").string()))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    Ref<Mesh> escape = Resources::Load<Mesh>("Meshes/Escape");
    ASSERT_TRUE(escape);
    EXPECT_TRUE(escape->IsPlaceholder());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'../outside.gltf' is not a path inside the assets folder"));
}

} // namespace
