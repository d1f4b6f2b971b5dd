#pragma once
// Plane polygons for the level generator: closed rings of points, counter-clockwise when they bound an area.
// Boolean operations and offsets go through Clipper on a fixed-point grid of 1e-5 units.
#include <vector>

#include "Platform/Math/Vec2.h"

namespace Velmora::LevelGen {

using Ring = std::vector<Engine::Vec2>;

// Positive for a counter-clockwise ring.
double SignedArea(const Ring& ring);
double Perimeter(const Ring& ring);
Engine::Vec2 Centroid(const Ring& ring);
// Counter-clockwise copy.
Ring CounterClockwise(Ring ring);
// The ring with x negated (mirrored about the y axis), kept counter-clockwise.
Ring MirrorX(const Ring& ring);

namespace PolygonOps {
// The results are outer rings (counter-clockwise) and holes (clockwise), which may be fed back in.
// `subject` minus `clip`.
std::vector<Ring> Difference(const std::vector<Ring>& subject, const std::vector<Ring>& clip);
std::vector<Ring> Union(const std::vector<Ring>& subject, const std::vector<Ring>& clip);
std::vector<Ring> Intersection(const std::vector<Ring>& subject, const std::vector<Ring>& clip);
// Grows (delta > 0) or shrinks the area by `delta`, with round corners.
std::vector<Ring> Offset(const std::vector<Ring>& rings, double delta);
// The pieces of a ring that may cross itself (non-zero fill): one entry for a simple ring.
std::vector<Ring> Simplify(const Ring& ring);
// Drops points closer than `distance` to the line through their neighbours, and repeated points.
Ring Clean(const Ring& ring, double distance = 1e-4);
} // namespace PolygonOps

} // namespace Velmora::LevelGen
