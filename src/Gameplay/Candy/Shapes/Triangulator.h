#pragma once
// Ear clipping for the simple polygons the generator makes (no packaged triangulator fits): a
// counter-clockwise ring in, index triples into it out, each triangle counter-clockwise.
#include <cstdint>
#include <vector>

#include "PolygonOps.h"

namespace Velmora::LevelGen::Triangulator {

// Up to ring.size() - 2 triangles; ears without area (repeated or collinear points) are dropped.
std::vector<uint32_t> Triangulate(const Ring& ring);

} // namespace Velmora::LevelGen::Triangulator
