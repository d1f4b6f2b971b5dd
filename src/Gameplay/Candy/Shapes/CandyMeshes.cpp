#include "CandyMeshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "CandyLayout.h"
#include "LatticeCap.h"
#include "Platform/Math/Scalar.h"
#include "Triangulator.h"

namespace Velmora::LevelGen::CandyMeshes {

using Engine::Color;
using Engine::Mesh;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The caramel's front is drawn flat but lit as a low dome, so that the glaze's highlight and the light fall
// across it as on a poured sweet; the normal at `p` (disc coordinates) leans outwards by up to ~25 degrees
// at the rim. Pieces take the same field, so the candy looks the same once it has cracked.
Vec3 Dome(Vec2 p) {
    constexpr float Lean = 0.47f / CandyLayout::DiscRadius;
    return Vec3{p.x * Lean, p.y * Lean, 1}.Normalized();
}

// Appends vertices and triangles; each triangle is wound so that its normal points along `outward`.
class Builder {
public:
    explicit Builder(Mesh& mesh) : _mesh(mesh) {}

    uint32_t Vertex(Vec3 position, Vec3 normal, Color color) {
        _mesh.vertices.push_back(position);
        _mesh.normals.push_back(normal.Normalized());
        _mesh.colors.push_back(color);
        return static_cast<uint32_t>(_mesh.vertices.size() - 1);
    }
    // Keeps `a` first, swapping the other two if needed, so the first corner stays where the caller put it.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const Vec3 pa = _mesh.vertices[a], pb = _mesh.vertices[b], pc = _mesh.vertices[c];
        const Vec3 normal = Vec3::Cross(pb - pa, pc - pa);
        if (normal.SqrLength() < 1e-14f) return;
        if (Vec3::Dot(normal, outward) < 0) std::swap(b, c);
        _mesh.triangles.insert(_mesh.triangles.end(), {a, b, c});
    }
    // A flat polygon at height z facing `up` (+1 or -1 along z). A shaded front is cut along the candy's
    // lattice, so that the light worked out at its vertices falls on every piece as on the whole disc.
    void Cap(const Ring& ring, Vec2 origin, float z, float up, bool shade) {
        const bool front = shade && up > 0;
        LatticeCap::Cap cap;
        if (front)
            cap = LatticeCap::Make(ring);
        else
            cap = {ring, Triangulator::Triangulate(ring)};
        const uint32_t base = static_cast<uint32_t>(_mesh.vertices.size());
        for (Vec2 p : cap.points)
            Vertex({p.x - origin.x, p.y - origin.y, z}, front ? Dome(p) : Vec3{0, 0, up},
                   shade ? Caramel(p.Length()) : Color::White());
        for (size_t t = 0; t + 2 < cap.triangles.size(); t += 3)
            Triangle(base + cap.triangles[t], base + cap.triangles[t + 1], base + cap.triangles[t + 2], {0, 0, up});
    }
    // Side walls of a counter-clockwise ring between two heights, each edge flat-shaded.
    void Walls(const Ring& ring, Vec2 origin, float front, float back, Color color) {
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const Vec2 a = ring[i] - origin, b = ring[(i + 1) % n] - origin;
            const Vec2 edge = b - a;
            // Outward of a counter-clockwise ring is to the right of its edges.
            const Vec3 outward{edge.y, -edge.x, 0};
            const uint32_t v0 = Vertex({a.x, a.y, front}, outward, color),
                           v1 = Vertex({b.x, b.y, front}, outward, color),
                           v2 = Vertex({b.x, b.y, back}, outward, color),
                           v3 = Vertex({a.x, a.y, back}, outward, color);
            Triangle(v0, v1, v2, outward);
            Triangle(v0, v2, v3, outward);
        }
    }

    // Side walls of a counter-clockwise ring from the top surface made so far (the first `topEnd` vertices)
    // down to `back`: each edge is cut where corners of the top lie on it, so the wall meets the top along
    // its whole length however the top's height changes there.
    template <typename ColorOf>
    void WallsUnder(const Ring& ring, Vec2 origin, size_t topEnd, float back, ColorOf colorOf) {
        constexpr float Touching = 3e-5f;
        std::vector<std::pair<float, float>> stops;
        for (size_t i = 0, n = ring.size(); i < n; ++i) {
            const Vec2 a = ring[i] - origin, b = ring[(i + 1) % n] - origin;
            const Vec2 edge = b - a;
            const float length = edge.Length();
            if (length < 1e-6f) continue;
            stops.clear();
            for (size_t v = 0; v < topEnd; ++v) {
                const Vec3 corner = _mesh.vertices[v];
                const Vec2 offset = Vec2{corner.x, corner.y} - a;
                const float along = Vec2::Dot(offset, edge) / length;
                const float across = std::abs(offset.x * edge.y - offset.y * edge.x) / length;
                if (across < Touching && along > -Touching && along < length + Touching)
                    stops.push_back({std::clamp(along / length, 0.0f, 1.0f), corner.z});
            }
            std::sort(stops.begin(), stops.end());
            // Corners at one place, and flat stretches between corners at one height, need no stop of their own.
            std::vector<std::pair<float, float>> kept;
            for (const auto& stop : stops) {
                if (!kept.empty() && (stop.first - kept.back().first) * length < Touching) continue;
                if (kept.size() >= 2 && kept.back().second == stop.second && kept[kept.size() - 2].second == stop.second)
                    kept.back() = stop;
                else
                    kept.push_back(stop);
            }
            if (kept.size() < 2) continue;
            const Vec3 outward{edge.y, -edge.x, 0};
            const Color color = colorOf(ring[i], ring[(i + 1) % n]);
            for (size_t k = 0; k + 1 < kept.size(); ++k) {
                const Vec2 p = a + edge * kept[k].first, q = a + edge * kept[k + 1].first;
                const uint32_t v0 = Vertex({p.x, p.y, kept[k].second}, outward, color),
                               v1 = Vertex({q.x, q.y, kept[k + 1].second}, outward, color),
                               v2 = Vertex({q.x, q.y, back}, outward, color),
                               v3 = Vertex({p.x, p.y, back}, outward, color);
                Triangle(v0, v1, v2, outward);
                Triangle(v0, v2, v3, outward);
            }
        }
    }

private:
    Mesh& _mesh;
};

Color Scale(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// The disc's rim and wall, and every piece's share of them, are cut at these angles.
constexpr int RimSegments = 128;

Color WallColor(float radius) {
    return Scale(Caramel(radius), 0.75f);
}

// The rim's rows from where the flat front ends to the edge, leaning from the dome's normal to the radial
// one, the outermost darkened where the light grazes it.
void AppendRim(Builder& builder, float radius, float front) {
    const std::vector<float> radii{radius - RimBevel, radius - RimBevel * 0.3f, radius};
    const std::vector<float> heights{front, front - RimBevel * 0.45f, front - RimBevel};
    const std::vector<float> tilts{0, 0.5f, 1};
    std::vector<uint32_t> rows;
    for (size_t k = 0; k < radii.size(); ++k)
        for (int s = 0; s < RimSegments; ++s) {
            const float angle = 2 * Engine::Scalar::Pi * static_cast<float>(s) / RimSegments;
            const Vec3 radial{std::cos(angle), std::sin(angle), 0};
            const Vec3 normal = Dome({radial.x * radii[k], radial.y * radii[k]}) * (1 - tilts[k]) + radial * tilts[k];
            rows.push_back(builder.Vertex({radial.x * radii[k], radial.y * radii[k], heights[k]}, normal,
                                          Scale(Caramel(radii[k]), k + 1 == radii.size() ? 0.85f : 1.0f)));
        }
    auto at = [&](size_t k, int s) { return rows[k * RimSegments + static_cast<size_t>(s % RimSegments)]; };
    for (size_t k = 0; k + 1 < radii.size(); ++k)
        for (int s = 0; s < RimSegments; ++s) {
            const float angle = 2 * Engine::Scalar::Pi * (static_cast<float>(s) + 0.5f) / RimSegments;
            const Vec3 outward{std::cos(angle), std::sin(angle), 1};
            builder.Triangle(at(k, s), at(k + 1, s), at(k + 1, s + 1), outward);
            builder.Triangle(at(k, s), at(k + 1, s + 1), at(k, s + 1), outward);
        }
}

// The part of `ring` on the inner side of each edge of the counter-clockwise triangle `window`, cut edge
// by edge. Where the ring leaves and comes back the result runs along the window's edge and back, which
// encloses nothing.
Ring CutToTriangle(const Ring& ring, const Ring& window) {
    Ring kept = ring, next;
    for (size_t e = 0; e < 3 && !kept.empty(); ++e) {
        const Vec2 from = window[e], to = window[(e + 1) % 3];
        auto side = [&](Vec2 p) {
            return static_cast<double>(to.x - from.x) * (p.y - from.y) -
                   static_cast<double>(to.y - from.y) * (p.x - from.x);
        };
        next.clear();
        for (size_t i = 0, n = kept.size(); i < n; ++i) {
            const Vec2 p = kept[i], q = kept[(i + 1) % n];
            const double sp = side(p), sq = side(q);
            if (sp >= 0) next.push_back(p);
            if ((sp >= 0) != (sq >= 0)) next.push_back(Vec2::Lerp(p, q, static_cast<float>(sp / (sp - sq))));
        }
        kept.swap(next);
    }
    return kept;
}

// The weights of a, b and c at p, none below 0: a corner rounded onto the grid just outside the triangle
// takes the value at the nearest place inside.
Vec3 WeightsInside(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const std::array<double, 3> w = Weights(p, a, b, c);
    const double wa = std::max(w[0], 0.0), wb = std::max(w[1], 0.0), wc = std::max(w[2], 0.0);
    const double sum = wa + wb + wc;
    return {static_cast<float>(wa / sum), static_cast<float>(wb / sum), static_cast<float>(wc / sum)};
}

// A surface of revolution about z through `profile` (radius, z) pairs, normals from its triangles.
void Lathe(Mesh& mesh, const std::vector<Vec2>& profile, int segments, Color color) {
    Builder builder(mesh);
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    for (Vec2 point : profile)
        for (int s = 0; s < segments; ++s) {
            const float angle = 2 * Engine::Scalar::Pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 radial{std::cos(angle), std::sin(angle), 0};
            builder.Vertex({radial.x * point.x, radial.y * point.x, point.y}, radial, color);
        }
    auto at = [&](size_t ring, int s) {
        return base + static_cast<uint32_t>(ring * segments + (s % segments));
    };
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (int s = 0; s < segments; ++s) {
            const float angle =
                2 * Engine::Scalar::Pi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
            // The profile's normal, turned about the axis: outward for a profile that runs towards -z.
            const float dr = profile[k + 1].x - profile[k].x, dz = profile[k + 1].y - profile[k].y;
            const Vec3 facing{std::cos(angle) * -dz, std::sin(angle) * -dz, dr};
            builder.Triangle(at(k, s), at(k, s + 1), at(k + 1, s + 1), facing);
            builder.Triangle(at(k, s), at(k + 1, s + 1), at(k + 1, s), facing);
        }
}

} // namespace

std::array<double, 3> Weights(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
    if (std::abs(area) < 1e-14) return {-1, -1, -1};
    const double wb = ((double(p.x) - a.x) * (double(c.y) - a.y) - (double(p.y) - a.y) * (double(c.x) - a.x)) / area;
    const double wc = ((double(b.x) - a.x) * (double(p.y) - a.y) - (double(b.y) - a.y) * (double(p.x) - a.x)) / area;
    return {1 - wb - wc, wb, wc};
}

Vec2 ToLocal(Vec2 view) {
    return {-view.x, view.y};
}

Ring ToLocal(const Ring& view) {
    return MirrorX(view);
}

Color Caramel(float distance) {
    const Color centre{1.0f, 0.74f, 0.36f, 1}, rim{0.86f, 0.52f, 0.18f, 1};
    return Color::LerpUnclamped(centre, rim, std::clamp(distance / CandyLayout::DiscRadius, 0.0f, 1.0f));
}

void Disc(Mesh& mesh, float radius, float front, float back) {
    mesh.Clear();
    Builder builder(mesh);
    // The flat front out to where the rim rounds off, cut like the pieces' fronts; then the rim's rows.
    builder.Cap(CandyLayout::Disc(radius - RimBevel, RimSegments), {}, front, 1, true);
    AppendRim(builder, radius, front);
    const Ring rim = CandyLayout::Disc(radius, RimSegments);
    builder.Walls(rim, {}, front - RimBevel, back, WallColor(radius));
    builder.Cap(rim, {}, back, -1, true);
}

void Rim(Mesh& mesh, float radius, float front) {
    mesh.Clear();
    Builder builder(mesh);
    AppendRim(builder, radius, front);
}

void AppendClipped(Mesh& mesh, const Mesh& source, const Ring& clip, Vec2 origin) {
    if (clip.size() < 3) return;
    Builder builder(mesh);
    Vec2 low = clip.front(), high = low;
    for (Vec2 p : clip) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    for (size_t t = 0; t + 2 < source.triangles.size(); t += 3) {
        // The triangle's corners, counter-clockwise seen along z.
        std::array<uint32_t, 3> corner{source.triangles[t], source.triangles[t + 1], source.triangles[t + 2]};
        auto at = [&](int k) { return Vec2{source.vertices[corner[k]].x, source.vertices[corner[k]].y}; };
        const double area = SignedArea({at(0), at(1), at(2)});
        if (std::abs(area) < 1e-12) continue;
        if (area < 0) std::swap(corner[1], corner[2]);
        const Ring window{at(0), at(1), at(2)};
        if (std::max({window[0].x, window[1].x, window[2].x}) < low.x ||
            std::min({window[0].x, window[1].x, window[2].x}) > high.x ||
            std::max({window[0].y, window[1].y, window[2].y}) < low.y ||
            std::min({window[0].y, window[1].y, window[2].y}) > high.y)
            continue;
        const Ring part = CutToTriangle(clip, window);
        const double kept = part.size() < 3 ? 0 : SignedArea(part);
        if (kept < 1e-12) continue;
        // Wholly inside, the triangle is kept as it is; cut, its parts may meet along the triangle's edges,
        // so Clipper parts them before they are triangulated.
        const std::vector<Ring> rings =
            kept > std::abs(area) * (1 - 1e-6) ? std::vector<Ring>{window} : PolygonOps::Simplify(part);
        for (const Ring& ring : rings) {
            if (SignedArea(ring) <= 0) continue;
            const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
            for (Vec2 p : ring) {
                const Vec3 w = WeightsInside(p, window[0], window[1], window[2]);
                auto blend = [&](const auto& values) {
                    return values[corner[0]] * w.x + values[corner[1]] * w.y + values[corner[2]] * w.z;
                };
                const Vec3 position = blend(source.vertices);
                builder.Vertex({p.x - origin.x, p.y - origin.y, position.z}, blend(source.normals),
                               blend(source.colors));
            }
            const std::vector<uint32_t> triangles = Triangulator::Triangulate(ring);
            for (size_t k = 0; k + 2 < triangles.size(); k += 3)
                builder.Triangle(base + triangles[k], base + triangles[k + 1], base + triangles[k + 2], {0, 0, 1});
        }
    }
}

void Band(Mesh& mesh, const std::vector<Vec2>& line, float width, float z, Color middle, Color edge) {
    mesh.Clear();
    Builder builder(mesh);
    const size_t n = line.size();
    const float half = width * 0.5f;
    std::vector<uint32_t> centre(n), left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 before = line[(i + n - 1) % n], at = line[i], after = line[(i + 1) % n];
        const Vec2 inDir = (at - before).Normalized(), outDir = (after - at).Normalized();
        Vec2 side = Vec2{-(inDir.y + outDir.y), inDir.x + outDir.x};
        const float length = side.Length();
        side = length > 1e-4f ? side * (1.0f / length) : Vec2{-outDir.y, outDir.x};
        // A mitre keeps the band's width through a bend, up to twice the width at sharp corners.
        const float cosine = Vec2::Dot(side, Vec2{-outDir.y, outDir.x});
        const float mitre = half / std::max(cosine, 0.5f);
        // Lit as a groove pressed into the caramel: each edge leans towards the middle of the band.
        centre[i] = builder.Vertex({at.x, at.y, z}, {0, 0, 1}, middle);
        left[i] = builder.Vertex({at.x + side.x * mitre, at.y + side.y * mitre, z}, {-side.x, -side.y, 1.2f}, edge);
        right[i] = builder.Vertex({at.x - side.x * mitre, at.y - side.y * mitre, z}, {side.x, side.y, 1.2f}, edge);
    }
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        builder.Triangle(centre[i], left[i], left[j], {0, 0, 1});
        builder.Triangle(centre[i], left[j], centre[j], {0, 0, 1});
        builder.Triangle(centre[i], centre[j], right[j], {0, 0, 1});
        builder.Triangle(centre[i], right[j], right[i], {0, 0, 1});
    }
}

void Slab(Mesh& mesh, const Ring& ring, Vec2 origin, float front, float back, float rimRadius) {
    mesh.Clear();
    Builder builder(mesh);
    const Color cutColor = Scale(Caramel(CandyLayout::DiscRadius * 0.6f), 0.8f);
    float reach = 0;
    for (Vec2 p : ring)
        reach = std::max(reach, p.Length());
    const float flatTo = rimRadius - RimBevel;
    if (reach <= flatTo) {
        builder.Cap(ring, origin, front, 1, true);
        builder.Cap(ring, origin, back, -1, true);
        builder.Walls(ring, origin, front, back, cutColor);
        return;
    }
    for (const Ring& flat : PolygonOps::Intersection({ring}, {CandyLayout::Disc(flatTo, RimSegments)}))
        builder.Cap(flat, origin, front, 1, true);
    Mesh rim;
    Rim(rim, rimRadius, front);
    AppendClipped(mesh, rim, ring, origin);
    const size_t topEnd = mesh.vertices.size();
    for (const Ring& outline : PolygonOps::Intersection({ring}, {CandyLayout::Disc(rimRadius, RimSegments)})) {
        builder.Cap(outline, origin, back, -1, true);
        builder.WallsUnder(outline, origin, topEnd, back, [&](Vec2 a, Vec2 b) {
            const float onRim = rimRadius * std::cos(Engine::Scalar::Pi / RimSegments) - 1e-3f;
            return a.Length() > onRim && b.Length() > onRim ? WallColor(rimRadius) : cutColor;
        });
    }
}

void Face(Mesh& mesh, const Ring& ring, float z) {
    mesh.Clear();
    Builder(mesh).Cap(ring, {}, z, 1, false);
}

void Shadow(Mesh& mesh) {
    mesh.Clear();
    Builder builder(mesh);
    constexpr int Segments = 40;
    const Color shade{0.1f, 0.05f, 0.02f, 1};
    const std::vector<std::pair<float, float>> rings{{0, 0.7f}, {0.96f, 0.7f}, {1.06f, 0.45f}, {1.24f, 0}};
    std::vector<uint32_t> rows;
    for (auto [radius, alpha] : rings)
        for (int s = 0; s < Segments; ++s) {
            const float angle = 2 * Engine::Scalar::Pi * static_cast<float>(s) / Segments;
            rows.push_back(builder.Vertex({std::cos(angle) * radius, std::sin(angle) * radius, 0}, {0, 0, 1},
                                          {shade.r, shade.g, shade.b, alpha}));
        }
    auto at = [&](size_t k, int s) { return rows[k * Segments + static_cast<size_t>(s % Segments)]; };
    for (size_t k = 0; k + 1 < rings.size(); ++k)
        for (int s = 0; s < Segments; ++s) {
            builder.Triangle(at(k, s), at(k + 1, s), at(k + 1, s + 1), {0, 0, 1});
            builder.Triangle(at(k, s), at(k + 1, s + 1), at(k, s + 1), {0, 0, 1});
        }
}

void Needle(Mesh& mesh) {
    mesh.Clear();
    const Color steel{0.66f, 0.69f, 0.74f, 1}, bead{0.82f, 0.1f, 0.16f, 1};
    // The point, the shaft and a rounded end, from the tip outwards along -z.
    Lathe(mesh, {{0.0f, 0.0f}, {0.014f, -0.08f}, {0.04f, -0.3f}, {0.04f, -2.0f}, {0.0f, -2.02f}}, 14, steel);
    std::vector<Vec2> sphere;
    constexpr int Rings = 10;
    const float radius = 0.11f, centre = -2.1f;
    for (int k = 0; k <= Rings; ++k) {
        const float angle = Engine::Scalar::Pi * static_cast<float>(k) / Rings;
        sphere.push_back({radius * std::sin(angle), centre + radius * std::cos(angle)});
    }
    Lathe(mesh, sphere, 16, bead);
    mesh.RecalculateNormals();
}

} // namespace Velmora::LevelGen::CandyMeshes
