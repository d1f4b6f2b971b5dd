// Built-in shapes: drawable, outward-facing and of the asked size.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshBuilder.h"

using namespace Engine;

namespace {

// Builds each listed shape and applies one set of checks to it: consistent arrays, triangles that
// face the way their normals point, and bounds equal to the expected half extents. The two tests
// after it work on a plain quad: one damages its arrays step by step and looks for the fault in
// the text from Problem(), the other recalculates its normals and compares them with the direction
// the quad faces.
struct ShapeCase {
    const char* name;
    std::function<void(Mesh&)> build;
    Vec3 halfExtent;
};

class MeshBuilderShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(MeshBuilderShapes, AreWellFormedFaceOutwardsAndFitTheirSize) {
    Mesh mesh;
    GetParam().build(mesh);
    // These checks stop the test on failure, because the loop below uses the triangle indices to
    // reach into vertices and normals.
    ASSERT_EQ(mesh.Problem(), "");
    ASSERT_FALSE(mesh.triangles.empty());
    ASSERT_EQ(mesh.normals.size(), mesh.vertices.size());
    ASSERT_EQ(mesh.uv.size(), mesh.vertices.size());
    for (size_t i = 0; i < mesh.triangles.size(); i += 3) {
        const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
        const Vec3 face =
            Vec3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
        // Three corners on one line give a zero cross product, which has no direction to compare
        // with the normals.
        ASSERT_GT(face.Length(), 0) << "degenerate triangle " << i / 3;
        // Clockwise seen from the front: the cross product agrees with the normals it is shaded with.
        EXPECT_GT(Vec3::Dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]), 0)
            << "triangle " << i / 3;
    }
    // Bounds grow from a real vertex, not from zero, so a shape lying off to one side of the
    // origin shows up.
    Vec3 low = mesh.vertices.front(), high = low;
    for (Vec3 v : mesh.vertices)
        low = Vec3::Min(low, v), high = Vec3::Max(high, v);
    EXPECT_TRUE(Vec3::Approximately(high, GetParam().halfExtent, 1e-4f)) << high.ToString();
    EXPECT_TRUE(Vec3::Approximately(low, -GetParam().halfExtent, 1e-4f)) << low.ToString();
}

// Sizes are full widths, so a cube of 2 reaches 1 from the centre. The coarse sphere asks for 0
// and 4 divisions and must still reach its full radius on each axis.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshBuilderShapes,
    ::testing::Values(
        ShapeCase{"Cube", [](Mesh& m) { MeshBuilder::Cube(m, 2); }, {1, 1, 1}},
        ShapeCase{"Sphere", [](Mesh& m) { MeshBuilder::Sphere(m, 3, 8, 12); }, {1.5f, 1.5f, 1.5f}},
        ShapeCase{"CoarseSphere", [](Mesh& m) { MeshBuilder::Sphere(m, 1, 0, 4); }, {0.5f, 0.5f, 0.5f}},
        ShapeCase{"Quad", [](Mesh& m) { MeshBuilder::Quad(m, 4); }, {2, 2, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshProblems, BadArraysAreNamed) {
    Mesh mesh;
    MeshBuilder::Quad(mesh);
    // One extra index breaks the groups of three. The two added below complete the group again, so
    // the index 99 becomes the fault to report.
    mesh.triangles.push_back(0);
    EXPECT_NE(mesh.Problem().find("not a multiple of 3"), std::string::npos);
    mesh.triangles.insert(mesh.triangles.end(), {1, 99});
    EXPECT_NE(mesh.Problem().find("index 99 is past the 4 vertices"), std::string::npos);
    // Building into the damaged mesh has to replace its arrays, or the bad index would still be
    // there.
    MeshBuilder::Quad(mesh);
    mesh.uv.pop_back();
    EXPECT_NE(mesh.Problem().find("uv"), std::string::npos);
}

TEST(MeshProblems, RecalculatedNormalsMatchTheBuiltOnesOfAFlatQuad) {
    Mesh mesh;
    MeshBuilder::Quad(mesh);
    mesh.RecalculateNormals();
    for (Vec3 n : mesh.normals)
        EXPECT_TRUE(Vec3::Approximately(n, Vec3::Back())) << n.ToString();
}

} // namespace
