#include "Gameplay/Candy/LickedOutline.h"

#include <cmath>
#include <limits>

#include "Gameplay/Candy/ExactPointSet.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Math/NearestPointGrid.h"
#include "Platform/Log/Log.h"

using Engine::Color;
using Engine::Vec3;

namespace {

constexpr size_t Unknown = std::numeric_limits<size_t>::max();
constexpr uint32_t NoPoint = std::numeric_limits<uint32_t>::max();

// Two different points are at squared distance 0 only where coordinates are so small that their difference
// squares to nothing. Without such coordinates (and with every point finite), a vertex sitting exactly on a
// listed point has it as its one nearest point, and no search can say otherwise.
bool SittingOnAPointMeansNearestIt(const std::vector<Vec3>& points) {
    // Distinct floats of at least this size differ by at least 2^-63, whose square is still a normal float.
    constexpr float Small = 0x1p-40f;
    for (const Vec3& p : points)
        for (int axis = 0; axis < 3; ++axis) {
            const float size = std::abs(p[axis]);
            if (!std::isfinite(size) || (size != 0 && size < Small)) return false;
        }
    return true;
}

} // namespace

void LickedOutline::OnEnable() {
    // Shown again: paint from scratch on the next frame.
    _lastCount = Unknown;
}

void LickedOutline::OnFrame() {
    if (_unusable || !sampler) return;
    const size_t count = sampler->points.size();
    if (!_captured) {
        // The candy controller samples the outline on its first frame; wait for the points.
        if (count == 0) return;
        if (!Capture()) {
            _unusable = true;
            return;
        }
        _captured = true;
    }
    if (count == _lastCount) return;
    _lastCount = count;
    Repaint();
}

void LickedOutline::OnDisable() {
    Restore();
}

bool LickedOutline::Capture() {
    if (!sampler->meshFilter || !sampler->meshFilter->mesh) return false;
    _mesh = sampler->meshFilter->mesh;
    Engine::Mesh& mesh = *_mesh;
    _sampled = sampler->points;
    const std::vector<uint32_t> corners = ListCorners(mesh);
    if (corners.size() != _sampled.size()) {
        Engine::Log::Warning(
            "{}: the outline mesh gives {} points but the sampler holds {}; the licked part is not drawn",
            Describe(), corners.size(), _sampled.size());
        return false;
    }
    GroupVertices(mesh, corners);
    if (mesh.colors.size() != mesh.vertices.size()) mesh.colors.assign(mesh.vertices.size(), Color::White());
    _original = mesh.colors;
    return true;
}

std::vector<uint32_t> LickedOutline::ListCorners(const Engine::Mesh& mesh) {
    // The sampler lists the first corner of each triangle facing the camera, in triangle order, once per
    // position; the same walk in mesh space tells which vertex each listed point came from. A vertex already
    // listed needs no second look in the hash, which spares most of them in a fan.
    std::vector<uint32_t> corners;
    corners.reserve(mesh.triangles.size() / 3);
    _listedAs.assign(mesh.vertices.size(), NoPoint);
    _nearby.assign(mesh.vertices.size(), NoPoint);
    PooledExactPointSet listedCorners(mesh.triangles.size() / 3);
    const Vec3 backward{0, 0, -1};
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size()) continue;
        const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        if (!(Vec3::Dot(Vec3::Cross(c - a, b - a), backward) > 0)) continue;
        uint32_t k = _listedAs[ia];
        if (k == NoPoint && listedCorners.Insert(a)) {
            k = static_cast<uint32_t>(corners.size());
            corners.push_back(ia);
            _listedAs[ia] = k;
        }
        // The triangle's other corners are likely near its listed one.
        if (k == NoPoint) continue;
        if (_nearby[ib] == NoPoint) _nearby[ib] = k;
        if (_nearby[ic] == NoPoint) _nearby[ic] = k;
    }
    return corners;
}

void LickedOutline::GroupVertices(const Engine::Mesh& mesh, const std::vector<uint32_t>& corners) {
    // Every vertex belongs to its nearest listed point, so the whole band changes colour once all are licked.
    // Ties go to the earlier listed point.
    std::vector<Vec3> cornerPositions(corners.size());
    for (size_t k = 0; k < corners.size(); ++k)
        cornerPositions[k] = mesh.vertices[corners[k]];
    const bool sittingIsNearest = SittingOnAPointMeansNearestIt(cornerPositions);
    const Engine::NearestPointGrid grid(std::move(cornerPositions), mesh.vertices);
    // The owners go into _vertices for now; their counts into _firstVertex, one place up.
    _vertices.resize(mesh.vertices.size());
    _firstVertex.assign(corners.size() + 1, 0);
    for (uint32_t v = 0; v < mesh.vertices.size(); ++v) {
        const Vec3 at = mesh.vertices[v];
        uint32_t owner = _listedAs[v];
        if (owner == NoPoint || !sittingIsNearest) {
            // The nearer of the point of a triangle it is in and the previous vertex's: neighbouring
            // vertices mostly share their point.
            uint32_t guess = owner != NoPoint ? owner : _nearby[v];
            const uint32_t previous = v > 0 ? _vertices[v - 1] : NoPoint;
            auto distance = [&](uint32_t k) { return (mesh.vertices[corners[k]] - at).SqrLength(); };
            if (guess == NoPoint || (previous != NoPoint && distance(previous) < distance(guess)))
                guess = previous;
            owner = static_cast<uint32_t>(grid.Nearest(at, guess == NoPoint ? grid.NoGuess : guess));
        }
        _vertices[v] = owner;
        ++_firstVertex[owner + 1];
    }
    for (size_t k = 1; k < _firstVertex.size(); ++k)
        _firstVertex[k] += _firstVertex[k - 1];
    // Each point's vertices in ascending order; _nearby, no longer needed, holds where each point's next goes.
    _nearby.assign(_firstVertex.begin(), _firstVertex.end() - 1);
    for (uint32_t v = 0; v < mesh.vertices.size(); ++v)
        _listedAs[_nearby[_vertices[v]]++] = v;
    _vertices.swap(_listedAs);
    _listedAs = {};
    _nearby = {};
}

void LickedOutline::Repaint() {
    Engine::Mesh& mesh = *_mesh;
    const std::vector<Vec3>& remaining = sampler->points;
    // The controller only removes points, so the remaining ones are the sampled ones in order, with gaps.
    size_t next = 0;
    _lickedCount = 0;
    for (size_t k = 0; k < _sampled.size(); ++k) {
        const bool licked = !(next < remaining.size() && ExactlyEqualPoints{}(remaining[next], _sampled[k]));
        if (!licked) ++next;
        _lickedCount += licked;
        for (uint32_t i = _firstVertex[k]; i < _firstVertex[k + 1]; ++i)
            mesh.colors[_vertices[i]] = licked ? lickedColor : _original[_vertices[i]];
    }
    mesh.MarkChanged();
}

void LickedOutline::Restore() {
    if (!_captured || !_mesh) return;
    if (_mesh->colors.size() == _original.size()) _mesh->colors = _original;
    _mesh->MarkChanged();
}

VELMORA_REGISTER(LickedOutline) {
    type.Base<Engine::ScriptComponent>()
        .Field("sampler", &LickedOutline::sampler)
        .Field("lickedColor", &LickedOutline::lickedColor);
}
