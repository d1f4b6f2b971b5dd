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

// Packs each three bytes into 24 bits and writes them as four digits of 6 bits. At the end of the
// input absent bytes count as zero and their digits become '=': the single byte 77 gives digits 19
// and 16, so "TQ==". Empty input gives an empty string.
std::string Base64(const std::string& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to uint8_t matters where char is signed: a byte above 127 would otherwise widen
        // to a negative number and fill the upper bits of the chunk.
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
    // 36 bytes of positions, 6 of indices and 2 of padding make the 44 bytes that the JSON below
    // declares. The buffer views there repeat these offsets and sizes, so a change here must be
    // made in both places.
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

// A glTF file assembled from typed arrays: each Add puts the bytes in the one embedded buffer and returns
// the accessor's index, so a case states only the data it is about.
class GltfBuilder {
public:
    // The type must be SCALAR or VEC2 to VEC4, because the digit at its fourth character is taken
    // as the number of components: "VEC3" gives 3. T has to be the C++ type that matches
    // componentType; nothing here compares the two.
    template <typename T>
    // `count` is needed only where elements are padded (a byte stride longer than the element).
    int Add(const std::vector<T>& values, int componentType, const char* type, bool normalized = false,
            size_t count = 0) {
        const size_t components = std::string(type) == "SCALAR" ? 1 : static_cast<size_t>(type[3] - '0');
        // Built before the bytes are appended, so that _bytes.size() is still the offset where
        // this data starts. The length leaves out the padding added below.
        Json view = {{"buffer", 0}, {"byteOffset", _bytes.size()}, {"byteLength", values.size() * sizeof(T)}};
        _bytes.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
        // Rounds the buffer up to a multiple of 4, so that the next view starts aligned for
        // floats: 6 bytes become (6 + 3) & ~3 = 8.
        _bytes.resize((_bytes.size() + 3) & ~size_t{3});
        _file["bufferViews"].push_back(view);
        // The view was pushed just above, so its index is the size less one; the accessor's own
        // index is found the same way at the end.
        Json accessor = {{"bufferView", _file["bufferViews"].size() - 1},
                         {"componentType", componentType},
                         {"count", count ? count : values.size() / components},
                         {"type", type}};
        if (normalized) accessor["normalized"] = true;
        _file["accessors"].push_back(accessor);
        return static_cast<int>(_file["accessors"].size() - 1);
    }
    // Gives a case direct access to the JSON for what Add and Primitive do not set, such as
    // strides, extensions or a node's scale.
    Json& file() { return _file; }
    // Works on a copy, so the builder can be changed and asked again. The asset and buffers
    // entries are set here, over whatever file() put there, since the embedded data is complete
    // only once every Add has run.
    std::string Text() {
        Json out = _file;
        out["asset"] = {{"version", "2.0"}};
        out["buffers"] = Json::array({{{"byteLength", _bytes.size()},
                                       {"uri", "data:application/octet-stream;base64," + Base64(_bytes)}}});
        return out.dump();
    }
    // One mesh of one primitive with these attributes, shown by node 0 of the default scene.
    GltfBuilder& Primitive(Json attributes, int mode = 4, int indices = -1) {
        // Mode 4 is a list of separate triangles, 5 a strip and 6 a fan.
        Json primitive = {{"attributes", attributes}, {"mode", mode}};
        // Index 0 is a valid accessor, so -1 is the mark for a primitive without indices, whose
        // vertices are used in order.
        if (indices >= 0) primitive["indices"] = indices;
        // Json::array keeps the one-element lists as arrays; nested braces alone could be taken
        // for an object or a plain value. Meshes, nodes and scenes are replaced, not extended, so
        // changes to a node must come after this call.
        _file["meshes"] = Json::array({{{"primitives", Json::array({primitive})}}});
        _file["nodes"] = Json::array({{{"mesh", 0}}});
        _file["scenes"] = Json::array({{{"nodes", {0}}}});
        _file["scene"] = 0;
        return *this;
    }

private:
    std::string _bytes;
    Json _file = Json::object();
};

// The codes glTF stores as an accessor's componentType.
constexpr int Float = 5126, Byte = 5120, UnsignedByte = 5121, Short = 5122, UnsignedShort = 5123;
// The corners go row by row, not around the edge, so a fan over them needs the order 0, 1, 3, 2.
const std::vector<float> QuadCorners = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};

// Fixture that gives each test its own temporary folder; Write puts a file there and returns the
// full path, ready to hand to GltfFile::Read.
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
    // The same call covers the text and the binary form; only the file's extension differs.
    for (const char* name : {"sphere.gltf", "sphere.glb"}) {
        std::string error;
        ASSERT_TRUE(GltfFile::Write(folder / name, sphere, &error)) << error;
        Mesh read;
        ASSERT_TRUE(GltfFile::Read(folder / name, read, &error)) << error;
        ASSERT_EQ(read.vertices.size(), sphere.vertices.size()) << name;
        // Exact equality, order included: writing mirrors the mesh into glTF's world and reading
        // mirrors it back, so the two changes of winding must cancel out to the same index list.
        ASSERT_EQ(read.triangles, sphere.triangles) << name;
        for (size_t i = 0; i < sphere.vertices.size(); ++i) {
            EXPECT_TRUE(Vec3::Approximately(read.vertices[i], sphere.vertices[i])) << name << " vertex " << i;
            EXPECT_TRUE(Vec3::Approximately(read.normals[i], sphere.normals[i])) << name << " normal " << i;
            // The v coordinate is the one turned over between our meshes and glTF (v becomes 1 -
            // v), so a flip made on one side only would show here.
            EXPECT_NEAR(read.uv[i].y, sphere.uv[i].y, 1e-6f);
        }
    }
}

// Quantised files keep positions to a 65535th of the mesh's size, normals and colours to 8 bits; the sphere
// has normals and positions of both signs, the quad a flat axis (no extent to scale by).
// A file that cannot be made (its folder is missing) is a failure, in either form, not a quiet success.
TEST_F(GltfFileTest, AFileThatCannotBeWrittenIsReported) {
    Mesh sphere;
    MeshBuilder::Sphere(sphere, 1, 4, 8);
    // Neither form may rely on a later step to notice the failure: Write itself must return false
    // and explain why.
    for (const char* name : {"missing/folder/mesh.gltf", "missing/folder/mesh.glb"}) {
        std::string error;
        EXPECT_FALSE(GltfFile::Write(folder / name, sphere, &error)) << name;
        EXPECT_NE(error.find("cannot be written"), std::string::npos) << error;
    }
}

TEST_F(GltfFileTest, AQuantisedMeshReadsBackWithinItsPrecision) {
    Mesh sphere, quad;
    MeshBuilder::Sphere(sphere, 3, 24, 32);
    sphere.colors.clear();
    // Red runs through ten values from 0 to 0.9, so neighbouring vertices differ and a colour read
    // from the wrong vertex is noticed.
    for (size_t i = 0; i < sphere.vertices.size(); ++i)
        sphere.colors.push_back({0.1f * static_cast<float>(i % 10), 0.5f, 1, 0.25f});
    MeshBuilder::Quad(quad, 2);
    // The third value is the mesh's size, which sets the tolerance for positions: 3 / 65535 is
    // about 0.000046 and 2 / 65535 about 0.000031.
    for (const auto& [name, mesh, size] :
         {std::tuple{"sphere.glb", &sphere, 3.0f}, {"quad.gltf", &quad, 2.0f}}) {
        std::string error;
        ASSERT_TRUE(GltfFile::Write(folder / name, *mesh, &error, GltfFile::Encoding::Quantised)) << error;
        Mesh read;
        ASSERT_TRUE(GltfFile::Read(folder / name, read, &error)) << error;
        ASSERT_EQ(read.vertices.size(), mesh->vertices.size()) << name;
        ASSERT_EQ(read.triangles, mesh->triangles) << name;
        ASSERT_EQ(read.colors.size(), mesh->colors.size()) << name;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            EXPECT_TRUE(Vec3::Approximately(read.vertices[i], mesh->vertices[i], size / 65535))
                << name << " " << i;
            // A signed 8-bit normal moves in steps of 1/127, about 0.008, so rounding to the
            // nearest step stays within 0.01 on each axis.
            EXPECT_TRUE(Vec3::Approximately(read.normals[i], mesh->normals[i], 0.01f))
                << name << " normal " << i;
            EXPECT_NEAR(read.uv[i].x, mesh->uv[i].x, 1e-4f) << name;
            EXPECT_NEAR(read.uv[i].y, mesh->uv[i].y, 1e-4f) << name;
        }
        for (size_t i = 0; i < mesh->colors.size(); ++i) {
            // Rounding to the nearest of 255 steps is off by at most half a step; the extra 0.01
            // leaves room for float error. An alpha of 0.25 is 63.75 steps, is stored as 64 and
            // reads back as 0.251.
            EXPECT_NEAR(read.colors[i].r, mesh->colors[i].r, 0.51f / 255) << name << " colour " << i;
            EXPECT_NEAR(read.colors[i].a, mesh->colors[i].a, 0.51f / 255) << name << " colour " << i;
        }
    }
    // Half the bytes of the float file, at least, once the vertices outweigh the file's JSON.
    std::string error;
    // Without an encoding argument Write stores floats. The mesh is the one the loop above wrote
    // as sphere.glb, colours included, so the two sizes can be compared; this has to stay after
    // the loop.
    ASSERT_TRUE(GltfFile::Write(folder / "float.glb", sphere, &error)) << error;
    EXPECT_LT(std::filesystem::file_size(folder / "sphere.glb") * 2,
              std::filesystem::file_size(folder / "float.glb"));
}

TEST_F(GltfFileTest, AHandMadeFileIsMirroredIntoTheLeftHandedWorldWithItsNodeTransform) {
    std::string error;
    Mesh mesh;
    ASSERT_TRUE(GltfFile::Read(Write("triangle.gltf", TriangleFile().dump()), mesh, &error)) << error;
    ASSERT_EQ(mesh.vertices.size(), 3u);
    // The node's transform comes first and the mirroring after it: the second vertex goes from x =
    // 1 to 11 and then to -11. Mirroring first would give 9.
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[0], {-10, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[1], {-11, 0, 0}));
    EXPECT_TRUE(Vec3::Approximately(mesh.vertices[2], {-10, 1, 0}));
    // glTF's front (+Z) stays the front, and the winding is ours again: the derived normal points at +Z.
    const Vec3 face = Vec3::Cross(mesh.vertices[mesh.triangles[1]] - mesh.vertices[mesh.triangles[0]],
                                  mesh.vertices[mesh.triangles[2]] - mesh.vertices[mesh.triangles[0]]);
    // Mirroring alone turns a triangle around: with the file's order 0, 1, 2 the edges would be
    // (-1, 0, 0) and (0, 1, 0), whose cross product has z = -1. The reader has to swap two corners
    // to make it +1.
    EXPECT_GT(face.z, 0);
    // The file carries no normals, so this one was worked out by the reader from the triangle.
    EXPECT_TRUE(Vec3::Approximately(mesh.normals[0], Vec3::Forward()));
}

TEST_F(GltfFileTest, TheWrittenBoundsAreThoseOfThePositionsTheFileHolds) {
    Mesh mesh;
    // No normals or texture coordinates are set, so Write must also accept a mesh that has
    // positions and triangles only.
    mesh.vertices = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}};
    mesh.triangles = {0, 1, 2};
    std::string error;
    ASSERT_TRUE(GltfFile::Write(folder / "bounds.gltf", mesh, &error)) << error;
    const Json written = Json::parse(Testing::ReadBytes(folder / "bounds.gltf"));
    // Follows the POSITION attribute to its accessor, so the test does not depend on the order in
    // which Write lays out the accessors.
    const Json& positions =
        written["accessors"][written["meshes"][0]["primitives"][0]["attributes"]["POSITION"].get<int>()];
    // Mirrored into glTF's right-handed world, x runs from -3 to -1.
    EXPECT_EQ(positions["min"], Json::parse("[-3.0, 0.0, 0.0]"));
    EXPECT_EQ(positions["max"], Json::parse("[-1.0, 1.0, 1.0]"));
}

// Valid core glTF as other tools write it, and quantised vertex data.
struct ReadableCase {
    // Serves as the file's name and as the end of the test's name, so it must be unique in the
    // list and hold only letters, digits and underscores.
    const char* name;
    // A function, so the file is built when its test runs and not while the tests are being
    // registered.
    std::function<std::string()> text;
    // Returns void because the checks use ASSERT macros, which return from the function they stand
    // in.
    std::function<void(const Mesh&)> check;
};

// GoogleTest finds this overload through the type's namespace and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const ReadableCase& c, std::ostream* out) {
    *out << c.name;
}

class ReadableGltf : public GltfFileTest, public ::testing::WithParamInterface<ReadableCase> {};

TEST_P(ReadableGltf, ReadsAsItsWriterMeantIt) {
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(
        GltfFile::Read(Write(std::string(GetParam().name) + ".gltf", GetParam().text()), mesh, &error))
        << error;
    GetParam().check(mesh);
}

// Every triangle faces glTF's front (+Z, which stays +Z in our world) and together they cover `area`.
void ExpectFrontFacing(const Mesh& mesh, size_t triangles, float area) {
    ASSERT_EQ(mesh.triangles.size(), triangles * 3);
    float covered = 0;
    for (size_t t = 0; t < mesh.triangles.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[t]];
        const Vec3 face =
            Vec3::Cross(mesh.vertices[mesh.triangles[t + 1]] - a, mesh.vertices[mesh.triangles[t + 2]] - a);
        EXPECT_GT(face.z, 0) << "triangle " << t / 3;
        // Half the length of the cross product is the triangle's area. The sum catches what the
        // direction check misses: a triangle made twice, or the wrong corners joined but still
        // facing front.
        covered += face.Length() / 2;
    }
    EXPECT_NEAR(covered, area, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadableGltf,
    ::testing::Values(
        ReadableCase{
            "NormalisedUnsignedByteTexcoords",
            [] {
                GltfBuilder b;
                const int p = b.Add(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, Float, "VEC3");
                // Normalised bytes are divided by 255, so 51 means 0.2. With v turned over, (255,
                // 0) reads as (1, 1) and (0, 51) as (0, 0.8).
                const int t = b.Add(std::vector<uint8_t>{0, 0, 255, 0, 0, 51}, UnsignedByte, "VEC2", true);
                return b.Primitive({{"POSITION", p}, {"TEXCOORD_0", t}}).Text();
            },
            [](const Mesh& mesh) {
                ASSERT_EQ(mesh.uv.size(), 3u);
                EXPECT_TRUE(Vec2::Approximately(mesh.uv[1], {1, 1}));
                EXPECT_TRUE(Vec2::Approximately(mesh.uv[2], {0, 0.8f}));
            }},
        ReadableCase{"NormalisedUnsignedShortColours",
                     [] {
                         GltfBuilder b;
                         const int p = b.Add(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0}, Float, "VEC3");
                         // Normalised shorts are divided by 65535, so 13107 is 0.2. The second
                         // colour is (0, 0.2, 0, 1) and the third has alpha 0, which shows that
                         // the fourth component is read and not assumed to be 1.
                         const int c = b.Add(
                             std::vector<uint16_t>{65535, 0, 0, 65535, 0, 13107, 0, 65535, 0, 0, 65535, 0},
                             UnsignedShort, "VEC4", true);
                         return b.Primitive({{"POSITION", p}, {"COLOR_0", c}}).Text();
                     },
                     [](const Mesh& mesh) {
                         ASSERT_EQ(mesh.colors.size(), 3u);
                         EXPECT_FLOAT_EQ(mesh.colors[0].r, 1);
                         EXPECT_FLOAT_EQ(mesh.colors[1].g, 0.2f);
                         EXPECT_FLOAT_EQ(mesh.colors[1].a, 1);
                         EXPECT_FLOAT_EQ(mesh.colors[2].a, 0);
                     }},
        ReadableCase{"QuantisedShortPositionsAndByteNormals",
                     [] {
                         GltfBuilder b;
                         // Each element has a fourth value as padding, so the count of 3 is given
                         // outright; 12 values over 3 components would make it 4.
                         const int p = b.Add(std::vector<int16_t>{0, 0, 0, 0, 300, 0, 0, 0, 0, 300, 0, 0},
                                             Short, "VEC3", false, 3);
                         const int n = b.Add(std::vector<int8_t>{0, 0, 127, 0, 0, 0, 127, 0, 0, 0, -128, 0},
                                             Byte, "VEC3", true, 3);
                         // Three shorts and their padding take 8 bytes, three signed bytes and
                         // theirs take 4. Without the strides the elements would be read as
                         // tightly packed and the padding would slip into the data. View 0 holds
                         // the positions because they were added first.
                         b.file()["bufferViews"][0]["byteStride"] = 8;
                         b.file()["bufferViews"][1]["byteStride"] = 4;
                         b.file()["extensionsUsed"] = {"KHR_mesh_quantization"};
                         // Listed as required, so a reader that refuses unknown required
                         // extensions has to know this one to get any further.
                         b.file()["extensionsRequired"] = {"KHR_mesh_quantization"};
                         b.Primitive({{"POSITION", p}, {"NORMAL", n}});
                         // Set after Primitive, which replaces the nodes. The scale turns 300 into
                         // 3, and mirroring makes the x of the second vertex -3.
                         b.file()["nodes"][0]["scale"] = {0.01, 0.01, 0.01};
                         return b.Text();
                     },
                     [](const Mesh& mesh) {
                         ASSERT_EQ(mesh.vertices.size(), 3u);
                         EXPECT_TRUE(Vec3::Approximately(mesh.vertices[1], {-3, 0, 0}));
                         EXPECT_TRUE(Vec3::Approximately(mesh.vertices[2], {0, 3, 0}));
                         // The node's scale of 0.01 must not shorten the normals; 127 still has to
                         // come out as length 1.
                         EXPECT_TRUE(Vec3::Approximately(mesh.normals[0], {0, 0, 1}));
                         // -128 and -127 both mean -1.
                         EXPECT_TRUE(Vec3::Approximately(mesh.normals[2], {0, 0, -1}));
                         ExpectFrontFacing(mesh, 1, 4.5f);
                     }},
        ReadableCase{"TriangleStrip",
                     [] {
                         GltfBuilder b;
                         // Five vertices make three triangles of area 0.5. In a strip each second
                         // triangle runs the other way round: corners 1, 2, 3 as they stand would
                         // face back, so the reader must swap two of them.
                         const int p = b.Add(std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0},
                                             Float, "VEC3");
                         return b.Primitive({{"POSITION", p}}, 5).Text();
                     },
                     [](const Mesh& mesh) { ExpectFrontFacing(mesh, 3, 1.5f); }},
        ReadableCase{"IndexedTriangleFan",
                     [] {
                         GltfBuilder b;
                         const int p = b.Add(QuadCorners, Float, "VEC3");
                         // The fan turns around its first index, giving the triangles 0, 1, 3 and
                         // 0, 3, 2, which cover the unit square once. The indices are single
                         // bytes, so that index size is read here too.
                         const int i = b.Add(std::vector<uint8_t>{0, 1, 3, 2}, UnsignedByte, "SCALAR");
                         return b.Primitive({{"POSITION", p}}, 6, i).Text();
                     },
                     [](const Mesh& mesh) { ExpectFrontFacing(mesh, 2, 1); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct DamageCase {
    const char* name;
    std::function<std::string()> text;
    // A piece of the message that Read must report, so that a file refused for some other reason
    // does not pass.
    const char* problem;
};

void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

class DamagedGltf : public GltfFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedGltf, IsRefusedWithTheFileNamedAndTheMeshUntouched) {
    const std::filesystem::path file = Write(std::string(GetParam().name) + ".gltf", GetParam().text());
    Mesh mesh;
    // Starts with the quad's 4 vertices, while the damaged triangle files have 3: a Read that
    // filled the mesh before it found the fault would change the count.
    MeshBuilder::Quad(mesh);
    std::string error;
    EXPECT_FALSE(GltfFile::Read(file, mesh, &error));
    EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().problem), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(mesh.vertices.size(), 4u);
}

// Applies a JSON Patch to a fresh triangle file, so each case states just its one fault. "replace"
// and "remove" need an existing path and throw without it, so a field the triangle lacks has to be
// put in with "add".
Json With(const char* patch) {
    return TriangleFile().patch(Json::parse(patch));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedGltf,
    ::testing::Values(
        DamageCase{"NotJson", [] { return std::string("{ this is not json"); }, ""},
        DamageCase{"Truncated",
                   [] {
                       // Half the text leaves brackets open, so the JSON parser already fails on
                       // it.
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
                // Mode 1 draws lines. The data itself is sound, and the refusal comes from there
                // being nothing to build triangles from.
                return With(R"([{"op": "add", "path": "/meshes/0/primitives/0/mode", "value": 1}])").dump();
            },
            "holds no triangles"},
        DamageCase{
            "NodeLoop",
            [] { return With(R"([{"op": "add", "path": "/nodes/0/children", "value": [0]}])").dump(); },
            "loops back to node 0"},
        DamageCase{
            "NonFinitePosition",
            [] {
                GltfBuilder b;
                // Infinity sits in the binary buffer, where any bit pattern can stand, and the
                // JSON around it stays valid. It is noticed only when the decoded values
                // themselves are checked.
                const int p = b.Add(std::vector<float>{-INFINITY, 0, 0, 1, 0, 0, 0, 1, 0}, Float, "VEC3");
                return b.Primitive({{"POSITION", p}}).Text();
            },
            "accessor 0 (POSITION) holds a value that is not a finite number"},
        DamageCase{"CompressedMesh",
                   [] {
                       // The glTF standard lets an accessor without a buffer view stand for zeros,
                       // so this file could pass as a mesh with every vertex at the origin. The
                       // required extension has to be what stops it.
                       return With(R"([{"op": "remove", "path": "/accessors/0/bufferView"},
                                      {"op": "add", "path": "/extensionsUsed", "value": ["KHR_draco_mesh_compression"]},
                                      {"op": "add", "path": "/extensionsRequired", "value": ["KHR_draco_mesh_compression"]}])")
                           .dump();
                   },
                   "needs the glTF extension KHR_draco_mesh_compression, which is not supported"},
        DamageCase{"VersionOne",
                   [] {
                       // In glTF 1.0 the meshes are an object keyed by name, not an array. The
                       // version must be judged before the meshes are read, or the message would
                       // complain about their shape instead.
                       return With(R"([{"op": "replace", "path": "/asset/version", "value": "1.0"},
                                      {"op": "replace", "path": "/meshes", "value": {"box": {"primitives": []}}}])")
                           .dump();
                   },
                   "is glTF 1.0; only glTF 2.0 files are read"},
        DamageCase{"MissingMesh",
                   [] { return With(R"([{"op": "replace", "path": "/nodes/0/mesh", "value": 5}])").dump(); },
                   "mesh"}),
    [](const auto& info) { return std::string(info.param.name); });

// A chain of nodes that each list the next one twice: reading every path would double the work at every
// level, so each node is read once, where it is first listed.
TEST_F(GltfFileTest, NodesThatListTheSameChildAgainAreReadOnce) {
    // Keeps the triangle's mesh and buffers and replaces the nodes: 0 to 49 each list the next one
    // twice, and node 50 shows the mesh. Following every path would mean 2 to the power of 50
    // visits.
    Json file = TriangleFile();
    file["nodes"] = Json::array();
    for (int i = 0; i < 50; ++i)
        file["nodes"].push_back({{"children", {i + 1, i + 1}}});
    file["nodes"].push_back({{"mesh", 0}});
    // The scene lists its root twice as well, so the rule has to hold for root nodes and not only
    // for children.
    file["scenes"][0]["nodes"] = {0, 0};
    Mesh mesh;
    std::string error;
    ASSERT_TRUE(GltfFile::Read(Write("shared.gltf", file.dump()), mesh, &error)) << error;
    // Three vertices mean one copy of the triangle, however many paths lead to its node.
    EXPECT_EQ(mesh.vertices.size(), 3u);
    EXPECT_EQ(mesh.triangles.size(), 3u);
}

// Nodes may share a mesh, each showing it once more: the total that a file makes is bounded. Two nodes show
// a mesh of just over half the limit, its positions in a side buffer.
TEST_F(GltfFileTest, NodesThatShareABigMeshAreRefusedPastTheVertexLimit) {
    // One mesh of this size stays below the limit of 4,000,000, but two make 4,000,002. Only a
    // count kept over all nodes can refuse the file.
    constexpr size_t Vertices = 2'000'001;
    // Twelve bytes are one position of three floats. Zero bytes decode to finite values, so the
    // check for bad numbers does not get in before the limit.
    Testing::WriteBytes(folder / "big.bin", std::string(Vertices * 12, '\0'));
    Json file = Json::parse(R"({"asset": {"version": "2.0"}, "scene": 0, "scenes": [{"nodes": [0, 1]}],
      "nodes": [{"mesh": 0}, {"mesh": 0}], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}}]}],
      "accessors": [{"bufferView": 0, "componentType": 5126, "count": 1, "type": "VEC3"}],
      "bufferViews": [{"buffer": 0, "byteLength": 1}], "buffers": [{"uri": "big.bin", "byteLength": 1}]})");
    // The JSON above holds 1 in these three places. They are filled in together because they must
    // agree with the side file, or the read would fail for reaching past its buffer.
    file["accessors"][0]["count"] = Vertices;
    file["bufferViews"][0]["byteLength"] = Vertices * 12;
    file["buffers"][0]["byteLength"] = Vertices * 12;
    const std::filesystem::path path = Write("many.gltf", file.dump());
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(GltfFile::Read(path, mesh, &error));
    EXPECT_NE(error.find(path.string() + ": holds more than 4000000 vertices"), std::string::npos) << error;
}

TEST_F(GltfFileTest, AMissingFileIsNamed) {
    Mesh mesh;
    std::string error;
    EXPECT_FALSE(GltfFile::Read(folder / "nowhere.gltf", mesh, &error));
    // The whole path is expected, not just the file's name, so the message is enough to find what
    // was asked for.
    EXPECT_NE(error.find((folder / "nowhere.gltf").string()), std::string::npos) << error;
}

TEST_F(GltfFileTest, AMeshAssetWithADamagedFileShowsAPlaceholderBoxAndNamesTheFile) {
    std::filesystem::create_directories(folder / "Resources" / "Meshes");
    // Lies in the assets folder itself, not beside its asset in Resources/Meshes: the "file" field
    // is taken from the root given to UseAssets.
    Write("Broken.gltf", "{\"asset\": ");
    Testing::WriteBytes(folder / "Resources" / "Meshes" / "Broken.json",
                        R"({"asset": "Mesh", "fields": {"file": "Broken.gltf"}})");
    // The leading ".." climbs out of the assets folder, so this path is to be refused for its
    // form, whether or not such a file exists.
    Testing::WriteBytes(folder / "Resources" / "Meshes" / "Escape.json",
                        R"({"asset": "Mesh", "fields": {"file": "../outside.gltf"}})");
    UseAssets(folder.Path());
    Ref<Mesh> broken = Resources::Load<Mesh>("Meshes/Broken");
    // Load still hands back a mesh for a damaged file, so code that draws it needs no special
    // case; IsPlaceholder tells the two apart.
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->IsPlaceholder());
    // A box has 6 sides of 2 triangles each, and 12 triangles take 36 indices.
    EXPECT_EQ(broken->triangles.size(), 36u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / "Broken.gltf").string()))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
    Ref<Mesh> escape = Resources::Load<Mesh>("Meshes/Escape");
    ASSERT_TRUE(escape);
    EXPECT_TRUE(escape->IsPlaceholder());
    // The message quotes the path as the asset wrote it, not a resolved one, so it can be searched
    // for in the asset files.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'../outside.gltf' is not a path inside the assets folder"));
}

} // namespace
