// Saving fields edited in the running game: each goes back into the file its object came from (a template,
// also through an instance of it, or the scene), the rest of the file byte for byte; generated files' fields go
// where their redirect puts them; what cannot be saved says why and stays to be saved later.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/Authoring/EditSaver.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Edits fields of live objects, reports them to an EditSaver and compares the files on disk with
// what they should hold after saving. A test loads a template or a scene, sets the value on the
// object, calls Edited with the field's name and then Save; an edit that could not be written
// stays pending. The defaults here matter, since the test content leaves out fields that keep
// them. Most comparisons are of the whole text, so a reformatted file would fail them.
struct Tuned : ScriptComponent {
    float speed = 1;
    bool loops = false;
    std::string label;
};

} // namespace

// These strings are the field names used in the JSON, in the calls to Edited and in the problems
// reported.
VELMORA_REGISTER(Tuned) {
    type.Base<ScriptComponent>()
        .Field("speed", &Tuned::speed)
        .Field("loops", &Tuned::loops)
        .Field("label", &Tuned::label);
}

namespace {

// Laid out by hand, with a second object of the same name and a second component of the same type, so that
// only the right one may change.
constexpr const char* Machine = R"({"template": {
  "name": "Machine",
  "children": [
    {"name": "Wheel", "components": [{"type": "Tuned", "fields": {"speed": 2}}]},
    {"name": "Wheel", "components": [{"type": "Tuned", "fields": {"speed": 3}},
                                     {"type": "Tuned", "fields": {"speed": 4, "label": "spare"}}]}
  ]
}}
)";

// The lamp gives neither a transform nor a speed, so saving a position has to create the key that
// holds it.
constexpr const char* Stage = R"({"scene": "Stage", "objects": [
  {"name": "Lamp", "components": [{"type": "Tuned", "fields": {"label": "dim"}}]}
]}
)";

class EditSaverTest : public Testing::HeadlessWorld {
protected:
    EditSaverTest() {
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Resources");
        std::filesystem::create_directories(assets / "Scenes");
        // Lists the stage as the first scene, which is what LoadNow(0) loads.
        Write("Build.json", R"({"scenes": ["Scenes/Stage"]})");
        Write("Resources/Machine.json", Machine);
        Write("Scenes/Stage.json", Stage);
        UseAssets(assets);
    }
    ~EditSaverTest() override {
        // Done by hand because the base class would end the world only after the folder had been
        // removed.
        world.reset();
        std::filesystem::remove_all(assets);
    }
    void Write(const std::string& relative, const std::string& text) { std::ofstream(assets / relative) << text; }
    // A missing file reads as an empty string, which then fails the comparison with the expected
    // text.
    std::string Read(const std::string& relative) const {
        std::ostringstream text;
        text << std::ifstream(assets / relative).rdbuf();
        return text.str();
    }
    // The second component on the second wheel of an instance of the template.
    Ref<Tuned> SpareWheel() {
        Ref<SceneObject> machine = Instantiate(*Resources::Load<SceneObject>("Machine"));
        // Child 1, component 1: the entry with speed 4 and the label "spare". Its siblings differ
        // only by position, so an edit that went by name or type alone would land in the wrong
        // entry.
        return machine->transform().GetChild(1).sceneObject().GetComponents<Tuned>()[1];
    }
    // Changes the first match only, in a copy of the text. The searched text must occur: otherwise
    // find gives npos and replace throws.
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        return text.replace(text.find(from), from.size(), to);
    }

    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("velmora-save-" + std::to_string(::getpid()));
    EditSaver saver;
};

TEST_F(EditSaverTest, AnInstancesEditGoesIntoItsTemplateAndNothingElseChanges) {
    Ref<Tuned> wheel = SpareWheel();
    wheel->speed = 4.5f;
    saver.Edited(*wheel, "speed");
    EXPECT_TRUE(saver.Save().empty());
    // The comma belongs to the search text and must survive, as must the label after it and the
    // line breaks laid out by hand.
    EXPECT_EQ(Read("Resources/Machine.json"), Replaced(Machine, "\"speed\": 4,", "\"speed\": 4.5,"));
    EXPECT_EQ(saver.Pending(), 0u);
}

TEST_F(EditSaverTest, AFieldTheFileLeftAtItsDefaultIsAddedBesideTheOthers) {
    Ref<Tuned> wheel = SpareWheel();
    wheel->loops = true;
    saver.Edited(*wheel, "loops");
    EXPECT_TRUE(saver.Save().empty());
    // The new field goes after the last one in the same braces, with the spacing of its
    // neighbours.
    EXPECT_EQ(Read("Resources/Machine.json"), Replaced(Machine, "\"spare\"}", "\"spare\", \"loops\": true}"));
}

TEST_F(EditSaverTest, ASceneObjectsEditGoesIntoTheSceneFile) {
    ASSERT_TRUE(world->Scenes().LoadNow(0));
    Ref<Tuned> lamp = world->FindObject("Lamp")->GetComponent<Tuned>();
    lamp->label = "bright";
    saver.Edited(*lamp, "label");
    EXPECT_TRUE(saver.Save().empty());
    EXPECT_EQ(Read("Scenes/Stage.json"), Replaced(Stage, "dim", "bright"));
}

TEST_F(EditSaverTest, ATransformsEditGoesUnderItsObjectsTransformKey) {
    // The lamp's file gives no transform yet: it gets one beside the object's other keys.
    ASSERT_TRUE(world->Scenes().LoadNow(0));
    Transform& lamp = world->FindObject("Lamp")->transform();
    lamp.SetLocalPosition({1, 2.5f, 0});
    lamp.SetLocalEulerAngles({0, 90, 0});
    // Fields of a transform are reported under their JSON names, "position" and "rotation", and
    // one Save writes both edits.
    saver.Edited(lamp, "position");
    saver.Edited(lamp, "rotation");
    ASSERT_TRUE(saver.Save().empty());
    const nlohmann::json saved = nlohmann::json::parse(Read("Scenes/Stage.json"))["objects"][0];
    ASSERT_TRUE(saved.contains("transform")) << saved;
    // Compared as parsed JSON, where 1 and 1.0 are equal, so the way a number is written does not
    // matter here.
    EXPECT_EQ(saved["transform"]["position"], nlohmann::json::parse("[1, 2.5, 0]"));
    ASSERT_EQ(saved["transform"]["rotation"].size(), 3u);
    EXPECT_NEAR(saved["transform"]["rotation"][1].get<float>(), 90, 1e-3);
    // Adding a transform must leave the object's other keys as they were.
    EXPECT_EQ(saved["components"], nlohmann::json::parse(Stage)["objects"][0]["components"]);

    // A template's object, through an instance: its existing transform is edited in place.
    Ref<SceneObject> machine = Instantiate(*Resources::Load<SceneObject>("Machine"));
    // The text of Machine gives this wheel no transform, so the scale can be found below only if
    // saving adds the key.
    Transform& wheel = machine->transform().GetChild(0);
    wheel.SetLocalScale({2, 2, 2});
    saver.Edited(wheel, "scale");
    ASSERT_TRUE(saver.Save().empty());
    EXPECT_EQ(nlohmann::json::parse(Read("Resources/Machine.json"))["template"]["children"][0]["transform"]["scale"],
              nlohmann::json::parse("[2, 2, 2]"));
}

TEST_F(EditSaverTest, ARedirectKeepsGeneratedFilesUntouched) {
    std::string claimed;
    // The callback sees each edit's origin and its value as JSON. Returning true claims the edit,
    // and the content file is then not written.
    saver.AddRedirect([&](const ContentOrigin& origin, const nlohmann::json& value, std::string& what) {
        claimed = origin.objectPath + " " + origin.componentType + "#" + std::to_string(origin.componentIndex) +
                  " " + origin.field + "=" + value.dump();
        what = "kept beside the source";
        return origin.templatePath == "Machine";
    });
    Ref<Tuned> wheel = SpareWheel();
    wheel->speed = 6;
    saver.Edited(*wheel, "speed");
    EXPECT_TRUE(saver.Save().empty());
    // The path leaves out the template's root, and the component index counts from 0, so the
    // second component is #1. The float 6 is written as 6.0 in JSON.
    EXPECT_EQ(claimed, "Wheel Tuned#1 speed=6.0");
    EXPECT_EQ(Read("Resources/Machine.json"), Machine);
}

TEST_F(EditSaverTest, WhatCannotBeSavedSaysWhyAndStaysPending) {
    // Built from text in memory, so there is no file its field could be written back to.
    Ref<SceneObject> loose = LoadText(R"({"template": {"name": "Loose", "components": [{"type": "Tuned"}]}})");
    Ref<Tuned> tuned = loose->GetComponent<Tuned>();
    saver.Edited(*tuned, "speed");
    const std::vector<std::string> problems = saver.Save();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Loose (Tuned).speed: no loaded scene or template holds it"), std::string::npos)
        << problems[0];
    EXPECT_EQ(saver.Pending(), 1u);
}

TEST_F(EditSaverTest, AFileChangedIntoSomethingElseIsLeftAlone) {
    Ref<Tuned> wheel = SpareWheel();
    // Written after the instance was made: the edit has a valid origin, but the file now breaks
    // off inside an array and cannot be parsed.
    Write("Resources/Machine.json", R"({"template": {"name": "Machine", "children": [{"name": "Wheel"}, )");
    wheel->speed = 5;
    saver.Edited(*wheel, "speed");
    EXPECT_EQ(saver.Save().size(), 1u);
    // The broken text has to stay exactly as it was, since it may be somebody's unfinished work.
    EXPECT_EQ(Read("Resources/Machine.json"),
              R"({"template": {"name": "Machine", "children": [{"name": "Wheel"}, )");
    EXPECT_EQ(saver.Pending(), 1u);
}

} // namespace
