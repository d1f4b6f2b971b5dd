#pragma once
// The plane layout of one candy, in view coordinates (x right, y up as the player sees it): the stamped
// shape, the outline points along it at an even spacing, and the outer ring cut into irregular pieces
// that, with the shape, tile the disc.
#include <vector>

#include "ShapeFile.h"

namespace Velmora::LevelGen {

struct CandyLayout {
    static constexpr float DiscRadius = 2.5f;
    // The narrowest ring of pieces left around the shape.
    static constexpr float MinimumRing = 0.45f;
    static constexpr int MinimumPoints = 100, MaximumPoints = 300;
    static constexpr float TargetSpacing = 0.075f;
    static constexpr int MinimumPieces = 6, MaximumPieces = 12;

    Ring shape;
    // Along the outline in path order, closed (the last joins the first), evenly spaced.
    std::vector<Engine::Vec2> outline;
    float spacing = 0;
    std::vector<Ring> pieces;

    // Throws ShapeError (naming `label`) when the shape does not fit the candy or cannot be cut.
    static CandyLayout Make(const ShapeFile& shape, const std::string& label);
    // The disc as a ring of `segments` corners.
    static Ring Disc(float radius, int segments);
    // Pieces the difficulty asks for when the shape file names none.
    static int DefaultPieces(int difficulty);
};

} // namespace Velmora::LevelGen
