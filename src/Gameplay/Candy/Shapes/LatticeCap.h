#pragma once
// A flat polygon cut along a square lattice fixed in the candy's plane, for faces lit at their vertices: every
// face made this way has vertices at the same lattice points, so neighbouring pieces and the disc they were
// cut from take the same light at the same place, and no long thin triangle smears a highlight across a face.
#include <cstdint>
#include <vector>

#include "PolygonOps.h"

namespace Velmora::LevelGen::LatticeCap {

// Lattice points a quarter apart: close enough for the glaze's highlight to keep its round shape (its bright
// middle spans several cells), few enough that the pieces' meshes and colliders stay cheap to load and draw;
// exact in binary, so the cells that the outline cuts (through Clipper's fixed-point grid) meet the whole
// cells beside them at the very same corners.
inline constexpr float Spacing = 0.25f;

struct Cap {
    std::vector<Engine::Vec2> points;
    // Index triples into `points`, each counter-clockwise.
    std::vector<uint32_t> triangles;
};

// `ring` counter-clockwise, in the plane whose origin the lattice is fixed to.
Cap Make(const Ring& ring);

} // namespace Velmora::LevelGen::LatticeCap
