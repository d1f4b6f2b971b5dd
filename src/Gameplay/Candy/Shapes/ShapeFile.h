#pragma once
// A level's shape description, read from a small JSON file of assets/LevelShapes:
//   {"name": "Star", "difficulty": 3, "pieces": 9, "seed": 4, "scale": 1,
//    "outline": {"circle": {"center": [0, 0], "radius": 1.2}}}
// The outline is one of
//   {"circle": {"center": [x, y], "radius": r}}
//   {"polygon": [[x, y], ...], "round": r}          straight edges, corners optionally rounded by r
//   {"path": [[x, y], {"arc": {"center": [x, y], "to": [x, y], "clockwise": true}},
//             {"curve": [[c1x, c1y], [c2x, c2y], [x, y]]}, ...], "round": r}
// A path starts at its first point; a plain point draws a line to it, an arc turns about its centre to
// `to` (the same point again is a full turn), a curve is a cubic Bezier. Coordinates are world units on
// the candy as the player sees it (x right, y up, the candy's centre at 0, its rim at 2.5).
#include <filesystem>
#include <stdexcept>
#include <string>

#include "PolygonOps.h"

namespace Velmora::LevelGen {

struct ShapeFile {
    std::string name;
    int difficulty = 1; // 1 (easy) to 5 (hard)
    int pieces = 0;     // outer pieces asked for, 0 for the difficulty's default
    uint32_t seed = 1;
    Ring outline; // counter-clockwise, flattened, in view coordinates

    // Throws ShapeError naming `label` and what is wrong.
    static ShapeFile Parse(const std::string& text, const std::string& label);
    static ShapeFile Read(const std::filesystem::path& file);
};

class ShapeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Velmora::LevelGen
