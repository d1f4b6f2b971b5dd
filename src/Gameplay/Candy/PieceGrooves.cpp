#include "Gameplay/Candy/PieceGrooves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "Gameplay/Candy/Shapes/CandyMeshes.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Scene/Transform.h"

using Engine::Color;
using Engine::Mesh;
using Engine::Vec2;
using Engine::Vec3;

namespace {

// The groove's triangles sorted into square cells of the plane, so that finding the one under a point looks
// at a few of them.
class TriangleCells {
public:
    explicit TriangleCells(const Mesh& mesh) : _mesh(mesh) {
        if (mesh.vertices.empty()) return;
        _low = _high = Flat(mesh.vertices.front());
        for (const Vec3& v : mesh.vertices)
            _low = {std::min(_low.x, v.x), std::min(_low.y, v.y)}, _high = {std::max(_high.x, v.x), std::max(_high.y, v.y)};
        _columns = Column(_high.x) + 1, _rows = Row(_high.y) + 1;
        // Counted first, then filled: one array for every cell's list.
        _cellStart.assign(static_cast<size_t>(_columns) * static_cast<size_t>(_rows) + 1, 0);
        ForEachCellOfEachTriangle([&](size_t cell, uint32_t) { ++_cellStart[cell + 1]; });
        for (size_t c = 1; c < _cellStart.size(); ++c)
            _cellStart[c] += _cellStart[c - 1];
        _listed.resize(_cellStart.back());
        std::vector<uint32_t> next(_cellStart.begin(), _cellStart.end() - 1);
        ForEachCellOfEachTriangle([&](size_t cell, uint32_t t) { _listed[next[cell]++] = t; });
    }

    // The triangle (its first index) that `p` lies in, or nearest lies in among those of its cell, with the
    // weights of its corners at p; false when no triangle is near.
    // `triangle` comes in as a guess (the previous point's: a share's corners come in runs cut from one
    // triangle of the groove).
    bool Find(Vec2 p, size_t& triangle, std::array<float, 3>& weights) const {
        if (_listed.empty() || p.x < _low.x - Cell || p.y < _low.y - Cell || p.x > _high.x + Cell ||
            p.y > _high.y + Cell)
            return false;
        double best = -std::numeric_limits<double>::infinity();
        if (triangle + 2 < _mesh.triangles.size()) {
            const uint32_t guess[] = {static_cast<uint32_t>(triangle)};
            Search(guess, p, best, triangle, weights);
            if (best >= OnAnEdge) return true;
        }
        const int row = Row(p.y), column = Column(p.x);
        // A triangle holding p is listed in p's own cell; only a corner rounded just past the edge of its
        // triangle needs the cells around.
        if (row >= 0 && row < _rows && column >= 0 && column < _columns)
            Search(CellAt(row, column), p, best, triangle, weights);
        if (best >= OnAnEdge) return true;
        for (int r = std::max(row - 1, 0); r <= std::min(row + 1, _rows - 1); ++r)
            for (int c = std::max(column - 1, 0); c <= std::min(column + 1, _columns - 1); ++c)
                Search(CellAt(r, c), p, best, triangle, weights);
        // Further out than a hair: the point is not on the groove.
        return best > -0.05;
    }

private:
    static constexpr float Cell = 0.1f;
    // Most corners of a share lie on an edge of the groove's triangle they were cut from, give or take the
    // rounding of their coordinates: that holds them.
    static constexpr double OnAnEdge = -1e-6;
    static Vec2 Flat(Vec3 v) { return {v.x, v.y}; }
    // Keeps the triangle of `cell` that p lies deepest in (its smallest corner weight the largest), stopping
    // at one that holds it: neighbours sharing an edge interpolate alike along it.
    void Search(std::span<const uint32_t> cell, Vec2 p, double& best, size_t& triangle,
                std::array<float, 3>& weights) const {
        for (uint32_t t : cell) {
            const std::array<double, 3> w = Weights(p, t);
            const double worst = std::min({w[0], w[1], w[2]});
            if (worst <= best) continue;
            best = worst;
            triangle = t;
            // Just outside by the corners' rounding: the nearest place inside.
            const double sum = std::max(w[0], 0.0) + std::max(w[1], 0.0) + std::max(w[2], 0.0);
            for (size_t k = 0; k < 3; ++k)
                weights[k] = static_cast<float>(std::max(w[k], 0.0) / sum);
            if (worst >= OnAnEdge) return;
        }
    }
    void ForEachCellOfEachTriangle(auto&& visit) const {
        const Mesh& mesh = _mesh;
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const Vec2 a = Flat(mesh.vertices[mesh.triangles[t]]), b = Flat(mesh.vertices[mesh.triangles[t + 1]]),
                       c = Flat(mesh.vertices[mesh.triangles[t + 2]]);
            for (int row = Row(std::min({a.y, b.y, c.y})); row <= Row(std::max({a.y, b.y, c.y})); ++row)
                for (int column = Column(std::min({a.x, b.x, c.x})); column <= Column(std::max({a.x, b.x, c.x}));
                     ++column)
                    visit(static_cast<size_t>(row * _columns + column), static_cast<uint32_t>(t));
        }
    }
    std::span<const uint32_t> CellAt(int row, int column) const {
        const size_t cell = static_cast<size_t>(row * _columns + column);
        return {_listed.data() + _cellStart[cell], _cellStart[cell + 1] - _cellStart[cell]};
    }
    int Column(float x) const { return static_cast<int>(std::floor((x - _low.x) / Cell)); }
    int Row(float y) const { return static_cast<int>(std::floor((y - _low.y) / Cell)); }
    std::array<double, 3> Weights(Vec2 p, size_t t) const {
        return Velmora::LevelGen::CandyMeshes::Weights(p, Flat(_mesh.vertices[_mesh.triangles[t]]),
                                                       Flat(_mesh.vertices[_mesh.triangles[t + 1]]),
                                                       Flat(_mesh.vertices[_mesh.triangles[t + 2]]));
    }

    const Mesh& _mesh;
    Vec2 _low, _high;
    int _columns = 0, _rows = 0;
    // Cell c lists the triangles _listed[_cellStart[c] .. _cellStart[c + 1]).
    std::vector<uint32_t> _cellStart, _listed;
};

} // namespace

void PieceGrooves::OnEnable() {
    // Shown again: paint from scratch on the next frame.
    _paintedVersion = 0;
}

void PieceGrooves::OnFrame() {
    if (_unusable) return;
    // Once the disc has gone its groove is put back as it was made; the shares keep what they last showed.
    if (!outline || !outline->IsActiveAndEnabled()) return;
    const Mesh* groove = outline->sampler && outline->sampler->meshFilter ? outline->sampler->meshFilter->mesh.TryGet()
                                                                          : nullptr;
    if (!groove) return;
    if (!_captured) {
        if (!Capture(*groove)) {
            _unusable = true;
            return;
        }
        _captured = true;
    }
    if (groove->Version() == _paintedVersion) return;
    Paint(*groove);
}

void PieceGrooves::OnDisable() {
    Restore();
}

bool PieceGrooves::Capture(const Mesh& groove) {
    if (groove.colors.size() != groove.vertices.size()) {
        Engine::Log::Warning("{}: the groove's mesh has no colours; the pieces' shares keep their own", Describe());
        return false;
    }
    const TriangleCells cells(groove);
    const Engine::Matrix4x4 toHere = transform().WorldToLocalMatrix();
    for (const Engine::Ref<Engine::MeshHolder>& holder : grooves) {
        if (!holder || !holder->mesh) {
            Engine::Log::Warning("{}: a share of the groove has no mesh; the pieces' shares keep their own",
                                 Describe());
            return false;
        }
        Share share;
        share.mesh = holder->mesh;
        const Mesh& mesh = *share.mesh;
        const Engine::Matrix4x4 placed = toHere * holder->sceneObject().transform().LocalToWorldMatrix();
        share.sources.resize(mesh.vertices.size());
        size_t triangle = 0;
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const Vec3 at = placed.MultiplyPoint3x4(mesh.vertices[v]);
            if (!cells.Find({at.x, at.y}, triangle, share.sources[v].weights)) {
                Engine::Log::Warning("{}: '{}' does not lie on the groove; the pieces' shares keep their own",
                                     Describe(), holder->sceneObject().Name());
                return false;
            }
            for (int k = 0; k < 3; ++k)
                share.sources[v].corners[static_cast<size_t>(k)] = groove.triangles[triangle + static_cast<size_t>(k)];
        }
        share.original = mesh.colors;
        _shares.push_back(std::move(share));
    }
    return true;
}

void PieceGrooves::Paint(const Mesh& groove) {
    for (Share& share : _shares) {
        Mesh& mesh = *share.mesh;
        if (mesh.colors.size() != share.sources.size()) mesh.colors.resize(share.sources.size());
        for (size_t v = 0; v < share.sources.size(); ++v) {
            const Source& source = share.sources[v];
            Color color{0, 0, 0, 0};
            for (size_t k = 0; k < 3; ++k)
                color += groove.colors[source.corners[k]] * source.weights[k];
            mesh.colors[v] = color;
        }
        mesh.MarkChanged();
    }
    _paintedVersion = groove.Version();
}

void PieceGrooves::Restore() {
    for (Share& share : _shares)
        if (share.mesh && share.mesh->colors.size() == share.original.size()) {
            share.mesh->colors = share.original;
            share.mesh->MarkChanged();
        }
}

VELMORA_REGISTER(PieceGrooves) {
    type.Base<Engine::ScriptComponent>()
        .Field("outline", &PieceGrooves::outline)
        .Field("grooves", &PieceGrooves::grooves);
}
