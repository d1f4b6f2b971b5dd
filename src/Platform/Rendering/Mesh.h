#pragma once
// Triangle geometry: positions, optional per-vertex normals, uv and colours, and indices. A mesh is a data
// asset: content describes it as a built-in shape or a glTF file under assets/, code fills the arrays itself.
// Triangles wind clockwise seen from their front, so Cross(b - a, c - a) points out of the surface.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Content/DataAsset.h"
#include "Platform/Math/Color.h"
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"

namespace Engine {

enum class MeshShape { None, Cube, Sphere, Quad };

class Mesh : public DataAsset {
public:
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    // Three indices into `vertices` per triangle.
    std::vector<uint32_t> triangles;

    // Content: a built-in shape of this size, or a glTF file (a path inside assets/); read by OnLoaded.
    MeshShape shape = MeshShape::None;
    float size = 1;
    std::string file;

    void OnLoaded() override;

    // Call after changing the arrays so that the renderer uploads them again.
    void MarkChanged() { ++_version; }
    uint64_t Version() const { return _version; }
    // Empty when the arrays form a drawable mesh, else what is wrong with them.
    std::string Problem() const;
    // Smooth normals from the triangles, weighted by their area.
    void RecalculateNormals();
    void Clear();
    // Replaces the arrays with the placeholder box that stands in for a mesh that could not be read.
    void MakePlaceholder();
    bool IsPlaceholder() const { return _placeholder; }

private:
    uint64_t _version = 1;
    bool _placeholder = false;
};

} // namespace Engine
