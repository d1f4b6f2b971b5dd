// Values tuned in the running game and saved from the inspector live beside the level's shape file, and every
// generation lays them over the template: regenerating all levels keeps each saved edit.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Gameplay/Candy/NeedleLead.h"
#include "Gameplay/Candy/PieceTumble.h"
#include "LevelTuning.h"
#include "LevelWriter.h"
#include "Platform/Authoring/EditSaver.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"
#include "TuningSaver.h"

namespace fs = std::filesystem;
using namespace Engine;
using namespace Velmora::LevelGen;
using Json = nlohmann::json;

namespace {

// Only copied from; what the tests generate and save goes under the fixture's own root.
const fs::path SourceAssets = fs::path(VELMORA_SOURCE_DIR) / "assets";

// Parsing throws on a missing or malformed file. This Json type compares objects without regard to
// member order, unlike ReadText, which compares layout too.
Json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

// A file that cannot be opened yields an empty string instead of an error.
std::string ReadText(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file).rdbuf();
    return text.str();
}

class LevelTuningTest : public Testing::HeadlessWorld {
protected:
    LevelTuningTest() {
        // The path depends only on the process id, so tests run in one process share it and each
        // must start from nothing.
        fs::remove_all(root);
        fs::create_directories(root / "LevelShapes");
        fs::copy(SourceAssets / "LevelShapes/01-circle.json", root / "LevelShapes/01-circle.json");
        fs::copy(SourceAssets / "LevelShapes/02-triangle.json", root / "LevelShapes/02-triangle.json");
        fs::copy(SourceAssets / "Resources", root / "Resources", fs::copy_options::recursive);
        // Drops the copied levels, so that the ones read below can only come from WriteAll.
        fs::remove_all(root / "Resources/Levels");
        LevelWriter(root).WriteAll(root / "LevelShapes");
        // Taken while no tuning file exists, as the baseline for the first test. The second shape
        // becomes Level1, the first Level0.
        untuned = ReadJson(root / "Resources/Levels/Level1.json");
        UseAssets(root);
        saver.AddRedirect(&TuningSaver::Save);
    }
    ~LevelTuningTest() override {
        // Members and the base outlive this body, so the world is let go by hand before its asset
        // folder is deleted.
        world.reset();
        fs::remove_all(root);
    }

    fs::path root = fs::temp_directory_path() / ("velmora-tuning-" + std::to_string(::getpid()));
    Json untuned;
    EditSaver saver;
};

TEST_F(LevelTuningTest, SavedEditsSurviveMakingTheLevelsAgain) {
    const Ref<SceneObject> level = Resources::Load<SceneObject>("Levels/Level1");
    const Ref<NeedleLead> lead = level->GetComponent<NeedleLead>();
    const Ref<PieceTumble> tumble =
        level->transform().Find("Pieces")->Find("Piece2")->sceneObject().GetComponent<PieceTumble>();
    // 0.75 and the whole numbers below are exact in binary, so they print in the file without
    // stray digits.
    lead->maxLead = 0.75f;
    tumble->spin = {1, 2, 3};
    saver.Edited(*lead, "maxLead");
    saver.Edited(*tumble, "spin");
    ASSERT_TRUE(saver.Save().empty());

    // Compared byte for byte: "(root)" keys the level's own object, other objects go by their path
    // below it, and only the edited fields appear.
    EXPECT_EQ(ReadText(root / "LevelShapes/02-triangle.tuning.json"), R"json({
 "(root)": {
  "NeedleLead": {
   "maxLead": 0.75
  }
 },
 "Pieces/Piece2": {
  "PieceTumble": {
   "spin": [
    1.0,
    2.0,
    3.0
   ]
  }
 }
}
)json");
    LevelWriter(root).WriteAll(root / "LevelShapes"); // what `make levels` runs
    Json expected = untuned;
    Json& components = expected["template"]["components"];
    for (Json& component : components)
        if (component["type"] == "NeedleLead") component["fields"]["maxLead"] = 0.75;
    // Child 1 is "Pieces": the template lists candy, pieces, needle, effects in that order.
    for (Json& piece : expected["template"]["children"][1]["children"])
        if (piece["name"] == "Piece2")
            for (Json& component : piece["components"])
                if (component["type"] == "PieceTumble") component["fields"]["spin"] = {1.0, 2.0, 3.0};
    // Comparing the whole document also requires the second run to repeat the first, down to the
    // dice-drawn spins of the other pieces.
    EXPECT_EQ(ReadJson(root / "Resources/Levels/Level1.json"), expected) << "the tuned values, nothing else";
    EXPECT_EQ(ReadJson(root / "Resources/Levels/Level0.json")["template"]["name"], "Level0");
    EXPECT_FALSE(fs::exists(root / "LevelShapes/01-circle.tuning.json"));
}

TEST_F(LevelTuningTest, AnEntryTheLevelLacksStopsTheGenerationAndSaysWhere) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // WriteAll reads it.
    std::ofstream(root / "LevelShapes/02-triangle.tuning.json") << R"({"Pieces/Piece99": {"PieceTumble": {}}})";
    try {
        LevelWriter(root).WriteAll(root / "LevelShapes");
        FAIL() << "generated";
    } catch (const ShapeError& error) {
        EXPECT_NE(std::string(error.what()).find("02-triangle.tuning.json: \"Pieces/Piece99\": the level has no "
                                                 "such object"),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(LevelTuningTest, AValueTheLevelCannotTakeLeavesTheTuningAsItWas) {
    const Ref<SceneObject> level = Resources::Load<SceneObject>("Levels/Level1");
    // Written after the level has loaded. "Candy" exists but has no such component, so the save
    // fails on this older entry, not on the maxLead edit.
    std::ofstream(root / "LevelShapes/02-triangle.tuning.json") << R"({"Candy": {"Nothing": {"x": 1}}})";
    const Ref<NeedleLead> lead = level->GetComponent<NeedleLead>();
    saver.Edited(*lead, "maxLead");
    EXPECT_EQ(saver.Save().size(), 1u);
    EXPECT_EQ(ReadText(root / "LevelShapes/02-triangle.tuning.json"), R"({"Candy": {"Nothing": {"x": 1}}})");
}

} // namespace
