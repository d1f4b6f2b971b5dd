#pragma once
// Meshes built in code: the shapes content can name, centred on the origin. Each call replaces the mesh's
// arrays with normals, uv and white vertex colours.
#include "Platform/Rendering/Mesh.h"

namespace Engine {

class MeshBuilder {
public:
    // An axis-aligned cube with edge `size`: four vertices per face so each face has a flat normal.
    static void Cube(Mesh& mesh, float size = 1);
    // A latitude-longitude sphere of `diameter`; rings >= 2 and segments >= 3 (smaller values are raised).
    static void Sphere(Mesh& mesh, float diameter = 1, int rings = 16, int segments = 24);
    // A square in the XY plane, facing -Z (towards the default camera).
    static void Quad(Mesh& mesh, float size = 1);
};

} // namespace Engine
