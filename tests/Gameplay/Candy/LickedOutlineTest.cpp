// Which outline vertices a licked point recolours, on a table of outline shapes: each must be exactly the
// vertices whose nearest listed point it is (the first listed of the nearest on a tie), as a plain scan of
// the sampler's listed corners says.
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Candy/ExactPointSet.h"
#include "Gameplay/Candy/LickedOutline.h"
#include "Gameplay/Candy/test.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Support/CaseName.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

constexpr uint32_t None = std::numeric_limits<uint32_t>::max();

struct Shape {
    std::string name;
    std::function<void(Mesh&)> make;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

bool Faces(const Mesh& mesh, size_t t) {
    const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
               c = mesh.vertices[mesh.triangles[t + 2]];
    return Vec3::Dot(Vec3::Cross(c - a, b - a), Vec3{0, 0, -1}) > 0;
}

// Every vertex's owner by definition: the facing triangles' first corners, once per position, in triangle
// order; then per vertex a scan of that list for the first of the nearest.
std::vector<uint32_t> OwnersByScan(const Mesh& mesh) {
    std::vector<Vec3> listed;
    ExactPointSet seen;
    const size_t count = mesh.vertices.size();
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        if (mesh.triangles[t] >= count || mesh.triangles[t + 1] >= count || mesh.triangles[t + 2] >= count) continue;
        if (Faces(mesh, t) && seen.insert(mesh.vertices[mesh.triangles[t]]).second)
            listed.push_back(mesh.vertices[mesh.triangles[t]]);
    }
    std::vector<uint32_t> owners(count, None);
    for (size_t v = 0; v < count; ++v) {
        float best = std::numeric_limits<float>::infinity();
        for (size_t k = 0; k < listed.size(); ++k)
            if (const float distance = (listed[k] - mesh.vertices[v]).SqrLength(); distance < best)
                best = distance, owners[v] = static_cast<uint32_t>(k);
    }
    return owners;
}

// A stamped band as the level generator makes it: per step a centre and a vertex either side, four
// triangles fanned from the centre.
void StampedBand(Mesh& mesh, int steps, float radius, float halfWidth) {
    const auto first = static_cast<uint32_t>(mesh.vertices.size());
    for (int i = 0; i < steps; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        for (float r : {radius, radius + halfWidth, radius - halfWidth})
            mesh.vertices.push_back({std::cos(angle) * r, std::sin(angle) * r, 0});
    }
    for (uint32_t i = 0; i < static_cast<uint32_t>(steps); ++i) {
        const uint32_t j = (i + 1) % static_cast<uint32_t>(steps);
        const uint32_t c = first + 3 * i, l = c + 1, r = c + 2, cj = first + 3 * j, lj = cj + 1, rj = cj + 2;
        mesh.triangles.insert(mesh.triangles.end(), {c, l, lj, c, lj, cj, c, cj, rj, c, rj, r});
    }
}

const Shape Shapes[] = {
    {"stamped band", [](Mesh& mesh) { StampedBand(mesh, 60, 2.0f, 0.06f); }},
    {"two bands, the inner one far narrower", [](Mesh& mesh) {
         StampedBand(mesh, 50, 2.0f, 0.06f);
         StampedBand(mesh, 90, 1.0f, 0.005f);
     }},
    {"band whose seam repeats its first step's vertices", [](Mesh& mesh) {
         // The closing step uses copies of the first step's vertices, as a mesh split for its texture is.
         StampedBand(mesh, 40, 2.0f, 0.06f);
         const uint32_t copy = static_cast<uint32_t>(mesh.vertices.size());
         mesh.vertices.insert(mesh.vertices.end(), {mesh.vertices[0], mesh.vertices[1], mesh.vertices[2]});
         for (size_t t = mesh.triangles.size() - 12; t < mesh.triangles.size(); ++t)
             if (mesh.triangles[t] < 3) mesh.triangles[t] += copy;
     }},
    {"back faces, degenerate triangles and indices past the vertices", [](Mesh& mesh) {
         StampedBand(mesh, 30, 1.5f, 0.1f);
         for (size_t t = 0; t < mesh.triangles.size(); t += 24)
             std::swap(mesh.triangles[t + 1], mesh.triangles[t + 2]);
         mesh.triangles.insert(mesh.triangles.end(), {4, 4, 7, 9999, 3, 6, 5, 9999, 8});
         mesh.vertices.push_back({5, 5, 0}); // in no triangle, far from every point
     }},
    {"ties between points go to the one listed first", [](Mesh& mesh) {
         // Points on a unit lattice listed against vertex order; vertices midway between two or four.
         for (int x = 0; x < 6; ++x)
             for (int y = 0; y < 6; ++y)
                 mesh.vertices.push_back({static_cast<float>(x), static_cast<float>(y), 0});
         for (uint32_t p = 36; p-- > 0;) {
             const auto a = static_cast<uint32_t>(mesh.vertices.size());
             const Vec3 at = mesh.vertices[p];
             mesh.vertices.insert(mesh.vertices.end(), {at + Vec3{0.5f, 0, 0}, at + Vec3{0.5f, 0.5f, 0}});
             mesh.triangles.insert(mesh.triangles.end(), {p, a, a + 1});
         }
     }},
    {"signed zeros and coordinates too small to square", [](Mesh& mesh) {
         // Points 1e-30 apart are at squared distance 0 from each other: a tie, not a difference.
         mesh.vertices = {{1e-30f, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {-0.0f, 0, 0}, {-1e-30f, 1e-30f, 0},
                          {0, 0, 0}, {1, 1, 0}, {0.5f, 0.5f, 0}};
         mesh.triangles = {0, 1, 2, 3, 1, 2, 4, 1, 2, 5, 7, 2, 6, 1, 7, 8, 1, 2};
     }},
    {"a crumpled band out of the plane", [](Mesh& mesh) {
         StampedBand(mesh, 80, 2.0f, 0.08f);
         std::mt19937 random(7);
         std::uniform_real_distribution<float> jitter(-0.05f, 0.05f);
         for (Vec3& v : mesh.vertices)
             v += Vec3{jitter(random), jitter(random), 4 * jitter(random)};
     }},
};

class LickedOutlineOwners : public Testing::HeadlessWorld, public testing::WithParamInterface<Shape> {
protected:
    Mesh mesh;
    Ref<SceneObject> outline = SceneObject::Create("Outline");
    Ref<test> sampler = outline->AddComponent<test>();

    // Sets the outline up on its first frame, then licks each point alone and notes what it recolours.
    std::vector<uint32_t> OwnersByLicking() {
        mesh.colors.assign(mesh.vertices.size(), Color{0, 0, 0, 1});
        sampler->meshFilter = outline->AddComponent<MeshHolder>();
        sampler->meshFilter->mesh = Ref<Mesh>(&mesh);
        sampler->CalculateFacingArea(mesh, {0, 0, -1});
        Ref<LickedOutline> licked = outline->AddComponent<LickedOutline>();
        licked->sampler = sampler;
        const std::vector<Vec3> all = sampler->points;
        EXPECT_GT(all.size(), 1u);
        std::vector<uint32_t> owners(mesh.vertices.size(), None);
        for (size_t k = 0; k < all.size(); ++k) {
            sampler->points = all;
            RunFrames(1);
            sampler->points.erase(sampler->points.begin() + static_cast<std::ptrdiff_t>(k));
            RunFrames(1);
            EXPECT_EQ(licked->LickedCount(), 1u);
            for (size_t v = 0; v < mesh.vertices.size(); ++v)
                if (mesh.colors[v] == licked->lickedColor) {
                    EXPECT_EQ(owners[v], None) << "vertex " << v << " recoloured by two points";
                    owners[v] = static_cast<uint32_t>(k);
                }
        }
        return owners;
    }
};

TEST_P(LickedOutlineOwners, AreEachVertexsNearestListedPoint) {
    GetParam().make(mesh);
    const std::vector<uint32_t> expected = OwnersByScan(mesh);
    const std::vector<uint32_t> owners = OwnersByLicking();
    ASSERT_EQ(owners.size(), expected.size());
    for (size_t v = 0; v < owners.size(); ++v)
        EXPECT_EQ(owners[v], expected[v]) << "vertex " << v << " at " << mesh.vertices[v].x << ", "
                                          << mesh.vertices[v].y << ", " << mesh.vertices[v].z;
}

INSTANTIATE_TEST_SUITE_P(Shapes, LickedOutlineOwners, testing::ValuesIn(Shapes),
                         [](const auto& info) { return Testing::CaseName(info.param.name); });

} // namespace
