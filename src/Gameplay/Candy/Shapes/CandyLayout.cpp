/*
 * Builds a candy's layout from a shape outline: checks that it fits the disc, resamples it into
 * evenly spaced points, subtracts it from the disc and cuts the remaining ring along wobbly radial
 * lines. Cutting is retried with fresh dice and gradually fewer cuts until slivers are merged away
 * and the piece count is in range. The dice are seeded from the shape's seed and the attempt
 * number alone.
 */
#include "CandyLayout.h"

#include <algorithm>
#include <cmath>

#include "Dice.h"
#include "Platform/Math/Scalar.h"

namespace Velmora::LevelGen {

using Engine::Vec2;

namespace {

constexpr int DiscSegments = 128;
// Cut lines run from the centre to past the rim, wobbling sideways by up to this much.
constexpr float CutWobble = 0.13f, CutStep = 0.3f, CutReach = 3.2f;
// Pieces smaller than this are slivers that nobody could tap.
constexpr double MinimumPieceArea = 0.25;
constexpr int Attempts = 40;

// Point i lies at length * i / count, so the first is ring[0] and the end of the loop is not
// repeated: length 8 with count 4 gives 0, 2, 4 and 6. These targets only grow, so one walk over
// the edges serves them all. The ring must not be empty.
std::vector<Vec2> Resample(const Ring& ring, int count) {
    const double length = Perimeter(ring);
    std::vector<Vec2> points;
    points.reserve(static_cast<size_t>(count));
    size_t edge = 0;
    double edgeStart = 0;
    for (int i = 0; i < count; ++i) {
        const double at = length * i / count;
        double edgeLength = Vec2::Distance(ring[edge], ring[(edge + 1) % ring.size()]);
        while (edgeStart + edgeLength < at && edge + 1 < ring.size()) {
            edgeStart += edgeLength;
            ++edge;
            edgeLength = Vec2::Distance(ring[edge], ring[(edge + 1) % ring.size()]);
        }
        // An edge of no length would divide by zero, so it yields its start corner; the clamp
        // absorbs rounding at the edge's ends.
        const float t = edgeLength > 0 ? static_cast<float>((at - edgeStart) / edgeLength) : 0;
        points.push_back(Vec2::Lerp(ring[edge], ring[(edge + 1) % ring.size()], std::clamp(t, 0.0f, 1.0f)));
    }
    return points;
}

// One wobbly line from the centre outwards at `angle`.
std::vector<Vec2> CutLine(float angle, Dice& dice) {
    const Vec2 along{std::cos(angle), std::sin(angle)}, side{-along.y, along.x};
    std::vector<Vec2> line{Vec2()};
    for (float r = CutStep; r < CutReach; r += CutStep) {
        // Calm near the centre, where neighbouring lines are close together.
        const float wobble = CutWobble * std::min(1.0f, r / 1.5f);
        line.push_back(along * r + side * dice.Between(-wobble, wobble));
    }
    // The last point has no wobble, so atan2 in CutPieces gets the cut's own angle back from it.
    line.push_back(along * CutReach);
    return line;
}

std::vector<Ring> CutPieces(const std::vector<Ring>& ring, int count, Dice& dice) {
    const float turn = 2 * Engine::Scalar::Pi, share = turn / static_cast<float>(count);
    const float start = dice.Between(0, turn);
    std::vector<std::vector<Vec2>> cuts;
    // A cut shifts by at most 0.2 of a share, so neighbours stay in order and at least 0.6 of a
    // share apart: with 8 cuts, 27 to 63 degrees.
    for (int i = 0; i < count; ++i)
        cuts.push_back(CutLine(start + share * (static_cast<float>(i) + dice.Between(-0.2f, 0.2f)), dice));
    std::vector<Ring> pieces;
    for (int i = 0; i < count; ++i) {
        const std::vector<Vec2>&from = cuts[static_cast<size_t>(i)],
              &to = cuts[static_cast<size_t>((i + 1) % count)];
        Ring wedge(from.begin(), from.end());
        // Round the far end, past the rim, from one cut to the next.
        const float a0 = std::atan2(from.back().y, from.back().x);
        float a1 = std::atan2(to.back().y, to.back().x);
        // Angles from atan2 wrap at half a turn, so the next cut can come out smaller: from 170 to
        // -145 degrees, the end becomes 215 and the arc keeps running counter-clockwise.
        while (a1 <= a0)
            a1 += turn;
        // The arc's two ends are already in the cuts, so only the 7 points between are added. Even
        // with three cuts the steps stay within 21 degrees, whose chords pass about 3.15 from the
        // centre, clear of the 2.5 disc.
        for (int s = 1; s < 8; ++s) {
            const float a = a0 + (a1 - a0) * static_cast<float>(s) / 8;
            wedge.push_back(Vec2{std::cos(a), std::sin(a)} * CutReach);
        }
        // The next cut is walked back inwards without its centre point, which the wedge already
        // starts with.
        wedge.insert(wedge.end(), to.rbegin(), to.rend() - 1);
        for (Ring& piece : PolygonOps::Intersection(ring, {wedge}))
            pieces.push_back(std::move(piece));
    }
    return pieces;
}

// Joins each piece too small to tap to the largest neighbour it shares an edge with; false when one has
// no neighbour.
bool MergeSlivers(std::vector<Ring>& pieces) {
    // Each pass removes one piece, so the loop ends. An empty list also returns true and is left
    // for Acceptable to reject.
    for (;;) {
        auto smallest = std::min_element(pieces.begin(), pieces.end(), [](const Ring& a, const Ring& b) {
            return SignedArea(a) < SignedArea(b);
        });
        if (smallest == pieces.end() || SignedArea(*smallest) >= MinimumPieceArea) return true;
        std::vector<Ring> best;
        size_t partner = pieces.size();
        for (size_t i = 0; i < pieces.size(); ++i) {
            if (&pieces[i] == &*smallest) continue;
            std::vector<Ring> joined = PolygonOps::Union({pieces[i]}, {*smallest});
            if (joined.size() == 1 && (best.empty() || SignedArea(joined.front()) > SignedArea(best.front())))
                best = std::move(joined), partner = i;
        }
        if (partner == pieces.size()) return false;
        // Stored before the erase, which would shift the partner's index if the sliver stood ahead
        // of it.
        pieces[partner] = PolygonOps::Clean(best.front());
        pieces.erase(smallest);
    }
}

bool Acceptable(const std::vector<Ring>& pieces) {
    if (pieces.size() < CandyLayout::MinimumPieces || pieces.size() > CandyLayout::MaximumPieces)
        return false;
    // A hole in a piece (or a sliver) makes a piece nobody could break off cleanly.
    return std::all_of(pieces.begin(), pieces.end(),
                       [](const Ring& piece) { return SignedArea(piece) >= MinimumPieceArea; });
}

} // namespace

Ring CandyLayout::Disc(float radius, int segments) {
    Ring ring;
    for (int i = 0; i < segments; ++i) {
        const float angle = 2 * Engine::Scalar::Pi * static_cast<float>(i) / static_cast<float>(segments);
        ring.push_back(Vec2{std::cos(angle), std::sin(angle)} * radius);
    }
    return ring;
}

int CandyLayout::DefaultPieces(int difficulty) {
    // One and a half pieces per level on top of 5, halves rounded up: difficulty 1 gives 7, 2
    // gives 8, 3 gives 10, and 5 is held at 12.
    return std::clamp(5 + (difficulty * 3 + 1) / 2, MinimumPieces, MaximumPieces);
}

CandyLayout CandyLayout::Make(const ShapeFile& shape, const std::string& label) {
    CandyLayout layout;
    layout.shape = shape.outline;
    // Checking corners is enough, since a straight edge reaches no farther out than its ends. The
    // limit works out at 2.05.
    float reach = 0;
    for (Vec2 p : layout.shape)
        reach = std::max(reach, p.Length());
    if (reach > DiscRadius - MinimumRing)
        throw ShapeError(label + ": the shape reaches " + std::to_string(reach) +
                         " from the centre; keep it within " + std::to_string(DiscRadius - MinimumRing) +
                         " so a ring of pieces is left");

    const double length = Perimeter(layout.shape);
    const int count =
        std::clamp(static_cast<int>(std::lround(length / TargetSpacing)), MinimumPoints, MaximumPoints);
    // Recomputed because rounding and clamping move it off the target: length 12 gives 160 points
    // at 0.075, but length 30 is held to 300 points at 0.1.
    layout.spacing = static_cast<float>(length / count);
    if (layout.spacing >= 0.3f)
        throw ShapeError(label + ": the outline is " + std::to_string(length) +
                         " long, too long for its points to lie closer than 0.3");
    layout.outline = Resample(layout.shape, count);

    const std::vector<Ring> ring = PolygonOps::Difference({Disc(DiscRadius, DiscSegments)}, {layout.shape});
    const int wanted = shape.pieces > 0 ? shape.pieces : DefaultPieces(shape.difficulty);
    // One cut is dropped every four attempts: for 8 wanted pieces, attempts 0 to 3 make 8 cuts,
    // and from attempt 20 on it stays at 3.
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        Dice dice(shape.seed * 7919u + static_cast<uint32_t>(attempt));
        // A shape that a cut line crosses twice makes extra pieces; ask for fewer cuts then.
        const int cuts = std::max(3, wanted - attempt / 4);
        std::vector<Ring> pieces = CutPieces(ring, cuts, dice);
        if (MergeSlivers(pieces) && Acceptable(pieces)) {
            layout.pieces = std::move(pieces);
            return layout;
        }
    }
    throw ShapeError(label + ": no cut into " + std::to_string(MinimumPieces) + " to " +
                     std::to_string(MaximumPieces) + " pieces without slivers was found; try another seed");
}

} // namespace Velmora::LevelGen
