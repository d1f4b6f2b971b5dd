#pragma once
// The meshes of a generated candy, in the local space of the candy's roots: those roots are turned 180
// degrees about y, so local +z faces the camera and local x is the view's x mirrored. Every front face
// faces local +z (the winding's outward normal), and vertex colours carry the caramel's shading.
#include <array>
#include <vector>

#include "Platform/Math/Color.h"
#include "Platform/Rendering/Mesh.h"
#include "PolygonOps.h"

namespace Velmora::LevelGen::CandyMeshes {

// View coordinates to the roots' local plane.
Engine::Vec2 ToLocal(Engine::Vec2 view);
Ring ToLocal(const Ring& view);

// How far in from the edge the candy's rim starts to round off.
inline constexpr float RimBevel = 0.06f;

// The intact candy: a caramel disc with a rounded rim, front face at `front`, back at `back`.
void Disc(Engine::Mesh& mesh, float radius, float front, float back);
// The disc's rounded rim alone: rows from where its flat front ends (`front` high, radius - RimBevel) out
// to its edge at `radius`, where the wall starts.
void Rim(Engine::Mesh& mesh, float radius, float front);
// Appends the part of `source` (a surface facing +z whose triangles do not overlap seen along z) that lies
// over `clip`, placed so that `origin` is the mesh's origin. Each source triangle is cut along the ring and
// every corner made on the way takes the source's height, normal and colour at its place, so the part
// looks exactly as that stretch of the source did.
void AppendClipped(Engine::Mesh& mesh, const Engine::Mesh& source, const Ring& clip, Engine::Vec2 origin);
// A flat band along a closed line of points (local coordinates), facing +z at height z. Its triangles
// come segment by segment in the line's order, and every triangle of segment i starts at the line's
// point i, so sampling the band's first corners gives the line's points in order, once each.
void Band(Engine::Mesh& mesh, const std::vector<Engine::Vec2>& line, float width, float z,
          Engine::Color middle, Engine::Color edge);
// A slab of caramel with the outline `ring` (local, counter-clockwise), front at `front`, back at `back`,
// placed so that `origin` is the mesh's origin. Colours shade by the distance from the candy's centre.
// Where the ring reaches past the flat front of a disc of `rimRadius`, the slab takes that disc's rim and
// wall and ends at its edge, so that the pieces cut from the disc round off exactly as it did.
void Slab(Engine::Mesh& mesh, const Ring& ring, Engine::Vec2 origin, float front, float back, float rimRadius);
// Only the front face of `ring` at height z (a collider that starts no contact with the slabs behind).
void Face(Engine::Mesh& mesh, const Ring& ring, float z);
// The candy's soft round shadow, of radius ~1 facing +z: a dark middle fading to nothing past its rim, in
// vertex alpha.
void Shadow(Engine::Mesh& mesh);
// A metal needle along -z with its point at the origin and a bead at the far end.
void Needle(Engine::Mesh& mesh);

// The weights of a, b and c that make p (each below 0 on the far side of the edge facing its corner); all -1
// for a triangle without area.
std::array<double, 3> Weights(Engine::Vec2 p, Engine::Vec2 a, Engine::Vec2 b, Engine::Vec2 c);

// The caramel's shading at a distance from the candy's centre.
Engine::Color Caramel(float distance);

} // namespace Velmora::LevelGen::CandyMeshes
