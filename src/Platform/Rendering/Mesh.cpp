/*
 * Turns a mesh's content description into geometry and offers checks and repairs on the arrays.
 * After loading, the arrays come from a glTF file, from MeshBuilder or straight from content, and
 * a file that cannot be used gives a placeholder box. The arrays are public, so whoever edits them
 * calls MarkChanged; the methods here that alter them raise the version themselves or through the
 * builder.
 */
#include "Platform/Rendering/Mesh.h"

#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/MeshBuilder.h"

namespace Engine {

VELMORA_ENUM(MeshShape, {{"None", 0}, {"Cube", 1}, {"Sphere", 2}, {"Quad", 3}});

VELMORA_REGISTER(Mesh) {
    // Content gives a built-in shape, a glTF file, or the arrays themselves (generated levels do).
    type.Base<DataAsset>()
        .Field("shape", &Mesh::shape)
        .Field("size", &Mesh::size)
        .Field("file", &Mesh::file)
        .Field("vertices", &Mesh::vertices)
        .Field("normals", &Mesh::normals)
        .Field("uv", &Mesh::uv)
        .Field("colors", &Mesh::colors)
        .Field("triangles", &Mesh::triangles);
}

// A `file` takes precedence over `shape`. With neither, the arrays stay as content filled them.
void Mesh::OnLoaded() {
    if (!file.empty()) {
        std::string error;
        // The path is checked before it is joined to the assets root, so a rejected one is never
        // opened. Either branch leaves its reason in `error` for the log.
        if (!ContentPaths::IsSafeRelativePath(file))
            error = "Mesh '" + Name() + "': '" + file + "' is not a path inside the assets folder";
        else if (GltfFile::Read(ContentPaths::AssetsRoot() / file, *this, &error))
            return;
        Log::Error("{}; showing a placeholder box", error);
        MakePlaceholder();
        return;
    }
    switch (shape) {
    case MeshShape::Cube:
        MeshBuilder::Cube(*this, size);
        break;
    case MeshShape::Sphere:
        MeshBuilder::Sphere(*this, size);
        break;
    case MeshShape::Quad:
        MeshBuilder::Quad(*this, size);
        break;
    case MeshShape::None:
        break;
    }
}

// Reports the first problem found. The optional arrays may be empty, but otherwise need one entry
// per vertex; with 4 vertices, index 4 is already out of range.
std::string Mesh::Problem() const {
    const size_t count = vertices.size();
    if (triangles.size() % 3 != 0)
        return "the triangle list holds " + std::to_string(triangles.size()) +
               " indices, not a multiple of 3";
    for (uint32_t index : triangles)
        if (index >= count)
            return "triangle index " + std::to_string(index) + " is past the " + std::to_string(count) +
                   " vertices";
    auto matches = [count](size_t size) { return size == 0 || size == count; };
    if (!matches(normals.size())) return "normals do not match the vertices in number";
    if (!matches(uv.size())) return "uv do not match the vertices in number";
    if (!matches(colors.size())) return "colours do not match the vertices in number";
    return {};
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vec3::Zero());
    // Leftover indices are ignored: 5 of them make one triangle.
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Nothing requires Problem() to have been called first, so bad indices are skipped here
        // rather than read out of bounds.
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
        // The cross product's length is twice the area, so bigger triangles weigh more.
        const Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        normals[a] += face, normals[b] += face, normals[c] += face;
    }
    // Scaling to unit length has to wait until all faces are summed, or the area weighting would
    // be lost.
    for (Vec3& normal : normals)
        normal = normal.Normalized();
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    triangles.clear();
    _placeholder = false;
    MarkChanged();
}

// The flag is set after the cube is built, because Cube calls Clear, which resets it.
void Mesh::MakePlaceholder() {
    MeshBuilder::Cube(*this, 1);
    _placeholder = true;
}

} // namespace Engine
