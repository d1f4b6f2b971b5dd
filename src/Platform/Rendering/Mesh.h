#pragma once
// Triangle geometry shared by reference: vertex positions and, three per triangle, indices into them.
// Authored as a data asset ({"asset": "Mesh", "fields": {"vertices": [[x, y, z], ...], "triangles": [0, 1,
// 2]}}) or filled in code.
#include <vector>

#include "Platform/Content/DataAsset.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

class Mesh : public DataAsset {
public:
    std::vector<Vec3> vertices;
    std::vector<int> triangles;

    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

} // namespace Engine
