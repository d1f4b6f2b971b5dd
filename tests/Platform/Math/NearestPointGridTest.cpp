#include "Platform/Math/NearestPointGrid.h"

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace Engine {
namespace {

// The answer by definition: the first of the nearest points in list order.
size_t ScanNearest(const std::vector<Vec3>& points, Vec3 query) {
    size_t nearest = 0;
    // Infinity lets the first finite distance win. The strict less-than then keeps the earlier
    // index on a tie: squared distances 4, 1, 1 give index 1.
    float best = std::numeric_limits<float>::infinity();
    for (size_t k = 0; k < points.size(); ++k)
        if (const float distance = (points[k] - query).SqrLength(); distance < best) best = distance, nearest = k;
    return nearest;
}

struct Layout {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    std::string name;
    std::function<void(std::vector<Vec3>& points, std::vector<Vec3>& queries)> make;
};

std::vector<Vec3> Random(size_t count, float spread, uint32_t seed) {
    // A fixed seed repeats the same cloud on every run, so a failing query index can be looked up
    // again.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> coordinate(-spread, spread);
    std::vector<Vec3> out(count);
    for (Vec3& p : out)
        p = {coordinate(random), coordinate(random), coordinate(random)};
    return out;
}

class NearestPointGridAgreesWithAScan : public testing::TestWithParam<Layout> {};

TEST_P(NearestPointGridAgreesWithAScan, ForEveryQuery) {
    std::vector<Vec3> points, queries;
    GetParam().make(points, queries);
    const NearestPointGrid grid(points, queries);
    // Layouts must supply at least one point: the modulo below divides by the count, and
    // points.size() - 1 would wrap for an empty list.
    for (size_t q = 0; q < queries.size(); ++q) {
        const size_t expected = ScanNearest(points, queries[q]);
        ASSERT_EQ(grid.Nearest(queries[q]), expected) << "query " << q;
        // A guess, right or wrong, changes nothing.
        for (size_t guess : {expected, (q * 7919) % points.size(), points.size() - 1})
            ASSERT_EQ(grid.Nearest(queries[q], guess), expected) << "query " << q << ", guess " << guess;
    }
}

const Layout Layouts[] = {
    {"BandAroundACircle",
     [](auto& points, auto& queries) {
         // Points along the centre line, queries on it and on both edges, as a stamped outline is.
         for (int i = 0; i < 400; ++i) {
             const float angle = 6.2831853f * static_cast<float>(i) / 400.0f;
             points.push_back({std::cos(angle) * 2, std::sin(angle) * 2, 0.1f});
             // Neighbouring points lie about 0.031 apart (4 pi / 400), so the edge queries at 0.06
             // are about two spacings away from their nearest point.
             for (float radius : {2.0f, 2.06f, 1.94f})
                 queries.push_back({std::cos(angle) * radius, std::sin(angle) * radius, 0.1f});
         }
     }},
    {"CloudInAllThreeAxes",
     [](auto& points, auto& queries) {
         points = Random(500, 1.0f, 1);
         queries = Random(500, 1.5f, 2); // some outside the points' box
     }},
    {"QueriesFarOutside",
     [](auto& points, auto& queries) {
         points = Random(100, 1.0f, 3);
         // At z = -1e6 the squared distances are near 1e12, where adjacent floats lie 65536 apart.
         // Differences in x and y round away there, so ties can arise that list order must settle.
         queries = {{100, 0, 0}, {-50, 70, 3}, {0, 0, -1e6f}};
     }},
    {"TiesGoToTheEarlierPoint",
     [](auto& points, auto& queries) {
         // A square lattice with repeated positions: every query midway between points is a tie.
         for (int round = 0; round < 2; ++round)
             for (int x = 0; x < 10; ++x)
                 for (int y = 0; y < 10; ++y)
                     points.push_back({static_cast<float>(x), static_cast<float>(y), 0});
         // The query (0.5, 0.5) is equally far from indices 0, 1, 10 and 11 and their copies from
         // 100 on, so 0 must win.
         for (int x = 0; x < 10; ++x)
             for (int y = 0; y < 10; ++y)
                 queries.push_back({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 0});
     }},
    {"AllOnOnePoint",
     [](auto& points, auto& queries) {
         points.assign(5, Vec3{1, 2, 3});
         queries = {{1, 2, 3}, {0, 0, 0}};
     }},
    {"OnePoint",
     [](auto& points, auto& queries) {
         points = {{4, 5, 6}};
         queries = {{4, 5, 6}, {-3, 0, 9}};
     }},
    {"PointsOnALineWithQueriesAtTheirEnds",
     [](auto& points, auto& queries) {
         // The points end at 2.99, so the queries fall before the start, on the last point, past
         // the end, and nominally midway between indices 150 and 151.
         for (int i = 0; i < 300; ++i)
             points.push_back({static_cast<float>(i) * 0.01f, 0, 0});
         queries = {{-1, 0, 0}, {2.99f, 0, 0}, {4, 0.5f, 0}, {1.505f, 0, 0}};
     }},
    {"PointsWithoutAFiniteCoordinateAreNeverNearest",
     [](auto& points, auto& queries) {
         // Sizing cells over an endless box never ended; an undefined guess answered nothing.
         const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
         points = Random(50, 1.0f, 4);
         points.insert(points.begin() + 10, {inf, 0, 0});
         points.push_back({0, nan, 0});
         points.push_back({-inf, inf, 1});
         queries = Random(20, 1.5f, 5);
         queries.push_back({nan, 0, 0});
         queries.push_back({0, inf, 0});
     }},
    {"OnlyPointsWithoutAFiniteCoordinate",
     [](auto& points, auto& queries) {
         const float inf = std::numeric_limits<float>::infinity();
         points = {{inf, 0, 0}, {0, -inf, 0}};
         queries = {{0, 0, 0}};
     }},
    {"CoordinatesNearTheLargestFloat",
     [](auto& points, auto& queries) {
         // The box is wider than the largest float; distances between the ends overflow to infinity.
         points = {{-3e38f, 0, 0}, {3e38f, 0, 0}, {0, 3e38f, -3e38f}, {1, 1, 1}};
         queries = {{0, 0, 0}, {2.9e38f, 0, 0}, {-3e38f, 1, 0}, {1e30f, -1e30f, 5}};
     }},
    {"QueryMillionsOfCellsAway",
     [](auto& points, auto& queries) {
         // Rings nearer than the grid were walked one by one: this took seconds a query.
         points = Random(100, 0.001f, 6);
         queries = {{1e9f, 0, 0}, {0, -1e12f, 1e12f}};
     }},
};

INSTANTIATE_TEST_SUITE_P(Layouts, NearestPointGridAgreesWithAScan, testing::ValuesIn(Layouts),
                         [](const auto& info) { return info.param.name; });

TEST(NearestPointGrid, AnswersZeroWithoutPoints) {
    const NearestPointGrid grid({}, {});
    // The 0 is no usable index here, so a caller has to check for an empty list itself.
    EXPECT_EQ(grid.Nearest({1, 2, 3}), 0u);
}

} // namespace
} // namespace Engine
