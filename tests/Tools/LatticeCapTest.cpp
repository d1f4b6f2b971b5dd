// Flat faces cut along the candy's lattice: they cover their outline exactly, face one way, and two faces cut
// from one plane have their vertices at the same lattice points.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include <gtest/gtest.h>

#include "Gameplay/Candy/Shapes/CandyLayout.h"
#include "Gameplay/Candy/Shapes/LatticeCap.h"
#include "Support/CaseName.h"

using namespace Velmora::LevelGen;
using Engine::Vec2;

namespace {

double Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

struct Outline {
    const char* name;
    Ring ring;
};

class CutAlongTheLattice : public testing::TestWithParam<Outline> {};

// The triangles add up to the outline's area, none turned over, and every vertex lies within the outline's
// bounds (the cells the outline cuts are clipped to it, none is dropped or left whole).
TEST_P(CutAlongTheLattice, CoversTheOutlineOnceFacingOneWay) {
    const Ring& ring = GetParam().ring;
    const LatticeCap::Cap cap = LatticeCap::Make(ring);
    ASSERT_FALSE(cap.triangles.empty());
    double area = 0;
    for (size_t t = 0; t + 2 < cap.triangles.size(); t += 3) {
        const double twice = Cross(cap.points[cap.triangles[t]], cap.points[cap.triangles[t + 1]],
                                   cap.points[cap.triangles[t + 2]]);
        EXPECT_GE(twice, 0) << "triangle " << t / 3 << " is turned over";
        area += twice / 2;
    }
    EXPECT_NEAR(area, SignedArea(ring), 1e-3 * SignedArea(ring));
    float minX = ring[0].x, maxX = minX, minY = ring[0].y, maxY = minY;
    for (Vec2 p : ring)
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (Vec2 p : cap.points) {
        EXPECT_TRUE(p.x >= minX - 1e-4f && p.x <= maxX + 1e-4f && p.y >= minY - 1e-4f && p.y <= maxY + 1e-4f)
            << p.x << ", " << p.y;
    }
}

// No triangle is longer than a cell's diagonal, so light worked out at the corners cannot smear far.
TEST_P(CutAlongTheLattice, KeepsEveryTriangleWithinOneCell) {
    const LatticeCap::Cap cap = LatticeCap::Make(GetParam().ring);
    const float diagonal = LatticeCap::Spacing * std::sqrt(2.0f) + 1e-4f;
    for (size_t t = 0; t + 2 < cap.triangles.size(); t += 3)
        for (int k = 0; k < 3; ++k)
            ASSERT_LE(Vec2::Distance(cap.points[cap.triangles[t + k]], cap.points[cap.triangles[t + (k + 1) % 3]]),
                      diagonal);
}

INSTANTIATE_TEST_SUITE_P(
    Outlines, CutAlongTheLattice,
    testing::Values(Outline{"the disc", CandyLayout::Disc(2.5f, 128)},
                    Outline{"a square off the lattice", {{0.03f, 0.07f}, {1.01f, 0.07f}, {1.01f, 1.05f}, {0.03f, 1.05f}}},
                    Outline{"an L with a notch narrower than a cell",
                            {{0, 0}, {1, 0}, {1, 0.3f}, {0.31f, 0.3f}, {0.31f, 0.36f}, {1, 0.36f}, {1, 1}, {0, 1}}},
                    Outline{"a sliver inside one cell", {{0.01f, 0.01f}, {0.1f, 0.02f}, {0.02f, 0.03f}}}),
    [](const testing::TestParamInfo<Outline>& info) { return Engine::Testing::CaseName(info.param.name); });

// Two pieces cut from one plane share the lattice points inside them: where both have a corner at the same
// place, the light worked out there is the same, so no edge of light appears along their cut.
TEST(LatticeCap, NeighboursCutFromOnePlaneShareTheLatticePoints) {
    const Ring left{{-1, -1}, {0.02f, -1}, {0.02f, 1}, {-1, 1}}, right{{0.02f, -1}, {1, -1}, {1, 1}, {0.02f, 1}};
    const Ring whole{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    auto corners = [](const Ring& ring) {
        std::set<std::pair<float, float>> points;
        for (Vec2 p : LatticeCap::Make(ring).points)
            points.insert({p.x, p.y});
        return points;
    };
    const auto all = corners(whole);
    for (const Ring* part : {&left, &right})
        for (const auto& point : corners(*part)) {
            // Off the cut, every corner of a part is a corner of the whole.
            if (std::abs(point.first - 0.02f) < 1e-4f) continue;
            EXPECT_TRUE(all.count(point)) << point.first << ", " << point.second;
        }
}

} // namespace
