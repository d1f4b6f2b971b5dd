/*
 * Measures and mirrors rings with plain arithmetic, and leaves boolean operations, offsets and
 * clean-up to Clipper. Those share one path: points are scaled to whole grid steps, Clipper works
 * on the integers, and its result is divided back to floats. A ring does not repeat its first
 * point at the end, so the loops reach the closing edge through the index modulo n.
 */
#include "PolygonOps.h"

#include <algorithm>
#include <cmath>

#include <clipper.hpp>

namespace Velmora::LevelGen {

using Engine::Vec2;

namespace {

// Grid steps per unit: 1.23456 becomes 123456. Distances given to Clipper need the same factor as
// the points.
constexpr double Grid = 1e5;

ClipperLib::Path ToPath(const Ring& ring) {
    ClipperLib::Path path;
    path.reserve(ring.size());
    for (Vec2 p : ring)
        path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(p.x * Grid)),
                          static_cast<ClipperLib::cInt>(std::llround(p.y * Grid)));
    return path;
}

ClipperLib::Paths ToPaths(const std::vector<Ring>& rings) {
    ClipperLib::Paths paths;
    for (const Ring& ring : rings)
        paths.push_back(ToPath(ring));
    return paths;
}

Ring ToRing(const ClipperLib::Path& path) {
    Ring ring;
    ring.reserve(path.size());
    for (const ClipperLib::IntPoint& p : path)
        ring.push_back({static_cast<float>(p.X / Grid), static_cast<float>(p.Y / Grid)});
    return ring;
}

// Outer rings counter-clockwise and holes clockwise, in Clipper's (deterministic) output order.
std::vector<Ring> Rings(const ClipperLib::Paths& paths) {
    std::vector<Ring> rings;
    for (const ClipperLib::Path& path : paths)
        if (path.size() >= 3) rings.push_back(ToRing(path));
    return rings;
}

std::vector<Ring> Execute(ClipperLib::ClipType type, const std::vector<Ring>& subject,
                          const std::vector<Ring>& clip) {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(ToPaths(subject), ClipperLib::ptSubject, true);
    clipper.AddPaths(ToPaths(clip), ClipperLib::ptClip, true);
    ClipperLib::Paths solution;
    // With non-zero fill, overlapping rings of one direction merge, while a clockwise hole inside
    // a counter-clockwise ring sums to 1 - 1 = 0 and stays empty.
    clipper.Execute(type, solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return Rings(solution);
}

} // namespace

// Half the sum of the edges' cross products. The unit square from (0, 0) counter-clockwise sums 0
// + 1 + 1 + 0, giving 1; reversed it gives -1.
double SignedArea(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        sum += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return sum * 0.5;
}

double Perimeter(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i)
        sum += Vec2::Distance(ring[i], ring[(i + 1) % n]);
    return sum;
}

Vec2 Centroid(const Ring& ring) {
    double cx = 0, cy = 0, area = 0;
    for (size_t i = 0, n = ring.size(); i < n; ++i) {
        const Vec2 a = ring[i], b = ring[(i + 1) % n];
        const double cross = static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
        area += cross;
        cx += (a.x + b.x) * cross;
        cy += (a.y + b.y) * cross;
    }
    // `area` holds twice the signed area, hence the divisor 3 * area: the unit square gives 3 / (3
    // * 2) = 0.5 for x. The sign cancels, so direction does not matter. A ring with next to no
    // area would divide by about zero and yields its first point instead.
    if (std::abs(area) < 1e-12) return ring.empty() ? Vec2() : ring.front();
    return {static_cast<float>(cx / (3 * area)), static_cast<float>(cy / (3 * area))};
}

Ring CounterClockwise(Ring ring) {
    if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    return ring;
}

Ring MirrorX(const Ring& ring) {
    Ring mirrored;
    mirrored.reserve(ring.size());
    for (Vec2 p : ring)
        mirrored.push_back({-p.x, p.y});
    // Negating x alone reverses the ring's direction.
    return CounterClockwise(std::move(mirrored));
}

namespace PolygonOps {

std::vector<Ring> Difference(const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
    return Execute(ClipperLib::ctDifference, subject, clip);
}

std::vector<Ring> Union(const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
    return Execute(ClipperLib::ctUnion, subject, clip);
}

std::vector<Ring> Intersection(const std::vector<Ring>& subject, const std::vector<Ring>& clip) {
    return Execute(ClipperLib::ctIntersection, subject, clip);
}

std::vector<Ring> Offset(const std::vector<Ring>& rings, double delta) {
    ClipperLib::ClipperOffset offset;
    // Arcs of the round corners deviate at most this far from true circles.
    offset.ArcTolerance = 0.002 * Grid;
    offset.AddPaths(ToPaths(rings), ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    offset.Execute(solution, delta * Grid);
    return Rings(solution);
}

std::vector<Ring> Simplify(const Ring& ring) {
    ClipperLib::Path path = ToPath(ring);
    if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
    ClipperLib::Paths solution;
    ClipperLib::SimplifyPolygon(path, solution, ClipperLib::pftNonZero);
    std::vector<Ring> rings;
    // A figure of eight comes out as two rings, which is how a caller can tell that a ring crosses
    // itself. Holes are turned counter-clockwise as well, so direction does not mark them here.
    for (const ClipperLib::Path& part : solution)
        rings.push_back(CounterClockwise(ToRing(part)));
    return rings;
}

// The result can have fewer than three points, or none, when the ring collapses within `distance`;
// callers have to check.
Ring Clean(const Ring& ring, double distance) {
    ClipperLib::Path path = ToPath(ring);
    ClipperLib::CleanPolygon(path, distance * Grid);
    return ToRing(path);
}

} // namespace PolygonOps

} // namespace Velmora::LevelGen
