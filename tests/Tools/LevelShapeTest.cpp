// The shape files and the plane layout made from them.
#include <cmath>

#include <gtest/gtest.h>

#include "Gameplay/Candy/Shapes/CandyLayout.h"
#include "Platform/Math/Scalar.h"
#include "Gameplay/Candy/Shapes/ShapeFile.h"
#include "Support/CaseName.h"

using namespace Velmora::LevelGen;
using Engine::Vec2;

namespace {

// One input that must be refused. The text goes through parsing and layout, and problem is only a
// fragment of the expected message, so the rest of the wording can change freely.
struct BadShape {
    const char* text;
    const char* problem;
};

class RefusedShape : public testing::TestWithParam<BadShape> {};

// Parsing and layout both run inside the try, so a refusal by either stage counts. Only ShapeError
// is caught: any other exception escapes and fails the case, as does a shape that gets through.
TEST_P(RefusedShape, NamesTheFileAndWhatIsWrong) {
    try {
        const CandyLayout layout =
            CandyLayout::Make(ShapeFile::Parse(GetParam().text, "bad.json"), "bad.json");
        FAIL() << "accepted, with " << layout.outline.size() << " points";
    } catch (const ShapeError& error) {
        EXPECT_NE(std::string(error.what()).find("bad.json: "), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().problem), std::string::npos) << error.what();
    }
}

// The geometry is chosen so that one rule is broken at a time. In the crossing polygon, the edge
// from (0, 0) to (1.5, 1.5) meets the closing part of the ring at (0.375, 0.375). The arc starts
// at distance 1 from its centre and ends at distance 2, so no single circle holds both ends.
INSTANTIATE_TEST_SUITE_P(
    ShapeFiles, RefusedShape,
    testing::Values(
        BadShape{"[1, 2]", "not a JSON object"}, BadShape{"{\"name\": \"A\"", "not a JSON object"},
        BadShape{R"({"outline": {"circle": {"radius": 1}}})", "'name' is missing"},
        BadShape{R"({"name": "A", "colour": 1, "outline": {"circle": {"radius": 1}}})",
                 "unknown key 'colour'"},
        BadShape{R"({"name": "A", "pieces": 40, "outline": {"circle": {"radius": 1}}})",
                 "'pieces' is not a whole"},
        BadShape{R"({"name": "A", "outline": {"circle": {"radius": -1}}})", "radius above 0"},
        BadShape{R"({"name": "A", "outline": {"polygon": [[0, 0], [1.5, 1.5], [1.5, 0], [0, 0.5]]}})",
                 "crosses itself"},
        BadShape{R"({"name": "A", "outline": {"polygon": [[0, 0], [1, 1], [2, 2]]}})", "encloses no area"},
        BadShape{R"({"name": "A", "outline": {"polygon": [[0, 0], [1, "x"], [1, 0]]}})", "polygon point 1"},
        BadShape{R"({"name": "A", "outline": {"path": [[1, 0], {"arc": {"center": [0, 0], "to": [0, 2]}}]}})",
                 "not on the circle"},
        BadShape{R"({"name": "A", "outline": {"path": [[1, 0], {"spline": []}]}})", "path entry 1"},
        BadShape{R"({"name": "A", "outline": {"circle": {"radius": 2.3}}})", "keep it within"}),
    [](const auto& info) {
        // The index keeps the names unique: the first two cases expect the same problem text and
        // would otherwise collide.
        return Engine::Testing::CaseName(info.param.problem) + "_" + std::to_string(info.index);
    });

TEST(CandyLayout, ACircleBecomesEvenlySpacedPointsAndPiecesThatTileTheDisc) {
    const ShapeFile shape = ShapeFile::Parse(
        R"({"name": "Round", "seed": 5, "outline": {"circle": {"radius": 1.2}}})", "round.json");
    const CandyLayout layout = CandyLayout::Make(shape, "round.json");
    const size_t n = layout.outline.size();
    // The circumference is 2 * pi * 1.2, about 7.54, so these bounds allow a spacing of roughly
    // 0.025 to 0.075.
    EXPECT_GE(n, 100u);
    EXPECT_LE(n, 300u);
    for (size_t i = 0; i < n; ++i) {
        // The modulo wraps the last point to the first, so the closing step is measured too.
        const float step = Vec2::Distance(layout.outline[i], layout.outline[(i + 1) % n]);
        EXPECT_NEAR(step, layout.spacing, 0.002f) << "between points " << i << " and " << i + 1;
        EXPECT_NEAR(layout.outline[i].Length(), 1.2f, 0.01f);
    }
    EXPECT_GE(layout.pieces.size(), 6u);
    EXPECT_LE(layout.pieces.size(), 12u);
    // The areas are signed, so a piece wound against the others would subtract and spoil the sum.
    // The shape and its surrounding pieces together must equal the full disc, within 0.001.
    double area = SignedArea(layout.shape);
    for (const Ring& piece : layout.pieces)
        area += SignedArea(piece);
    EXPECT_NEAR(area, SignedArea(CandyLayout::Disc(CandyLayout::DiscRadius, 128)), 1e-3);
}

TEST(CandyLayout, TheSameShapeFileGivesTheSameLayoutAndAnotherSeedAnotherCut) {
    const char* text =
        R"({"name": "Tri", "seed": %d, "outline": {"polygon": [[0, 1.5], [-1.3, -0.75], [1.3, -0.75]]}})";
    char first[200], second[200];
    std::snprintf(first, sizeof first, text, 1);
    std::snprintf(second, sizeof second, text, 2);
    // Layouts a and b share their text and differ only in the file name passed along, which must
    // not influence the cut. They are compared by piece count and points per piece, not by
    // coordinates.
    const CandyLayout a = CandyLayout::Make(ShapeFile::Parse(first, "a"), "a");
    const CandyLayout b = CandyLayout::Make(ShapeFile::Parse(first, "b"), "b");
    const CandyLayout c = CandyLayout::Make(ShapeFile::Parse(second, "c"), "c");
    ASSERT_EQ(a.pieces.size(), b.pieces.size());
    for (size_t i = 0; i < a.pieces.size(); ++i)
        EXPECT_EQ(a.pieces[i].size(), b.pieces[i].size());
    EXPECT_NE(Centroid(a.pieces.front()).x, Centroid(c.pieces.front()).x);
}

TEST(ShapeFile, ArcsAndCurvesCloseAndRoundedCornersStayInside) {
    // A half disc: an arc over the top and the straight side back.
    const ShapeFile half = ShapeFile::Parse(
        R"({"name": "Half", "outline": {"path": [[1, 0], {"arc": {"center": [0, 0], "to": [-1, 0]}}, [1, 0]]}})",
        "half.json");
    EXPECT_NEAR(SignedArea(half.outline), Engine::Scalar::Pi / 2, 0.01);
    // Rounding by 0.1 and then doubling gives corners of radius 0.2, hence the 0.04 and an area
    // near 3.966. Rounding after scaling would give about 3.991, which the 0.01 tolerance rejects.
    const ShapeFile square = ShapeFile::Parse(
        R"({"name": "Sq", "scale": 2, "outline": {"polygon": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]],
            "round": 0.1}})",
        "square.json");
    // A 2 x 2 square loses (4 - pi) r^2 at its rounded corners; the scale applies after the rounding.
    EXPECT_NEAR(SignedArea(square.outline), 4 - (4 - Engine::Scalar::Pi) * 0.04, 0.01);
}

} // namespace
