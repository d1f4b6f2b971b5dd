#include "LatticeCap.h"

#include <algorithm>
#include <cmath>

#include "Triangulator.h"

namespace Velmora::LevelGen::LatticeCap {

using Engine::Vec2;

namespace {

// The cells of a ring's bounding box, each whole inside, whole outside or cut by the outline.
class Cells {
public:
    explicit Cells(const Ring& ring) {
        float minX = ring.front().x, maxX = minX, minY = ring.front().y, maxY = minY;
        for (Vec2 p : ring) {
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        _firstX = Index(minX) - 1, _firstY = Index(minY) - 1;
        _columns = Index(maxX) + 2 - _firstX, _rows = Index(maxY) + 2 - _firstY;
        _cut.assign(static_cast<size_t>(_columns * _rows), false);
        for (size_t i = 0, n = ring.size(); i < n; ++i)
            MarkCut(ring[i], ring[(i + 1) % n]);
    }
    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    bool Cut(int column, int row) const { return _cut[static_cast<size_t>(row * _columns + column)]; }
    // The lattice point at a cell's lower left corner.
    Vec2 Corner(int column, int row) const {
        return {static_cast<float>(_firstX + column) * Spacing, static_cast<float>(_firstY + row) * Spacing};
    }
    Ring Square(int column, int row) const {
        const Vec2 a = Corner(column, row), c = Corner(column + 1, row + 1);
        return {a, {c.x, a.y}, c, {a.x, c.y}};
    }

private:
    static int Index(float coordinate) { return static_cast<int>(std::floor(coordinate / Spacing)); }

    // Every cell that an edge touches, found along it in steps shorter than a cell, so a long edge marks only
    // the cells it crosses. A cell that the edge only grazes is clipped needlessly, never wrongly.
    void MarkCut(Vec2 a, Vec2 b) {
        const int steps = 1 + static_cast<int>(Vec2::Distance(a, b) / (Spacing * 0.5f));
        for (int s = 0; s < steps; ++s) {
            const Vec2 from = Vec2::Lerp(a, b, static_cast<float>(s) / steps),
                       to = Vec2::Lerp(a, b, static_cast<float>(s + 1) / steps);
            constexpr float Slack = 1e-4f;
            for (int y = Index(std::min(from.y, to.y) - Slack); y <= Index(std::max(from.y, to.y) + Slack); ++y)
                for (int x = Index(std::min(from.x, to.x) - Slack); x <= Index(std::max(from.x, to.x) + Slack); ++x)
                    _cut[static_cast<size_t>((y - _firstY) * _columns + (x - _firstX))] = true;
        }
    }

    int _firstX = 0, _firstY = 0, _columns = 0, _rows = 0;
    std::vector<bool> _cut;
};

// Even-odd test; used only for cells the outline does not touch, whose centres are never on it.
bool Inside(const Ring& ring, Vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vec2 a = ring[i], b = ring[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

} // namespace

Cap Make(const Ring& ring) {
    Cap cap;
    if (ring.size() < 3) return cap;
    const Cells cells(ring);
    // Whole cells share their corners.
    constexpr uint32_t None = ~0u;
    std::vector<uint32_t> corners(static_cast<size_t>((cells.Columns() + 1) * (cells.Rows() + 1)), None);
    auto corner = [&](int column, int row) {
        uint32_t& index = corners[static_cast<size_t>(row * (cells.Columns() + 1) + column)];
        if (index == None) {
            index = static_cast<uint32_t>(cap.points.size());
            cap.points.push_back(cells.Corner(column, row));
        }
        return index;
    };
    // The cut cells in four sets, each without two cells that touch even at a corner, so that clipping the
    // outline to a whole set at once (one Clipper run instead of one per cell) leaves every part in one cell.
    std::vector<Ring> cut[2][2];
    for (int row = 0; row < cells.Rows(); ++row)
        for (int column = 0; column < cells.Columns(); ++column) {
            if (cells.Cut(column, row)) {
                cut[row % 2][column % 2].push_back(cells.Square(column, row));
                continue;
            }
            const Vec2 centre = cells.Corner(column, row) + Vec2{Spacing * 0.5f, Spacing * 0.5f};
            if (!Inside(ring, centre)) continue;
            const uint32_t a = corner(column, row), b = corner(column + 1, row), c = corner(column + 1, row + 1),
                           d = corner(column, row + 1);
            // Diagonals alternate from cell to cell, so the light blended across the triangles has no
            // preferred slant (a highlight would otherwise stretch along one diagonal).
            if ((row + column) % 2 == 0)
                cap.triangles.insert(cap.triangles.end(), {a, b, c, a, c, d});
            else
                cap.triangles.insert(cap.triangles.end(), {a, b, d, b, c, d});
        }
    for (const auto& pair : cut)
        for (const std::vector<Ring>& squares : pair) {
            if (squares.empty()) continue;
            for (const Ring& part : PolygonOps::Intersection({ring}, squares)) {
                if (SignedArea(part) <= 0) continue; // no hole fits inside one cell of a candy's outline
                const uint32_t base = static_cast<uint32_t>(cap.points.size());
                cap.points.insert(cap.points.end(), part.begin(), part.end());
                for (uint32_t index : Triangulator::Triangulate(part))
                    cap.triangles.push_back(base + index);
            }
        }
    return cap;
}

} // namespace Velmora::LevelGen::LatticeCap
