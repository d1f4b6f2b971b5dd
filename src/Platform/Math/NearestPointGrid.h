#pragma once
// Answers "which of these points is nearest?" for many queries at once: the points are bucketed in a uniform
// grid, and a query scans the rings of cells around its own only until no unseen cell can hold a closer
// point. Ties go to the lower index, as a scan of the list in order would give.
#include <cstdint>
#include <vector>

#include "Platform/Math/Vec3.h"

namespace Engine {

class NearestPointGrid {
public:
    // `typicalQueries` (may be empty) only tune the cell size: about one point per cell, unless a usual
    // query's nearest point is much farther than a cell, when cells about that wide keep the scanned block
    // small.
    NearestPointGrid(std::vector<Vec3> points, const std::vector<Vec3>& typicalQueries);

    // The index of the point nearest `query`; 0 when no point is a finite distance away (or there are none). `guess`, a point likely near (the
    // answer for the previous of a run of nearby queries), only speeds the search up: no farther point than
    // the guess need be looked at, so only the cells within its distance are.
    size_t Nearest(Vec3 query, size_t guess = NoGuess) const;
    static constexpr size_t NoGuess = static_cast<size_t>(-1);

private:
    struct CellCoord {
        int64_t x, y, z;
    };
    // Sorts the points into cells of about `cellSize` over the box from `low` to `high`.
    void Bucket(Vec3 low, Vec3 high, double cellSize);
    // The median distance from a few of the queries to their nearest points.
    float MedianNearestDistance(const std::vector<Vec3>& queries) const;
    CellCoord CellOf(Vec3 p) const;
    size_t CellIndex(int64_t x, int64_t y, int64_t z) const;
    // How many points in slots [from, to) are about as near as `best` or nearer (many checked at once).
    uint32_t CountWithin(uint32_t from, uint32_t to, Vec3 query, float best) const;
    // Scans the points in slots [from, to), keeping the nearest so far.
    void Scan(uint32_t from, uint32_t to, Vec3 query, float& best, uint32_t& bestIndex) const;
    // Scans every cell that could hold a point no farther than `best` (a squared distance), a row of cells
    // at a time: a row's cells are neighbours in the slots, so a row is one run.
    void ScanWithin(Vec3 query, float& best, uint32_t& bestIndex) const;
    // The ring-by-ring search outward from the query's cell, for when no guess bounds the distance.
    // The largest uint32_t when no point is a finite distance away.
    uint32_t NearestByRings(Vec3 query, float best, uint32_t bestIndex) const;

    Vec3 _origin;
    float _cellSize = 1;
    int64_t _cells[3] = {1, 1, 1};
    // Point indices bucketed by cell (ascending within a cell); cell c holds _order[_cellStart[c] ..
    // _cellStart[c + 1]), and _x, _y, _z hold their coordinates in the same order, so that a run of cells
    // is checked a few points per instruction.
    std::vector<uint32_t> _cellStart, _order;
    std::vector<float> _x, _y, _z;
    std::vector<Vec3> _points;
};

} // namespace Engine
