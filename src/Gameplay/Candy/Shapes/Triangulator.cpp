/*
 * Cuts a counter-clockwise ring into triangles by ear clipping, adding no points. The corners
 * still uncut form a circular list of indices in `next` and `prev`; each round unlinks one, until
 * three are left for the last triangle. The result holds index triples into the ring,
 * counter-clockwise like the ring itself.
 */
#include "Triangulator.h"

#include <limits>

namespace Velmora::LevelGen::Triangulator {

using Engine::Vec2;

namespace {

// Twice the signed area of abc, positive for a left turn: (0, 0), (1, 0), (0, 1) gives 1. Computed
// in double, as the signs decide what is cut.
double Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

// Inside or on the border of the counter-clockwise triangle abc.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

std::vector<uint32_t> Triangulate(const Ring& ring) {
    std::vector<uint32_t> triangles;
    const size_t n = ring.size();
    if (n < 3) return triangles;
    std::vector<uint32_t> next(n), prev(n);
    for (size_t i = 0; i < n; ++i) {
        next[i] = static_cast<uint32_t>((i + 1) % n);
        prev[i] = static_cast<uint32_t>((i + n - 1) % n);
    }
    // An ear is a convex corner whose triangle with its two neighbours holds no other uncut point.
    // The walk from beyond c round to a visits just the points still linked.
    auto isEar = [&](uint32_t i) {
        const uint32_t a = prev[i], c = next[i];
        if (Cross(ring[a], ring[i], ring[c]) <= 0) return false;
        for (uint32_t j = next[c]; j != a; j = next[j]) {
            // A point shared with a corner (a pinch) does not block the ear.
            const Vec2 p = ring[j];
            if ((p.x == ring[a].x && p.y == ring[a].y) || (p.x == ring[i].x && p.y == ring[i].y) ||
                (p.x == ring[c].x && p.y == ring[c].y))
                continue;
            if (InTriangle(p, ring[a], ring[i], ring[c])) return false;
        }
        return true;
    };
    uint32_t current = 0;
    size_t remaining = n;
    while (remaining > 3) {
        uint32_t ear = std::numeric_limits<uint32_t>::max();
        uint32_t candidate = current;
        for (size_t tried = 0; tried < remaining; ++tried, candidate = next[candidate])
            if (isEar(candidate)) {
                ear = candidate;
                break;
            }
        if (ear == std::numeric_limits<uint32_t>::max()) {
            // Rounding left no clean ear: clip the flattest corner so the walk always ends.
            double best = -std::numeric_limits<double>::infinity();
            candidate = current;
            for (size_t tried = 0; tried < remaining; ++tried, candidate = next[candidate]) {
                const double turn = Cross(ring[prev[candidate]], ring[candidate], ring[next[candidate]]);
                if (turn > best) best = turn, ear = candidate;
            }
        }
        const uint32_t a = prev[ear], c = next[ear];
        // A flat or inward corner adds no triangle but is unlinked all the same, so there may be
        // fewer than n - 2 triangles.
        if (Cross(ring[a], ring[ear], ring[c]) > 0) triangles.insert(triangles.end(), {a, ear, c});
        next[a] = c;
        prev[c] = a;
        // The search resumes past the cut. A convex square gives (3, 0, 1), then (1, 2, 3) from
        // the final step.
        current = c;
        --remaining;
    }
    const uint32_t a = current, b = next[current], c = next[b];
    if (Cross(ring[a], ring[b], ring[c]) > 0) triangles.insert(triangles.end(), {a, b, c});
    return triangles;
}

} // namespace Velmora::LevelGen::Triangulator
