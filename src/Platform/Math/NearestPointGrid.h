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
    // `typicalQueries` (may be empty) only tune the cell size: a cell about as wide as a usual query's
    // distance to its nearest point keeps both the rings and the cells small.
    NearestPointGrid(const std::vector<Vec3>& points, const std::vector<Vec3>& typicalQueries);

    // The index of the point nearest `query`; 0 when there are no points. `guess`, a point likely near (the
    // answer for the previous of a run of nearby queries), only speeds the search up.
    size_t Nearest(Vec3 query, size_t guess = NoGuess) const;
    static constexpr size_t NoGuess = static_cast<size_t>(-1);

private:
    struct CellCoord {
        int64_t x, y, z;
    };
    CellCoord CellOf(Vec3 p) const;
    size_t CellIndex(int64_t x, int64_t y, int64_t z) const;
    // Scans one cell, keeping the nearest point so far.
    void Scan(size_t cell, Vec3 query, float& best, uint32_t& bestIndex) const;

    Vec3 _origin;
    float _cellSize = 1;
    int64_t _cells[3] = {1, 1, 1};
    // Point indices bucketed by cell (ascending within a cell); cell c holds _order[_cellStart[c] ..
    // _cellStart[c + 1]), and _sorted holds their positions in the same order for a contiguous scan.
    std::vector<uint32_t> _cellStart, _order;
    std::vector<Vec3> _sorted, _points;
};

} // namespace Engine
