#include "Platform/Math/NearestPointGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {
namespace {

constexpr float Infinity = std::numeric_limits<float>::infinity();
constexpr uint32_t NoPoint = std::numeric_limits<uint32_t>::max();


bool IsFinite(Vec3 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

} // namespace

NearestPointGrid::NearestPointGrid(std::vector<Vec3> points, const std::vector<Vec3>& typicalQueries)
    : _points(std::move(points)) {
    // A point with an endless or undefined coordinate is no finite distance from anything, so it is never
    // the nearest: it is left out of the cells, which then span a finite box.
    Vec3 low{Infinity, Infinity, Infinity}, high{-Infinity, -Infinity, -Infinity};
    for (const Vec3& p : _points) {
        if (!IsFinite(p)) continue;
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], p[axis]);
            high[axis] = std::max(high[axis], p[axis]);
        }
    }
    if (!(low.x <= high.x)) return;
    double extents[3];
    for (int axis = 0; axis < 3; ++axis)
        extents[axis] = static_cast<double>(high[axis]) - static_cast<double>(low[axis]);
    std::sort(extents, extents + 3, std::greater<>());
    const double n = static_cast<double>(_points.size());
    const double spread = extents[1] > 0 ? std::sqrt(extents[0] * extents[1] / n) : extents[0] / n;
    // About one point per cell over the two widest extents. A query scans the block of cells around the
    // ball reaching its nearest point, so queries much farther from their points than that want wider
    // cells: the first grid answers a few of them to tell.
    Bucket(low, high, spread);
    const float usual = MedianNearestDistance(typicalQueries);
    if (usual > 2 * _cellSize) Bucket(low, high, usual);
}

float NearestPointGrid::MedianNearestDistance(const std::vector<Vec3>& queries) const {
    constexpr size_t Samples = 16;
    float distances[Samples];
    size_t count = 0;
    const size_t step = std::max<size_t>(1, queries.size() / Samples);
    for (size_t q = 0; q < queries.size() && count < Samples; q += step) {
        if (!std::isfinite(queries[q].SqrLength())) continue;
        const uint32_t nearest = NearestByRings(queries[q], Infinity, NoPoint);
        if (nearest == NoPoint) continue;
        const float distance = (_points[nearest] - queries[q]).SqrLength();
        if (std::isfinite(distance)) distances[count++] = distance;
    }
    if (count == 0) return 0;
    std::nth_element(distances, distances + count / 2, distances + count);
    return std::sqrt(distances[count / 2]);
}

void NearestPointGrid::Bucket(Vec3 low, Vec3 high, double cellSize) {
    _origin = low;
    // Counted in doubles: the box of finite floats can be wider than the largest float.
    if (!(cellSize > 0) || !std::isfinite(cellSize)) cellSize = 1;
    // Squared distances across smaller cells would underflow the floats they are compared in.
    cellSize = std::max(cellSize, 1e-18);
    // Never more than a few cells per point, however the points are laid out.
    const double cellBudget = 4.0 * static_cast<double>(_points.size()) + 64;
    for (;;) {
        double total = 1;
        for (int axis = 0; axis < 3; ++axis)
            total *= std::floor((static_cast<double>(high[axis]) - low[axis]) / cellSize) + 1;
        if (total <= cellBudget) break;
        cellSize *= 1.5;
    }
    _cellSize = static_cast<float>(cellSize);
    for (int axis = 0; axis < 3; ++axis)
        _cells[axis] = static_cast<int64_t>(std::floor((static_cast<double>(high[axis]) - low[axis]) / cellSize)) + 1;

    std::vector<uint32_t> cellOfPoint(_points.size(), NoPoint);
    _cellStart.assign(static_cast<size_t>(_cells[0] * _cells[1] * _cells[2]) + 1, 0);
    for (size_t i = 0; i < _points.size(); ++i) {
        if (!IsFinite(_points[i])) continue;
        const CellCoord c = CellOf(_points[i]);
        cellOfPoint[i] = static_cast<uint32_t>(CellIndex(c.x, c.y, c.z));
        ++_cellStart[cellOfPoint[i] + 1];
    }
    for (size_t c = 1; c < _cellStart.size(); ++c)
        _cellStart[c] += _cellStart[c - 1];
    // Each cell's next free slot; afterwards _cellStart[c] is where cell c ends, so shifted back one.
    const size_t bucketed = _cellStart.back();
    _order.resize(bucketed);
    _x.resize(bucketed);
    _y.resize(bucketed);
    _z.resize(bucketed);
    for (size_t i = 0; i < _points.size(); ++i) {
        if (cellOfPoint[i] == NoPoint) continue;
        const uint32_t slot = _cellStart[cellOfPoint[i]]++;
        _order[slot] = static_cast<uint32_t>(i);
        _x[slot] = _points[i].x;
        _y[slot] = _points[i].y;
        _z[slot] = _points[i].z;
    }
    std::copy_backward(_cellStart.begin(), _cellStart.end() - 1, _cellStart.end());
    _cellStart[0] = 0;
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

uint32_t NearestPointGrid::CountWithin(uint32_t from, uint32_t to, Vec3 query, float best) const {
    // A loop without early exit or a running best, so the compiler does it several points at a time. The
    // bound is a hair loose, in case the compiler fuses the arithmetic here and not in Scan.
    const float bound = best + best * 1e-5f + 4 * std::numeric_limits<float>::denorm_min();
    const float* x = _x.data();
    const float* y = _y.data();
    const float* z = _z.data();
    uint32_t within = 0;
    for (uint32_t slot = from; slot < to; ++slot) {
        const float dx = x[slot] - query.x, dy = y[slot] - query.y, dz = z[slot] - query.z;
        within += dx * dx + dy * dy + dz * dz <= bound;
    }
    return within;
}

void NearestPointGrid::Scan(uint32_t from, uint32_t to, Vec3 query, float& best, uint32_t& bestIndex) const {
    for (uint32_t slot = from; slot < to; ++slot) {
        const float distance = (Vec3{_x[slot], _y[slot], _z[slot]} - query).SqrLength();
        // An endless distance is no answer, not a tie.
        if (distance < best || (distance == best && best < Infinity && _order[slot] < bestIndex)) {
            best = distance;
            bestIndex = _order[slot];
        }
    }
}

void NearestPointGrid::ScanWithin(Vec3 query, float& best, uint32_t& bestIndex) const {
    // The block of cells around the ball of the guess's distance, with a hair for rounding and a thousandth
    // of a cell more on each side for the rounding of cell coordinates. Clamped to the grid, a query beyond
    // it scans the nearest layer of cells, which costs a little and misses nothing.
    const float reach = std::sqrt(best * 1.001f + _cellSize * _cellSize * 1e-6f) + _cellSize * 1e-3f;
    int64_t from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) {
        if (_cells[axis] == 1) continue;
        const float last = static_cast<float>(_cells[axis] - 1);
        // Clamped first, the cell coordinate is never negative, so truncating it floors it.
        auto cell = [&](float at) {
            return static_cast<int64_t>(std::clamp((at - _origin[axis]) / _cellSize, 0.0f, last));
        };
        from[axis] = cell(query[axis] - reach);
        to[axis] = cell(query[axis] + reach);
    }
    // Usually the guess is the only point that near, and a count over the block says so.
    auto forEachRow = [&](auto&& visit) {
        for (int64_t z = from[2]; z <= to[2]; ++z)
            for (int64_t y = from[1]; y <= to[1]; ++y) {
                const size_t row = static_cast<size_t>((z * _cells[1] + y) * _cells[0]);
                visit(_cellStart[row + from[0]], _cellStart[row + to[0] + 1]);
            }
    };
    uint32_t near = 0;
    forEachRow([&](uint32_t first, uint32_t last) { near += CountWithin(first, last, query, best); });
    if (near <= 1) return;
    forEachRow([&](uint32_t first, uint32_t last) { Scan(first, last, query, best, bestIndex); });
}

size_t NearestPointGrid::Nearest(Vec3 query, size_t guess) const {
    if (_order.empty()) return 0;
    float best = Infinity;
    uint32_t bestIndex = NoPoint;
    if (!IsFinite(query)) {
        // No cell to start from: every point is looked at, as by definition.
        Scan(0, static_cast<uint32_t>(_order.size()), query, best, bestIndex);
        return bestIndex == NoPoint ? 0 : bestIndex;
    }
    if (guess < _points.size()) {
        const float distance = (_points[guess] - query).SqrLength();
        if (std::isfinite(distance)) {
            best = distance;
            bestIndex = static_cast<uint32_t>(guess);
            ScanWithin(query, best, bestIndex);
            return bestIndex;
        }
    }
    const uint32_t nearest = NearestByRings(query, best, bestIndex);
    return nearest == NoPoint ? 0 : nearest;
}

uint32_t NearestPointGrid::NearestByRings(Vec3 query, float best, uint32_t bestIndex) const {
    const CellCoord q = CellOf(query);
    const int64_t at[3] = {q.x, q.y, q.z};
    const float offset[3] = {query.x - _origin.x, query.y - _origin.y, query.z - _origin.z};
    // Rings nearer than the grid's nearest cell hold nothing: a query far outside starts at that one.
    int64_t firstRing = 0;
    for (int axis = 0; axis < 3; ++axis)
        firstRing = std::max({firstRing, -at[axis], at[axis] - (_cells[axis] - 1)});
    for (int64_t r = firstRing;; ++r) {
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
                    Scan(_cellStart[cell], _cellStart[cell + 1], query, best, bestIndex);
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
