#include "Platform/Math/NearestPointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();

// The brute-force answer for a few of the queries, to size the cells by.
float MedianNearestDistance(const std::vector<Vec3>& points, const std::vector<Vec3>& queries) {
    constexpr size_t Samples = 16;
    std::vector<float> distances;
    const size_t step = std::max<size_t>(1, queries.size() / Samples);
    for (size_t q = 0; q < queries.size(); q += step) {
        float best = Infinity;
        for (const Vec3& p : points)
            best = std::min(best, (p - queries[q]).SqrLength());
        distances.push_back(best);
    }
    if (distances.empty()) return 0;
    std::nth_element(distances.begin(), distances.begin() + static_cast<std::ptrdiff_t>(distances.size() / 2),
                     distances.end());
    return std::sqrt(distances[distances.size() / 2]);
}

} // namespace

NearestPointGrid::NearestPointGrid(const std::vector<Vec3>& points, const std::vector<Vec3>& typicalQueries) {
    if (points.empty()) return;
    Vec3 low = points[0], high = points[0];
    for (const Vec3& p : points)
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    _origin = low;
    float extents[3] = {high.x - low.x, high.y - low.y, high.z - low.z};
    std::sort(extents, extents + 3, std::greater<>());
    const float n = static_cast<float>(points.size());
    const float spread = extents[1] > 0 ? std::sqrt(extents[0] * extents[1] / n) : extents[0] / n;
    // Cells about as wide as a usual query's distance to its point (measured: wider or narrower cells cost
    // about the same on a stamped outline). Queries that sit on points say nothing of it; then about one
    // point per cell over the two widest extents.
    const float usual = MedianNearestDistance(points, typicalQueries);
    _cellSize = usual > 0 ? usual : spread;
    if (!(_cellSize > 0) || !std::isfinite(_cellSize)) _cellSize = 1;
    // Never more than a few cells per point, however the points are laid out.
    const double cellBudget = 4.0 * static_cast<double>(points.size()) + 64;
    for (;;) {
        double total = 1;
        for (int axis = 0; axis < 3; ++axis) {
            _cells[axis] = static_cast<int64_t>(std::floor((high[axis] - low[axis]) / _cellSize)) + 1;
            total *= static_cast<double>(_cells[axis]);
        }
        if (total <= cellBudget) break;
        _cellSize *= 1.5f;
    }

    std::vector<uint32_t> cellOfPoint(points.size());
    _cellStart.assign(static_cast<size_t>(_cells[0] * _cells[1] * _cells[2]) + 1, 0);
    for (size_t i = 0; i < points.size(); ++i) {
        const CellCoord c = CellOf(points[i]);
        cellOfPoint[i] = static_cast<uint32_t>(CellIndex(c.x, c.y, c.z));
        ++_cellStart[cellOfPoint[i] + 1];
    }
    for (size_t c = 1; c < _cellStart.size(); ++c)
        _cellStart[c] += _cellStart[c - 1];
    std::vector<uint32_t> fill(_cellStart.begin(), _cellStart.end() - 1);
    _points = points;
    _order.resize(points.size());
    _sorted.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        const uint32_t slot = fill[cellOfPoint[i]]++;
        _order[slot] = static_cast<uint32_t>(i);
        _sorted[slot] = points[i];
    }
}

NearestPointGrid::CellCoord NearestPointGrid::CellOf(Vec3 p) const {
    // Unclamped: a query outside the points' box still has its own cell of the endless lattice.
    auto along = [&](int axis) {
        const float cell = std::floor((p[axis] - _origin[axis]) / _cellSize);
        return static_cast<int64_t>(std::clamp(cell, -1e15f, 1e15f));
    };
    const CellCoord c{along(0), along(1), along(2)};
    return c;
}

size_t NearestPointGrid::CellIndex(int64_t x, int64_t y, int64_t z) const {
    // Points on the far faces of the box round into its last cells.
    x = std::clamp<int64_t>(x, 0, _cells[0] - 1);
    y = std::clamp<int64_t>(y, 0, _cells[1] - 1);
    z = std::clamp<int64_t>(z, 0, _cells[2] - 1);
    return static_cast<size_t>((z * _cells[1] + y) * _cells[0] + x);
}

void NearestPointGrid::Scan(size_t cell, Vec3 query, float& best, uint32_t& bestIndex) const {
    for (uint32_t slot = _cellStart[cell]; slot < _cellStart[cell + 1]; ++slot) {
        const float distance = (_sorted[slot] - query).SqrLength();
        if (distance < best || (distance == best && _order[slot] < bestIndex)) {
            best = distance;
            bestIndex = _order[slot];
        }
    }
}

size_t NearestPointGrid::Nearest(Vec3 query, size_t guess) const {
    if (_order.empty()) return 0;
    const CellCoord q = CellOf(query);
    const int64_t at[3] = {q.x, q.y, q.z};
    float best = Infinity;
    uint32_t bestIndex = std::numeric_limits<uint32_t>::max();
    // A good guess lets the scan skip every cell that is farther.
    if (guess < _points.size()) {
        best = (_points[guess] - query).SqrLength();
        bestIndex = static_cast<uint32_t>(guess);
    }
    const float offset[3] = {query.x - _origin.x, query.y - _origin.y, query.z - _origin.z};
    for (int64_t r = 0;; ++r) {
        int64_t from[3], to[3];
        // How far the query is from the nearest side of the scanned block beyond which cells remain.
        float reach = Infinity;
        for (int axis = 0; axis < 3; ++axis) {
            from[axis] = std::max<int64_t>(at[axis] - r, 0);
            to[axis] = std::min<int64_t>(at[axis] + r, _cells[axis] - 1);
            if (at[axis] - r > 0)
                reach = std::min(reach, offset[axis] - static_cast<float>(at[axis] - r) * _cellSize);
            if (at[axis] + r < _cells[axis] - 1)
                reach = std::min(reach, static_cast<float>(at[axis] + r + 1) * _cellSize - offset[axis]);
        }
        // Only the shell at distance r, and only cells whose box could hold a point nearer than the best so
        // far (with a hair for rounding); the per-axis parts of a cell's distance are summed row by row.
        const float slack = _cellSize * _cellSize * 1e-6f;
        auto gapAlong = [&](int axis, int64_t cell) {
            const float low = static_cast<float>(cell) * _cellSize - offset[axis];
            const float high = offset[axis] - static_cast<float>(cell + 1) * _cellSize;
            const float outside = std::max({low, high, 0.0f});
            return outside * outside;
        };
        for (int64_t z = from[2]; z <= to[2]; ++z) {
            const float gapZ = gapAlong(2, z);
            if (gapZ > best * 1.001f + slack) continue;
            for (int64_t y = from[1]; y <= to[1]; ++y) {
                const float gapYZ = gapZ + gapAlong(1, y);
                if (gapYZ > best * 1.001f + slack) continue;
                const bool onShell = std::abs(y - at[1]) == r || std::abs(z - at[2]) == r;
                // Inside the shell's y-z outline only the two ends of the row are new.
                const int64_t step = onShell ? 1 : std::max<int64_t>(2 * r, 1);
                for (int64_t x = onShell ? from[0] : at[0] - r; x <= to[0]; x += step) {
                    if (x < from[0]) continue;
                    const size_t cell = CellIndex(x, y, z);
                    if (_cellStart[cell] == _cellStart[cell + 1]) continue;
                    if (gapYZ + gapAlong(0, x) > best * 1.001f + slack) continue;
                    Scan(cell, query, best, bestIndex);
                }
            }
        }
        if (reach == Infinity) break; // the block holds every cell
        // Less a hair for the rounding of cell coordinates.
        reach -= _cellSize * 1e-3f;
        if (reach > 0 && best < reach * reach) break;
    }
    return bestIndex;
}

} // namespace Engine
