// The candy's part meshes, made when they load from the level's shape file: the part the generator would
// make, and for a bad shape file, part or path a placeholder box with an error naming what was wrong.
#include <gtest/gtest.h>

#include "Gameplay/Candy/Shapes/CandyParts.h"
#include "Gameplay/Candy/Shapes/CandyPartMesh.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using namespace Velmora::LevelGen;

namespace {

// Checks mesh assets that name a shape file and a part, by writing them into a temporary assets
// folder and loading them through Resources. The fixture prepares one good and one cut-off shape
// file, and its Load writes the asset that each check then reads back. One test compares loaded
// parts with meshes built directly from the same layout; the parameterised one feeds in bad
// references and looks at the placeholder and the captured log.
constexpr const char* Circle =
    R"({"name": "Circle", "difficulty": 1, "seed": 3, "outline": {"circle": {"center": [0, 0], "radius": 1.2}}})";

class CandyPartMeshTest : public Testing::HeadlessWorld {
protected:
    CandyPartMeshTest() {
        std::filesystem::create_directories(folder / "Resources/Meshes");
        std::filesystem::create_directories(folder / "LevelShapes");
        Testing::WriteBytes(folder / "LevelShapes/circle.json", Circle);
        // The text stops right after the "outline" key, so it is not valid JSON.
        Testing::WriteBytes(folder / "LevelShapes/damaged.json", R"({"name": "Damaged", "outline": )");
        UseAssets(folder.Path());
    }
    // The file name and the resource path both come from `name`: "UnknownPart" is written to
    // Resources/Meshes/UnknownPart.json and loaded as "Meshes/UnknownPart". The strings are
    // spliced into the JSON unescaped, so they must hold no quotes or backslashes.
    Ref<Mesh> Load(const std::string& name, const std::string& shape, const std::string& part) {
        Testing::WriteBytes(folder / "Resources/Meshes" / (name + ".json"),
                            R"({"asset": "CandyPartMesh", "fields": {"shape": ")" + shape + R"(", "part": ")" +
                                part + R"("}})");
        return Resources::Load<Mesh>("Meshes/" + name);
    }
    Testing::TempFolder folder;
};

TEST_F(CandyPartMeshTest, IsThePartTheLayoutMakes) {
    const CandyLayout layout = CandyLayout::Make(ShapeFile::Read(folder / "LevelShapes/circle.json"), "circle");
    for (const std::string& part : CandyParts::Names(layout)) {
        const Ref<Mesh> loaded = Load(part, "LevelShapes/circle.json", part);
        ASSERT_TRUE(loaded) << part;
        Mesh made;
        CandyParts::Build(layout, part, made);
        // A failed load also gives a non-null mesh, so the pointer check above does not prove the
        // part was made.
        EXPECT_FALSE(loaded->IsPlaceholder()) << part;
        EXPECT_EQ(loaded->vertices, made.vertices) << part;
        EXPECT_EQ(loaded->triangles, made.triangles) << part;
        // Only the number of colours is compared, not their values.
        EXPECT_EQ(loaded->colors.size(), made.colors.size()) << part;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// `name` serves as both asset file name and test name suffix, so it must be unique and hold only
// letters, digits and underscores.
struct BadPart {
    const char* name;
    const char* shape;
    const char* part;
    const char* problem;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class BadCandyPart : public CandyPartMeshTest, public ::testing::WithParamInterface<BadPart> {};

TEST_P(BadCandyPart, ShowsAPlaceholderBoxAndSaysWhatIsWrong) {
    const Ref<Mesh> mesh = Load(GetParam().name, GetParam().shape, GetParam().part);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsPlaceholder());
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().problem))
        << ::testing::PrintToString(log.Messages(LogLevel::Error));
}

// Piece1x catches a number parse that stops at the first letter and would accept it as Piece1.
// Neither nowhere.json nor outside.json is ever written; the last row expects the path itself to
// be named as the problem.
INSTANTIATE_TEST_SUITE_P(
    Parts, BadCandyPart,
    ::testing::Values(BadPart{"UnknownPart", "LevelShapes/circle.json", "Piece99", "no part 'Piece99'"},
                      BadPart{"NotAPiece", "LevelShapes/circle.json", "Piece1x", "no part 'Piece1x'"},
                      BadPart{"UnknownGroove", "LevelShapes/circle.json", "Groove99", "no part 'Groove99'"},
                      BadPart{"MissingShape", "LevelShapes/nowhere.json", "Outline", "nowhere.json"},
                      BadPart{"DamagedShape", "LevelShapes/damaged.json", "Outline", "damaged.json"},
                      BadPart{"Escape", "../outside.json", "Outline", "'../outside.json' is not a path inside"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
