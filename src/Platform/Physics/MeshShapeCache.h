#pragma once
// Collision shapes built from mesh triangles, kept for the next collider made of the same triangles: a level
// loaded again, or a template instantiated twice, does not build its triangle trees and hulls again. Keyed by
// the triangles themselves (exact bits, at the collider's scale), so a changed mesh never reads a stale shape.
// The most recently used shapes stay, up to a bounded number of triangles; a shape in use outlives eviction.
#include <array>
#include <memory>
#include <vector>

#include "Platform/Math/Vec3.h"

class btCollisionShape;

namespace Engine {

class MeshShapeCache {
public:
    using Triangle = std::array<Vec3, 3>;

    // An exact triangle mesh (for static colliders).
    static std::unique_ptr<btCollisionShape> TriangleMesh(const std::vector<Triangle>& triangles);
    // The convex hull of the triangles' corners, with the given collision margin.
    static std::unique_ptr<btCollisionShape> ConvexHull(const std::vector<Triangle>& triangles, float margin);

    // Forgets every kept shape (shapes in use stay valid).
    static void Clear();
    static size_t KeptCount();
};

} // namespace Engine
