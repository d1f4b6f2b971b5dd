/*
 * Checks how JSON content becomes live objects, what happens to content that is refused, and how
 * scenes replace each other from frame to frame. The types at the top are registered for
 * reflection, so the loader can fill their fields by name and response lists can call their
 * methods by name. Most tests share a fixture that points the asset system at one data folder;
 * some parse JSON written in the test, the others load templates, assets and scenes from that
 * folder. The scene tests put loads into the world's scene manager and then run frames, because a
 * queued load makes no progress until frames run.
 */
#include <algorithm>
#include <cctype>
#include <map>
#include <string>

#include "Platform/Content/DataAsset.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Runtime/EngineService.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/CaseName.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// JSON gives the member by name, and the registration below repeats each name with its number. A
// new member has to be added in both places before content can use it, and the expected choices in
// AnEnumerationFieldOffersItsMemberNames grow with it.
enum class Mood { Calm = 0, Cross = 1 };
VELMORA_ENUM(Mood, {{"Calm", 0}, {"Cross", 1}});

// A plain record nested in a component, written in JSON as an object with its own keys. The
// defaults 0 and 1 differ from the -1 and 5 used in the reading test, so a field that was skipped
// shows up.
struct Range {
    VELMORA_RECORD;
    float low = 0;
    float high = 1;
};

// An asset that is referred to by path instead of by id. The default of 0 differs from the 3
// expected from Events/Signal, so a file that was found but not read into the fields fails the
// test.
class Signal : public DataAsset {
public:
    int strength = 0;
};

// Holds one field of each kind the tests need: plain values, an enumeration, a nested record, a
// list, references to a component, an object and an asset, and a response list. The expected error
// texts quote these field names and the type name, so a rename has to be carried into the tables
// below.
class Probe : public ScriptComponent {
public:
    std::string label;
    int count = 0;
    float speed = 0;
    bool keep = false;
    Mood mood = Mood::Calm;
    Range range;
    std::vector<int> numbers;
    Ref<Probe> partner;
    Ref<SceneObject> self;
    Ref<Signal> signal;
    // Filled from a JSON list whose entries give a target id, a method name and, where the method
    // takes one, an argument.
    ResponseList<> onPoke;

    // Count and Add are the two shapes of response target, without and with an argument. Both
    // change the same counter by different amounts, so its final value tells whether both calls
    // arrived.
    void Count() { ++count; }
    void Add(int amount) { count += amount; }
    // `keep` is looked at here and nowhere else, so the loader must have filled the fields before
    // this call; setting it afterwards keeps nothing.
    void OnCreate() override {
        if (keep) KeepAcrossLoads(sceneObject());
    }
};

} // namespace

// The strings are the keys used in JSON, separate from the C++ member names. Renaming a member
// leaves content readable as long as its string stays the same.
VELMORA_REGISTER(Range) {
    type.Field("low", &Range::low).Field("high", &Range::high);
}
VELMORA_REGISTER(Signal) {
    type.Base<DataAsset>().Field("strength", &Signal::strength);
}
// The methods listed here are the ones a response list may name; 'Explode' in the table of bad
// content is refused because it has no entry. Base ties the type to ScriptComponent.
VELMORA_REGISTER(Probe) {
    type.Base<ScriptComponent>()
        .Field("label", &Probe::label)
        .Field("count", &Probe::count)
        .Field("speed", &Probe::speed)
        .Field("keep", &Probe::keep)
        .Field("mood", &Probe::mood)
        .Field("range", &Probe::range)
        .Field("numbers", &Probe::numbers)
        .Field("partner", &Probe::partner)
        .Field("self", &Probe::self)
        .Field("signal", &Probe::signal)
        .Field("onPoke", &Probe::onPoke)
        .Method<&Probe::Count>("Count")
        .Method<&Probe::Add>("Add");
}

namespace {

const std::string fixture = std::string(VELMORA_TEST_DATA) + "/ContentFixture";

class Content : public Testing::HeadlessWorld {
protected:
    // GoogleTest builds a new fixture object for every test, so each one starts with the asset
    // folder set before its body runs.
    Content() { UseAssets(fixture); }
};

TEST_F(Content, FieldsOfEveryKindAreRead) {
    // The values are picked to exercise conversions: a negative integer, a whole number going into
    // a float field, an enumeration given by name and a nested object. Every expected value
    // differs from the default in Probe or Range.
    auto root =
        LoadText(R"({"template": {"name": "P", "tag": "Player", "components": [{"type": "Probe", "fields": {
        "label": "x", "count": -4, "speed": 2, "mood": "Cross", "range": {"low": -1, "high": 5},
        "numbers": [1, 2, 3]}}]}})");
    Ref<Probe> probe = root->GetComponent<Probe>();
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(probe->label, "x");
    EXPECT_EQ(probe->count, -4);
    EXPECT_EQ(probe->speed, 2.0f);
    EXPECT_EQ(probe->mood, Mood::Cross);
    EXPECT_EQ(probe->range.low, -1.0f);
    EXPECT_EQ(probe->range.high, 5.0f);
    EXPECT_EQ(probe->numbers, (std::vector<int>{1, 2, 3}));
}

// One refused document. `what` becomes part of the test name, and `error` is the beginning of the
// first message expected for `json`.
struct BadContent {
    const char* what;
    std::string json;
    const char* error;
};

class BadContentCases : public Content, public ::testing::WithParamInterface<BadContent> {};

TEST_P(BadContentCases, AreRefusedWithAnErrorNamingFileObjectAndProblem) {
    // The loader hands its problems back in the result and does not throw. "bad.json" is just the
    // label that the messages start with; no such file is read.
    LoadedContent content = ContentLoader::LoadText(GetParam().json, "bad.json");
    ASSERT_FALSE(content.Ok()) << GetParam().what;
    // Nothing is handed out from a document with a problem, not even the good parts: in the world
    // scale case the object "Fine" comes before the bad one and is still dropped.
    EXPECT_TRUE(content.roots.empty());
    // Has to stop the test here, because front() on an empty list is undefined.
    ASSERT_FALSE(content.errors.empty());
    // Expected texts may stop before a part that names a machine path.
    EXPECT_EQ(content.errors.front().substr(0, std::string(GetParam().error).size()), GetParam().error)
        << content.errors.front();
}

// The expected texts show how a problem is located: "A/C" is the path of names from the root,
// "(Probe)" the component, "numbers[1]" the list element counted from 0. The number cases differ
// in where they fail. 1e999 does not fit a double, so the parser refuses it; 1e39 parses but
// exceeds a float's limit of about 3.4e38. In the world cases each value fits by itself and the
// product does not: a position of 3e38 under a scale of 10 gives 3e39, and 1e20 times 1e20 gives
// 1e40.
INSTANTIATE_TEST_SUITE_P(
    Table, BadContentCases,
    ::testing::Values(
        BadContent{
            "malformed JSON", R"({"template": {"name": )",
            "bad.json: malformed JSON: [json.exception.parse_error.101] parse error at line 1, column 23"},
        BadContent{"unknown component type",
                   R"({"template": {"name": "A", "components": [{"type": "Nope"}]}})",
                   "bad.json: A: unknown component type 'Nope'"},
        BadContent{
            "unknown field",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"lable": "x"}}]}})",
            "bad.json: A (Probe): unknown field 'lable' on Probe"},
        BadContent{
            "wrong value type",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"count": "three"}}]}})",
            "bad.json: A (Probe): field 'count': expected an integer, got a string"},
        BadContent{
            "wrong type in a list",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"numbers": [1, true]}}]}})",
            "bad.json: A (Probe): field 'numbers[1]': expected an integer, got a boolean"},
        BadContent{
            "dangling reference",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"partner": {"ref": 9}}}]}})",
            "bad.json: A (Probe): field 'partner': dangling reference: no object or component with id 9 in "
            "this file"},
        BadContent{
            "reference of the wrong type",
            R"({"template": {"name": "A", "id": 1, "components": [{"type": "Probe", "fields": {"signal": {"ref": 1}}}]}})",
            "bad.json: A (Probe): field 'signal': {\"ref\":1} is a SceneObject, not a Signal"},
        BadContent{"unknown method in a response list",
                   R"({"template": {"name": "A", "components": [{"type": "Probe", "id": 2, "fields": {
                       "onPoke": [{"target": {"ref": 2}, "method": "Explode"}]}}]}})",
                   "bad.json: A (Probe): field 'onPoke[0]': unknown method 'Explode' on Probe"},
        BadContent{"argument of the wrong kind",
                   R"({"template": {"name": "A", "components": [{"type": "Probe", "id": 2, "fields": {
                       "onPoke": [{"target": {"ref": 2}, "method": "Add", "argument": "many"}]}}]}})",
                   "bad.json: A (Probe): field 'onPoke[0]': method 'Add' of Probe takes int, the argument "
                   "given is string"},
        BadContent{
            "template missing",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"signal": {"asset": "Events/Nope"}}}]}})",
            "bad.json: A (Probe): field 'signal': asset 'Events/Nope': no file "},
        BadContent{
            "asset path leaving the folder",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"signal": {"asset": "../../etc/passwd"}}}]}})",
            "bad.json: A (Probe): field 'signal': asset '../../etc/passwd': not a resource path (names "
            "separated by '/', no '..')"},
        BadContent{"unknown object key", R"({"template": {"name": "A", "positon": [0, 0, 0]}})",
                   "bad.json: A: unknown key 'positon'"},
        BadContent{
            "enum name",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"mood": "Happy"}}]}})",
            "bad.json: A (Probe): field 'mood': 'Happy' names no member of Mood"},
        BadContent{"non-finite vector",
                   R"({"template": {"name": "A", "transform": {"position": [0, "x", 0]}}})",
                   "bad.json: A: field 'transform.position': expected [x, y, z] of finite numbers"},
        BadContent{"problem in a later sibling",
                   R"({"template": {"name": "A", "children": [{"name": "B", "children": [{"name": "B1"}]},
                       {"name": "C", "bogus": 1}]}})",
                   "bad.json: A/C: unknown key 'bogus'"},
        BadContent{"duplicate id",
                   R"({"template": {"name": "A", "id": 1, "children": [{"name": "B", "id": 1}]}})",
                   "bad.json: A/B: id 1 is used twice"},
        BadContent{
            "number out of range",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e999}}]}})",
            "bad.json: malformed JSON: [json.exception.out_of_range.406] number overflow parsing '1e999'"},
        BadContent{"not an object", R"([1, 2])",
                   "bad.json: expected a JSON object at the top, got an array"},
        BadContent{"asset name longer than the system allows",
                   R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"signal": {"asset": ")" +
                       std::string(5000, 'x') + R"("}}}]}})",
                   "bad.json: A (Probe): field 'signal': asset 'xxxxx"},
        BadContent{"position beyond the float range",
                   R"({"template": {"name": "A", "transform": {"position": [1.7e308, 0, 0]}}})",
                   "bad.json: A: field 'transform.position': expected [x, y, z] of finite numbers"},
        BadContent{"rotation beyond the float range",
                   R"({"template": {"name": "A", "transform": {"rotation": [0, -1e39, 0]}}})",
                   "bad.json: A: field 'transform.rotation': expected Euler angles [x, y, z] of finite numbers"},
        BadContent{"scale beyond the float range",
                   R"({"template": {"name": "A", "transform": {"scale": [1, 1, 3.5e38]}}})",
                   "bad.json: A: field 'transform.scale': expected [x, y, z] of finite numbers"},
        BadContent{
            "world position past the float range",
            R"({"template": {"name": "A", "transform": {"scale": [10, 10, 10]}, "children": [{"name": "B",
                "children": [{"name": "C", "transform": {"position": [0, 3e38, 0]}, "children": [{"name": "D"}]}]}]}})",
            "bad.json: A/B/C: field 'transform': the world transform is not finite"},
        BadContent{
            "world scale past the float range",
            R"({"scene": "S", "objects": [{"name": "Fine"}, {"name": "A", "transform": {"scale": [1e20, 1, 1]},
                "children": [{"name": "B", "transform": {"scale": [1e20, 1, 1]}}]}]})",
            "bad.json: A/B: field 'transform': the world transform is not finite"},
        BadContent{
            "number field beyond the float range",
            R"({"template": {"name": "A", "components": [{"type": "Probe", "fields": {"speed": 1e39}}]}})",
            "bad.json: A (Probe): field 'speed': number 1e+39 is too large for a float"}),
    [](const ::testing::TestParamInfo<BadContent>& info) {
        // GoogleTest accepts letters, digits and underscores in these names and wants them unique,
        // so "malformed JSON" becomes "malformed_JSON". Two rows whose descriptions differ in
        // punctuation alone would clash.
        std::string name = info.param.what;
        // The cast below matters because isalnum is undefined for negative values, which a plain
        // char may hold.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(Content, MissingTemplateFileIsAClearFailure) {
    // A failed load yields an empty reference and an entry in the log; the caller gets no
    // exception.
    EXPECT_FALSE(Resources::Load<SceneObject>("Templates/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Resources: cannot load 'Templates/Missing': no file"));
}

TEST_F(Content, TheSamePathIsTheSameObjectForTheWholeRun) {
    Ref<Signal> first = Resources::Load<Signal>("Events/Signal");
    // Stops the test when the asset is missing, since the next lines dereference it.
    ASSERT_TRUE(first);
    EXPECT_EQ(first->strength, 3);
    EXPECT_EQ(first->Name(), "Signal");
    EXPECT_EQ(Resources::Load<Signal>("Events/Signal"), first);
    // This reference was resolved while the template was read, not by a direct call to Load.
    // Finding the same object shows that both ways share one instance per path.
    Ref<Probe> probe = Instantiate(*Resources::Load<SceneObject>("Templates/Pair"))->GetComponent<Probe>();
    EXPECT_EQ(probe->signal, first);
    // Asking for a loaded path as an unrelated type gives an empty reference, not the object under
    // a wrong type.
    EXPECT_FALSE(Resources::Load<Probe>("Events/Signal")) << "a data asset is not a component";
}

TEST_F(Content, InstantiateRemapsReferencesInsideTheCopy) {
    // This is the shared template object itself. Two copies are made from it so that a reference
    // leaking from one copy into the other can be noticed.
    Ref<SceneObject> prototype = Resources::Load<SceneObject>("Templates/Pair");
    ASSERT_TRUE(prototype);
    Ref<SceneObject> a = Instantiate(*prototype);
    Ref<SceneObject> b = Instantiate(*prototype);
    Ref<Probe> left = a->GetComponent<Probe>();
    Ref<Probe> right = a->transform().Find("Right")->sceneObject().GetComponent<Probe>();
    EXPECT_EQ(left->partner, right);
    EXPECT_EQ(right->partner, left);
    EXPECT_EQ(left->self, a);
    // Both copies have the same shape, so comparing with the first copy's child is what tells a
    // remapped reference from one that still points elsewhere.
    EXPECT_NE(b->GetComponent<Probe>()->partner, right);
    EXPECT_EQ(a->transform().Find("Right")->LocalPosition(), Vec3(1, 2, 3));

    // The list holds Count and Add(5), both aimed at the child on the right: 0 + 1 + 5 = 6.
    left->onPoke.Invoke();
    EXPECT_EQ(right->count, 6) << "the copy's response list calls the copy's targets";
    // The second copy's counter stays at 0, so the calls did not reach across copies.
    EXPECT_EQ(b->transform().Find("Right")->sceneObject().GetComponent<Probe>()->count, 0);
}

#ifdef VELMORA_INSPECTOR
// What people see of a reference or a response list (the inspector): the path of what it points at.
TEST_F(Content, ReferencesAndResponseListsAreDescribedByWhatTheyPointAt) {
    Ref<SceneObject> pair = Instantiate(*Resources::Load<SceneObject>("Templates/Pair"));
    Ref<Probe> left = pair->GetComponent<Probe>();
    const TypeInfo* type = TypeRegistry::Find(typeid(Probe));
    ASSERT_NE(type, nullptr);
    std::map<std::string, std::string> described;
    // The walk hands over the type that a field belongs to together with the field, and fromObject
    // of that type supplies the pointer that describe expects. Kinds of field without a
    // description leave describe empty, hence the check.
    type->ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        if (field.describe) described[field.name] = field.describe(owner.fromObject(left.Get()));
    });
    // Built from the copy's own name, so the expectation holds whatever name Instantiate gives it.
    const std::string right = pair->Name() + "/Right (Probe)";
    EXPECT_EQ(described["partner"], right);
    EXPECT_EQ(described["self"], pair->Name());
    EXPECT_EQ(described["signal"], "Events/Signal");
    // One line per target in list order, with the argument in brackets where there is one.
    EXPECT_EQ(described["onPoke"], right + ".Count\n" + right + ".Add(5)");
    left->partner = {};
    left->onPoke.Clear();
    // Writes over the entries of the first walk. If an emptied field were passed over, its old
    // text would remain and the comparisons below would fail.
    type->ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
        if (field.describe) described[field.name] = field.describe(owner.fromObject(left.Get()));
    });
    EXPECT_EQ(described["partner"], "none");
    EXPECT_EQ(described["onPoke"], "no targets");
}

// An enumeration field offers its member names (the inspector's list); other kinds offer none.
TEST_F(Content, AnEnumerationFieldOffersItsMemberNames) {
    const TypeInfo* type = TypeRegistry::Find(typeid(Probe));
    ASSERT_NE(type, nullptr);
    std::map<std::string, std::vector<std::string>> choices;
    type->ForEachField([&](const TypeInfo&, const FieldInfo& field) {
        if (field.choices) choices[field.name] = field.choices();
    });
    // Compares the whole map, so a field of another kind that began to offer choices would fail
    // here too.
    EXPECT_EQ(choices, (std::map<std::string, std::vector<std::string>>{{"mood", {"Calm", "Cross"}}}));
}
#endif

TEST_F(Content, InvokingAResponseWithADestroyedTargetRaisesNullReference) {
    Ref<SceneObject> pair = Instantiate(*Resources::Load<SceneObject>("Templates/Pair"));
    Ref<Probe> left = pair->GetComponent<Probe>();
    // Destroys the child that the list's targets live on, while `left` and its list stay alive.
    // The object is gone before Invoke runs, so the call meets a dead target and has to report it
    // instead of skipping it.
    DestroyImmediate(Ref<SceneObject>(&pair->transform().Find("Right")->sceneObject()));
    EXPECT_THROW(left->onPoke.Invoke(), NullReferenceError);
}

TEST_F(Content, SingleModeLoadKeepsOnlyKeptObjectsAndNotifiesBeforeFirstFrames) {
    SceneManager& scenes = world->Scenes();
    std::vector<std::string> loaded;
    scenes.AddSceneLoaded([&](const SceneHandle& scene, LoadSceneMode) { loaded.push_back(scene.name); });
    // LoadNow has finished when it returns, so the scene and its objects can be checked without
    // running a frame.
    ASSERT_TRUE(scenes.LoadNow(0));
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    ASSERT_TRUE(world->FindObject("Keeper"));
    ASSERT_TRUE(world->FindObject("Local"));
    // Holds on to this very object. The reference turns empty if it is destroyed, so the later
    // check cannot be satisfied by a new object of the same name.
    Ref<SceneObject> keeper(world->FindObject("Keeper"));

    scenes.LoadScene(1); // queued: happens in step 7 of the next frame
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    RunFrames(1);
    EXPECT_EQ(scenes.ActiveScene().name, "Second");
    EXPECT_EQ(loaded, (std::vector<std::string>{"First", "Second"}));
    EXPECT_TRUE(keeper);
    // Both scenes contain an object called "Local", so the name proves nothing; the label tells
    // that this one came from the second scene.
    EXPECT_EQ(world->FindObject("Local")->GetComponent<Probe>()->label, "second-local");
}

TEST_F(Content, AsynchronousLoadReportsProgressAndCompletesAfterTheNotification) {
    SceneManager& scenes = world->Scenes();
    // The second flag copies the first at the moment of completion. It stays false if completion
    // comes before the notification, and also if it does not come at all.
    bool notified = false, notifiedBeforeCompletion = false;
    scenes.AddSceneLoaded([&](const SceneHandle&, LoadSceneMode) { notified = true; });
    auto operation = scenes.LoadSceneAsync(1);
    operation->AddCompleted([&](AsyncOperation&) { notifiedBeforeCompletion = notified; });
    std::vector<float> progress;
    // The limit of 5 frames turns a load that does not finish into a failed expectation instead of
    // an endless loop.
    for (int frame = 0; frame < 5 && !operation->IsDone(); ++frame) {
        RunFrames(1);
        progress.push_back(operation->Progress());
    }
    EXPECT_TRUE(operation->IsDone());
    EXPECT_TRUE(notifiedBeforeCompletion);
    // Progress is sampled once after each frame, so two entries mean two frames: 0.9 once the file
    // is read and the scene waits for activation, then 1 when it is active.
    EXPECT_EQ(progress, (std::vector<float>{0.9f, 1.0f})) << "read in one frame, in the next frame activated";
    EXPECT_EQ(scenes.ActiveScene().name, "Second");
}

// Counts the frames drawn, as the renderer would draw them.
class DrawCounter : public EngineService {
public:
    // Counts real calls, which lets the tests check FrameDrawn against what the services were
    // asked to do.
    void Render() override { ++drawn; }
    int drawn = 0;
};

TEST_F(Content, AFrameThatBringsASceneInIsNotDrawn) {
    SceneManager& scenes = world->Scenes();
    ASSERT_TRUE(scenes.LoadNow(0));
    DrawCounter& counter = world->AddService<DrawCounter>();
    RunFrames(1);
    EXPECT_TRUE(world->FrameDrawn()) << "a scene loaded before the frame has its first frame in it";
    scenes.LoadSceneAsync(1);
    const bool expected[] = {true, false, true}; // read, activated (objects not started), first frame
    for (bool drawn : expected) {
        RunFrames(1);
        EXPECT_EQ(world->FrameDrawn(), drawn) << "frame " << Time::FrameCount();
    }
    // One frame before the load, then drawn, not drawn, drawn: 1 + 2 = 3.
    EXPECT_EQ(counter.drawn, 3);
    world->drawEveryFrame = true;
    // The queued load takes place inside the next frame, the kind of frame that is left undrawn
    // when drawEveryFrame is off. The counter therefore goes from 3 to 4.
    scenes.LoadScene(0);
    RunFrames(1);
    EXPECT_TRUE(world->FrameDrawn()) << "asked for every frame";
    EXPECT_EQ(counter.drawn, 4);
}

// A start scene that only loads the next one (a splash) goes undrawn until its load ends, whether the scene
// comes in or is refused; a frame asked for is drawn all the same.
struct HeldStart {
    const char* name;
    // Index in the build list: 1 is a scene that loads, 2 is the broken one.
    int scene;
    bool everyFrame;
    // Exactly one frame runs before the request, so entry 0 belongs to it and the list must not be
    // empty.
    std::vector<bool> drawn; // the frames before the load is asked for, then those after
};

class HeldStartFrames : public Content, public ::testing::WithParamInterface<HeldStart> {};

TEST_P(HeldStartFrames, AreDrawnOnceTheLoadEnds) {
    const HeldStart& held = GetParam();
    SceneManager& scenes = world->Scenes();
    ASSERT_TRUE(scenes.LoadNow(0));
    DrawCounter& counter = world->AddService<DrawCounter>();
    // Set once the start scene is in, so the load being waited for is the one requested below.
    world->skipDrawingUntilSceneLoads = true;
    world->drawEveryFrame = held.everyFrame;
    std::vector<bool> drawn;
    RunFrames(1);
    drawn.push_back(world->FrameDrawn());
    scenes.LoadSceneAsync(held.scene);
    // Starts at 1 because entry 0 was recorded before the load was requested.
    for (size_t frame = 1; frame < held.drawn.size(); ++frame) {
        RunFrames(1);
        drawn.push_back(world->FrameDrawn());
    }
    EXPECT_EQ(drawn, held.drawn);
    // Each frame reported as drawn must have called Render exactly once; in the first row that is
    // 2 of 5 frames.
    EXPECT_EQ(counter.drawn, std::count(drawn.begin(), drawn.end(), true));
}

// In the first row the frame before the request, the reading frame and the activating frame go
// undrawn, and drawing starts with the new scene's first frame. The broken scene has nothing to
// activate, so drawing starts one frame sooner, with the old scene. The third row makes the same
// load as the first and differs in the flag alone.
INSTANTIATE_TEST_SUITE_P(
    Loads, HeldStartFrames,
    ::testing::Values(HeldStart{"a scene comes in", 1, false, {false, false, false, true, true}},
                      HeldStart{"a broken scene is refused", 2, false, {false, false, true, true}},
                      HeldStart{"every frame asked for", 1, true, {true, true, true, true}}),
    [](const auto& info) { return Testing::CaseName(info.param.name); });

TEST_F(Content, ABrokenSceneLeavesTheCurrentSceneInPlace) {
    SceneManager& scenes = world->Scenes();
    ASSERT_TRUE(scenes.LoadNow(0));
    std::string error;
    EXPECT_FALSE(scenes.LoadNow(2, &error));
    // Searches within the message, which may also say where the problem is.
    EXPECT_NE(error.find("unknown component type 'NoSuchType'"), std::string::npos) << error;
    EXPECT_FALSE(scenes.LoadNow(7, &error));
    // With three scenes the valid indices are 0 to 2. The exact comparison also shows that the
    // text of the earlier failure was replaced, not added to.
    EXPECT_EQ(error, "scene 7 is not in the build list (3 scenes)");
    // A refused load must not have unloaded anything, so both the active scene and its objects are
    // checked.
    EXPECT_EQ(scenes.ActiveScene().name, "First");
    EXPECT_TRUE(world->FindObject("Local"));
}

} // namespace
