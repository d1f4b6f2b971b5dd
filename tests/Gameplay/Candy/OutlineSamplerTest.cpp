/*
 * Checks how CalculateFacingArea sums the area of the mesh triangles turned towards a direction
 * and gathers their first corners, in world space, in the component's points list. Each test
 * builds a small mesh, calls Sample and then reads the area, the list or both. The list outlives a
 * call and is added to, so a test that wants the corners of one call alone clears it first.
 */
#include <cmath>

#include "Gameplay/Candy/test.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class OutlineSampler : public Testing::HeadlessWorld {
protected:
    Ref<test> sampler = SceneObject::Create("Outline")->AddComponent<test>();
    Mesh mesh;

    // A triangle in the XY plane whose normal cross(C - A, B - A) points along -z when `facing`.
    void AddTriangle(Vec3 a, Vec3 b, Vec3 c) {
        // Taken before the insert, so a second triangle gets indices 3, 4 and 5. Triangles added
        // this way share no vertex, so equal corners can only be matched by position.
        const auto first = static_cast<uint32_t>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {a, b, c});
        mesh.triangles.insert(mesh.triangles.end(), {first, first + 1, first + 2});
    }
    float Sample(Vec3 direction = {0, 0, -1}) { return sampler->CalculateFacingArea(mesh, direction); }
};

TEST_F(OutlineSampler, AnEmptyMeshHasNoAreaAndNoPoints) {
    EXPECT_EQ(Sample(), 0.0f);
    EXPECT_TRUE(sampler->points.empty());
}

TEST_F(OutlineSampler, FacingTrianglesGiveAreaAndTheirFirstCornerInWorldSpace) {
    sampler->transform().SetPosition({10, 0, 0});
    AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0}); // cross(C - A, B - A) = +z: faces away
    AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}); // -z: faces the direction
    const float area = Sample();
    EXPECT_FLOAT_EQ(area, 0.5f);
    ASSERT_EQ(sampler->points.size(), 1u);
    EXPECT_EQ(sampler->points[0], Vec3(10, 0, 0));
}

TEST_F(OutlineSampler, EdgeOnAndDegenerateTrianglesAddNothing) {
    AddTriangle({0, 0, 0}, {0, 0, 1}, {1, 0, 0}); // its normal lies in the plane of d
    AddTriangle({0, 0, 0}, {0, 0, 0}, {1, 0, 0}); // two equal corners
    EXPECT_EQ(Sample(), 0.0f);
    EXPECT_TRUE(sampler->points.empty());
}

// Corners are compared without a tolerance: the smallest float above 0 makes a second point, while
// the other three triangles start at zero and share one.
TEST_F(OutlineSampler, SharedFirstCornersGiveOnePointAndTinyDifferencesTwo) {
    const Vec3 a{0, 0, 0};
    AddTriangle(a, {1, 0, 0}, {0, 1, 0});
    AddTriangle(a, {2, 0, 0}, {0, 2, 0});
    AddTriangle({std::nextafter(0.0f, 1.0f), 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddTriangle({-0.0f, 0, 0}, {3, 0, 0}, {0, 3, 0}); // -0 equals +0
    Sample();
    EXPECT_EQ(sampler->points.size(), 2u);
}

TEST_F(OutlineSampler, DirectionLengthDoesNotMatterAndReversedWindingFlipsFacing) {
    AddTriangle({0, 0, 0}, {0, 1, 0}, {1, 0, 0});
    AddTriangle({2, 0, 0}, {3, 0, 0}, {2, 1, 0});
    const float unit = Sample({0, 0, -1});
    sampler->points.clear();
    EXPECT_FLOAT_EQ(Sample({0, 0, -7.5f}), unit);
    ASSERT_EQ(sampler->points.size(), 1u);
    EXPECT_EQ(sampler->points[0], Vec3(2, 0, 0));
    for (size_t t = 0; t < mesh.triangles.size(); t += 3)
        std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
    // The swap turns both normals round, so only the first triangle faces -z now; both measure
    // 0.5, which keeps the area equal. The old (2, 0, 0) must go or the list would hold two
    // points.
    sampler->points.clear();
    EXPECT_FLOAT_EQ(Sample(), unit);
    ASSERT_EQ(sampler->points.size(), 1u);
    EXPECT_EQ(sampler->points[0], Vec3(0, 0, 0));
}

TEST_F(OutlineSampler, ASecondCallReturnsTheSameAreaAndAddsNoDuplicates) {
    AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    AddTriangle({5, 0, 0}, {6, 0, 0}, {5, 1, 0});
    const float first = Sample();
    const auto points = sampler->points;
    EXPECT_FLOAT_EQ(Sample(), first);
    EXPECT_EQ(sampler->points, points);
    // A licked point comes back on a second call: the list decides, not a memory of earlier calls.
    sampler->points.erase(sampler->points.begin());
    Sample();
    EXPECT_EQ(sampler->points.size(), 2u);
}

TEST_F(OutlineSampler, IndicesPastTheVerticesAreSkipped) {
    mesh.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // The second triple asks for vertex 9 of three, so it is left out whole and the sum stays at
    // 0.5.
    mesh.triangles = {0, 1, 2, 0, 1, 9};
    EXPECT_FLOAT_EQ(Sample(), 0.5f);
    EXPECT_EQ(sampler->points.size(), 1u);
}

} // namespace
