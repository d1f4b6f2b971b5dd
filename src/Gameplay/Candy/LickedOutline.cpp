#include "Gameplay/Candy/LickedOutline.h"

#include <limits>

#include "Gameplay/Candy/ExactPointSet.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Math/NearestPointGrid.h"
#include "Platform/Log/Log.h"

using Engine::Color;
using Engine::Vec3;

namespace {

constexpr size_t Unknown = std::numeric_limits<size_t>::max();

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
    // The sampler lists the first corner of each triangle facing the camera, in triangle order, once per
    // position; the same walk in mesh space tells which vertex each listed point came from.
    std::vector<uint32_t> corners;
    ExactPointSet listedCorners;
    listedCorners.reserve(mesh.triangles.size() / 3);
    const Vec3 backward{0, 0, -1};
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const uint32_t ia = mesh.triangles[t], ib = mesh.triangles[t + 1], ic = mesh.triangles[t + 2];
        if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size()) continue;
        const Vec3 a = mesh.vertices[ia], b = mesh.vertices[ib], c = mesh.vertices[ic];
        if (!(Vec3::Dot(Vec3::Cross(c - a, b - a), backward) > 0)) continue;
        if (listedCorners.insert(a).second) corners.push_back(ia);
    }
    if (corners.size() != _sampled.size()) {
        Engine::Log::Warning(
            "{}: the outline mesh gives {} points but the sampler holds {}; the licked part is not drawn",
            Describe(), corners.size(), _sampled.size());
        return false;
    }
    // Every vertex belongs to its nearest listed point, so the whole band changes colour once all are licked.
    // Ties go to the earlier listed point.
    std::vector<Vec3> cornerPositions(corners.size());
    for (size_t k = 0; k < corners.size(); ++k)
        cornerPositions[k] = mesh.vertices[corners[k]];
    const Engine::NearestPointGrid grid(cornerPositions, mesh.vertices);
    std::vector<uint32_t> owner(mesh.vertices.size());
    _firstVertex.assign(corners.size() + 1, 0);
    for (uint32_t v = 0; v < mesh.vertices.size(); ++v) {
        // Neighbouring vertices mostly share their point.
        owner[v] = static_cast<uint32_t>(grid.Nearest(mesh.vertices[v], v > 0 ? owner[v - 1] : grid.NoGuess));
        ++_firstVertex[owner[v] + 1];
    }
    for (size_t k = 1; k < _firstVertex.size(); ++k)
        _firstVertex[k] += _firstVertex[k - 1];
    // Each point's vertices in ascending order.
    std::vector<uint32_t> fill(_firstVertex.begin(), _firstVertex.end() - 1);
    _vertices.resize(mesh.vertices.size());
    for (uint32_t v = 0; v < mesh.vertices.size(); ++v)
        _vertices[fill[owner[v]]++] = v;
    if (mesh.colors.size() != mesh.vertices.size()) mesh.colors.assign(mesh.vertices.size(), Color::White());
    _original = mesh.colors;
    return true;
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
