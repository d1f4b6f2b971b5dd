#include "Gameplay/Candy/Shapes/CandyParts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "Gameplay/Candy/Shapes/CandyMeshes.h"

namespace Velmora::LevelGen::CandyParts {

using Engine::Color;
using Engine::Mesh;
using Engine::Vec2;

namespace {

// Heights in the candy roots' local space (+z towards the camera). The intact disc stands in front of
// the pieces, further than its jitter at the end of the lick stage, so it hides them until it slides back.
constexpr float DiscFront = 0.1f, DiscBack = -0.34f, DiscRimAllowance = 0.06f;
constexpr float OutlineZ = 0.104f, OutlineWidth = 0.12f;
constexpr float ThinZ = 0.13f, ThinWidth = 0.28f;
constexpr float PieceFront = -0.01f, PieceBack = -0.26f, MiddleFaceZ = 0.0f;
// A hairline between neighbouring pieces, so the crack stage shows where the candy breaks.
constexpr float PieceInset = 0.006f;
constexpr std::string_view PiecePrefix = "Piece", GroovePrefix = "Groove";
constexpr float RimRadius = CandyLayout::DiscRadius + DiscRimAllowance;
// Past the disc's edge, where an outer piece's outline is taken before the disc's own edge cuts it.
constexpr float PastTheRim = RimRadius + 0.06f;

const Color StampMiddle{0.5f, 0.27f, 0.07f, 1}, StampEdge{0.68f, 0.4f, 0.13f, 1};

float Round(float value, float step) {
    return std::round(value / step) * step;
}

// A triangle's normal, unnormalised, in double so that a sliver's sign is exact for float corners.
std::array<double, 3> FaceNormal(const std::vector<Engine::Vec3>& vertices, const uint32_t* corners) {
    const Engine::Vec3 a = vertices[corners[0]], b = vertices[corners[1]], c = vertices[corners[2]];
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y, uz = double(b.z) - a.z;
    const double vx = double(c.x) - a.x, vy = double(c.y) - a.y, vz = double(c.z) - a.z;
    return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

// Rounding moves corners by up to half a step, which turns a sliver thinner than that over or flattens it:
// such triangles are dropped, so no face of a mesh points against its neighbours.
void DropTrianglesTurnedByRounding(Mesh& mesh, const std::vector<Engine::Vec3>& unrounded) {
    std::vector<uint32_t> kept;
    kept.reserve(mesh.triangles.size());
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const std::array<double, 3> before = FaceNormal(unrounded, &mesh.triangles[t]);
        const std::array<double, 3> after = FaceNormal(mesh.vertices, &mesh.triangles[t]);
        if (before[0] * after[0] + before[1] * after[1] + before[2] * after[2] > 0)
            kept.insert(kept.end(), mesh.triangles.begin() + static_cast<std::ptrdiff_t>(t),
                        mesh.triangles.begin() + static_cast<std::ptrdiff_t>(t + 3));
    }
    mesh.triangles = std::move(kept);
}

// The largest ring of a slab's outline, shrunk by the hairline.
Ring Inset(const Ring& ring) {
    std::vector<Ring> rings = PolygonOps::Offset({ring}, -PieceInset);
    if (rings.empty()) return ring;
    // Shrinking cannot open a hole in a ring without one; the largest part is the piece.
    return PolygonOps::Clean(*std::max_element(rings.begin(), rings.end(), [](const Ring& a, const Ring& b) {
        return SignedArea(a) < SignedArea(b);
    }));
}

std::vector<Vec2> OutlineLine(const CandyLayout& layout) {
    std::vector<Vec2> line;
    for (Vec2 p : layout.outline)
        line.push_back(CandyMeshes::ToLocal(p));
    return line;
}

// An outer piece's edge along the layout's circle pushed out past the disc's rim, so that the piece takes its
// share of the rim (the layout's disc ends where the rim starts): from where a cut meets the circle, the
// piece's end runs straight outwards, as its neighbour's does, so the two still meet along one line.
Ring ReachingPastTheRim(const Ring& ring) {
    const float onCircle = CandyLayout::DiscRadius * 0.999f;
    const size_t n = ring.size();
    auto on = [&](size_t i) { return ring[i % n].Length() > onCircle; };
    size_t start = 0;
    while (start < n && !(on(start) && !on(start + n - 1)))
        ++start;
    if (start == n) return ring;
    Ring reaching;
    for (size_t i = start; i < start + n;) {
        size_t end = i;
        while (end + 1 < start + n && on(i) && on(end + 1))
            ++end;
        if (end == i) {
            reaching.push_back(ring[i % n]);
            ++i;
            continue;
        }
        reaching.push_back(ring[i % n]);
        for (size_t k = i; k <= end; ++k)
            reaching.push_back(ring[k % n].Normalized() * PastTheRim);
        reaching.push_back(ring[end % n]);
        i = end + 1;
    }
    return reaching;
}

// The outline of a piece's caramel in the candy roots' plane, the hairline taken off.
Ring PieceRing(const Ring& piece) {
    return Inset(ReachingPastTheRim(CandyMeshes::ToLocal(piece)));
}

// The stamped groove's share that lies on `ring`, where it lay on the disc, at the piece's front.
void GrooveShare(const CandyLayout& layout, const Ring& ring, Vec2 origin, Mesh& mesh) {
    Mesh band;
    CandyMeshes::Band(band, OutlineLine(layout), OutlineWidth, PieceFront + (OutlineZ - DiscFront), StampMiddle,
                      StampEdge);
    CandyMeshes::AppendClipped(mesh, band, ring, origin);
}

// The piece number of "<prefix><n>" (1 to the layout's count), or 0.
size_t PieceNumber(std::string_view part, std::string_view prefix, const CandyLayout& layout) {
    if (part.substr(0, prefix.size()) != prefix) return 0;
    const std::string_view digits = part.substr(prefix.size());
    size_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (error != std::errc{} || end != digits.data() + digits.size() || number > layout.pieces.size())
        return 0;
    return number;
}

} // namespace

std::vector<std::string> Names(const CandyLayout& layout) {
    std::vector<std::string> names{"Outline", "Thin", "Middle", "MiddleFace", "MiddleGroove"};
    for (size_t i = 1; i <= layout.pieces.size(); ++i)
        names.push_back(std::string(PiecePrefix) + std::to_string(i));
    // A piece that does not border the shape has no share of the groove.
    for (size_t i = 1; i <= layout.pieces.size(); ++i) {
        Mesh share;
        const Ring& piece = layout.pieces[i - 1];
        GrooveShare(layout, PieceRing(piece), CandyMeshes::ToLocal(Centroid(piece)), share);
        if (!share.triangles.empty()) names.push_back(std::string(GroovePrefix) + std::to_string(i));
    }
    return names;
}

void Build(const CandyLayout& layout, std::string_view part, Mesh& mesh) {
    mesh.Clear();
    if (part == "Outline") {
        CandyMeshes::Band(mesh, OutlineLine(layout), OutlineWidth, OutlineZ, StampMiddle, StampEdge);
    } else if (part == "Thin") {
        CandyMeshes::Band(mesh, OutlineLine(layout), ThinWidth, ThinZ, Color::White(), Color::White());
        mesh.colors.clear();
    } else if (part == "Middle") {
        CandyMeshes::Slab(mesh, PieceRing(layout.shape), {}, PieceFront, PieceBack, RimRadius);
    } else if (part == "MiddleFace") {
        CandyMeshes::Face(mesh, CandyMeshes::ToLocal(layout.shape), MiddleFaceZ);
        mesh.colors.clear();
    } else if (part == "MiddleGroove") {
        GrooveShare(layout, PieceRing(layout.shape), {}, mesh);
    } else if (const size_t number = PieceNumber(part, PiecePrefix, layout); number > 0) {
        const Ring& piece = layout.pieces[number - 1];
        CandyMeshes::Slab(mesh, PieceRing(piece), CandyMeshes::ToLocal(Centroid(piece)), PieceFront, PieceBack,
                          RimRadius);
    } else if (const size_t groove = PieceNumber(part, GroovePrefix, layout); groove > 0) {
        const Ring& piece = layout.pieces[groove - 1];
        GrooveShare(layout, PieceRing(piece), CandyMeshes::ToLocal(Centroid(piece)), mesh);
    } else {
        throw ShapeError("the candy has no part '" + std::string(part) +
                         "' (it has Outline, Thin, Middle, MiddleFace, MiddleGroove, Piece1 to Piece" +
                         std::to_string(layout.pieces.size()) + " and Groove1 to Groove" +
                         std::to_string(layout.pieces.size()) + ")");
    }
    FixPrecision(mesh);
}

void Disc(Mesh& mesh) {
    mesh.Clear();
    CandyMeshes::Disc(mesh, RimRadius, DiscFront, DiscBack);
    FixPrecision(mesh);
}

bool BuildShared(std::string_view part, Mesh& mesh) {
    mesh.Clear();
    if (part == "Disc") {
        Disc(mesh);
        return true;
    }
    if (part == "Needle")
        CandyMeshes::Needle(mesh);
    else if (part == "Shadow")
        CandyMeshes::Shadow(mesh);
    else
        return false;
    FixPrecision(mesh);
    return true;
}

void FixPrecision(Mesh& mesh) {
    const std::vector<Engine::Vec3> unrounded = mesh.vertices;
    for (auto& v : mesh.vertices)
        v = {Round(v.x, 1e-4f), Round(v.y, 1e-4f), Round(v.z, 1e-4f)};
    DropTrianglesTurnedByRounding(mesh, unrounded);
    for (auto& n : mesh.normals)
        n = {Round(n.x, 1e-4f), Round(n.y, 1e-4f), Round(n.z, 1e-4f)};
    for (auto& c : mesh.colors)
        c = {Round(c.r, 1e-3f), Round(c.g, 1e-3f), Round(c.b, 1e-3f), Round(c.a, 1e-3f)};
    mesh.MarkChanged();
}

} // namespace Velmora::LevelGen::CandyParts
