// Levels written by the generator, loaded and played in a headless world the way the game scene holds them.
#include <unistd.h>
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "CandyScene.h"
#include "Framework/Events/IGameEventListener.h"
#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/CandyProgress.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/CrackManager.h"
#include "Gameplay/Candy/LickedOutline.h"
#include "Gameplay/Candy/PieceTumble.h"
#include "Gameplay/Candy/Shapes/CandyLayout.h"
#include "Gameplay/Candy/Shapes/CandyParts.h"
#include "LevelWriter.h"
#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Platform/Animation/ShakeEffect.h"
#include "Platform/Content/Resources.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Physics.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

namespace fs = std::filesystem;
using namespace Engine;
using namespace Velmora::LevelGen;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

namespace {

const fs::path SourceAssets = fs::path(VELMORA_SOURCE_DIR) / "assets";

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch assets folder holding the game's events, materials and clips, into which levels are generated.
fs::path ScratchAssets(const std::string& name) {
    const fs::path root = fs::temp_directory_path() / ("velmora-levelgen-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Resources");
    for (const char* folder : {"Events", "Materials", "Animations", "Variables"})
        fs::copy(SourceAssets / "Resources" / folder, root / "Resources" / folder,
                 fs::copy_options::recursive);
    fs::copy(SourceAssets / "Resources/GameSettings.json", root / "Resources/GameSettings.json");
    return root;
}

// The front faces' area of a mesh (those facing local +z).
double FrontArea(const Mesh& mesh) {
    double area = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
                   c = mesh.vertices[mesh.triangles[t + 2]];
        const Vec3 normal = Vec3::Cross(b - a, c - a);
        if (normal.z > 0) area += normal.Length() * 0.5;
    }
    return area;
}

class GeneratedLevel : public CandyScene<Testing::HeadlessWorld> {
protected:
    GeneratedLevel() {
        // Per test, since ctest runs them side by side and the stored progress picks the level.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        DataFolder::SetOverride(fs::temp_directory_path() / ("velmora-levelgen-data-" + name + "-" + std::to_string(::getpid())));
        Preferences::ResetShared();
        Preferences::Shared().DeleteAll();
    }
    ~GeneratedLevel() override {
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }

    // Generates `shape` as Level0 of a scratch folder and builds a game-like scene around it.
    void Start(const char* shape) {
        const fs::path root = ScratchAssets(testing::UnitTest::GetInstance()->current_test_info()->name());
        // The game makes the candy's meshes from the shape file: it lies in the assets folder, as the real
        // ones.
        fs::create_directories(root / "LevelShapes");
        Testing::WriteBytes(root / "LevelShapes/shape.json", shape);
        LevelWriter writer(root);
        writer.WriteSharedMeshes();
        summary = writer.Write(ShapeFile::Read(root / "LevelShapes/shape.json"), 0, "LevelShapes/shape.json");
        UseAssets(root);
        StartScene();
    }
    // The camera on its shaking holder, the input manager and the level manager, which loads the level
    // that the stored progress names.
    void StartScene() {
        StartCandyScene();
        RunFrames(2);
        crack = FindComponent<Crack>();
        ASSERT_TRUE(crack);
        ASSERT_EQ(log.Count(LogLevel::Error), 0u) << log.Messages(LogLevel::Error).front();
    }

    // Plays with the bot's fingers until the level succeeds or `seconds` of game time have passed; `watch`
    // sees every frame.
    bool PlayToSuccess(float seconds, const std::function<void()>& watch = {}) {
        CandyBot bot;
        const Ref<Level> level = LevelManager::Instance().CurrentLevel();
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && level->state != Level::State::Succeed;
             ++frame) {
            if (const std::optional<InputEvent> touch = bot.NextTouch()) backend.Script(0, *touch);
            RunFrames(1);
            if (watch) watch();
        }
        return level->state == Level::State::Succeed;
    }

    SceneObject& Find(const std::string& name) { return *World::Current().FindObject(name); }

    static Vec2 Screen(Vec3 world) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }
    // Starts the level with a tap and waits until the needle is in place.
    void TapToStart() {
        TouchDown(Screen({0, 0, 0}));
        RunFrames(1);
        TouchUp(Screen({0, 0, 0}));
        while (!crack->GoodToGo())
            RunFrames(1);
    }

    static constexpr const char* Triangle =
        R"({"name": "Tri", "seed": 3, "outline": {"polygon": [[0, 1.4], [-1.2, -0.7], [1.2, -0.7]], "round": 0.05}})";

    LevelSummary summary;
    Ref<Crack> crack;
};

TEST_F(GeneratedLevel, TheOutlineSamplesToEvenlySpacedPointsOverTheThinCollider) {
    Start(Triangle);
    const std::vector<Vec3>& points = crack->test->points;
    ASSERT_GE(points.size(), 100u);
    ASSERT_LE(points.size(), 300u);
    EXPECT_EQ(points.size(), static_cast<size_t>(summary.points));
    const Vec3 eye = Camera::Main()->transform().Position();
    for (size_t i = 0; i < points.size(); ++i) {
        // In path order, closer together than the lick radius, and as the player sees the shape.
        const Vec3 next = points[(i + 1) % points.size()];
        EXPECT_LT(Vec2::Distance({points[i].x, points[i].y}, {next.x, next.y}), 0.1f) << "point " << i;
        // The needle's rays over a point meet the thin collider before the candy's body.
        const std::optional<RayHit> hit = Physics::Raycast(Ray3(eye, (points[i] - eye).Normalized()), 200);
        ASSERT_TRUE(hit) << "point " << i;
        EXPECT_EQ(hit->Tag(), "thin") << "point " << i;
    }
    // Not mirrored: the triangle's tip is up and its left corner on the left.
    const auto top = std::max_element(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.y < b.y; });
    EXPECT_NEAR(top->x, 0, 0.05f);
    const auto left =
        std::min_element(points.begin(), points.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
    EXPECT_LT(left->y, -0.5f);
    // The candy's body answers the finger everywhere on the disc, off the outline too.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{2.3f, 0.5f, 0}, Vec3{-1.5f, -1.7f, 0}}) {
        const std::optional<RayHit> hit = Physics::Raycast(Ray3(eye, (at - eye).Normalized()), 200);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->sceneObject().Name(), "Disc");
    }
}

TEST_F(GeneratedLevel, PiecesAndTheMiddleTileTheDiscAndHoldStillUntilCracked) {
    Start(Triangle);
    const std::vector<Ref<Piece>>& pieces = crack->Pieces();
    ASSERT_GE(pieces.size(), 6u);
    ASSERT_LE(pieces.size(), 12u);
    EXPECT_EQ(pieces.size(), static_cast<size_t>(summary.pieces));
    double area = FrontArea(*Find("Middle").GetComponent<MeshHolder>()->mesh);
    for (const Ref<Piece>& piece : pieces) {
        EXPECT_EQ(piece->Tag(), "Piece");
        EXPECT_FALSE(piece->sceneObject().ActiveSelf()); // hidden until the lick stage is over
        EXPECT_TRUE(piece->GetComponent<Rigidbody>()->kinematic);
        EXPECT_TRUE(piece->GetComponent<MeshCollider>()->convex);
        area += FrontArea(*piece->GetComponent<MeshHolder>()->mesh);
    }
    // Only the hairlines between the pieces are missing: the outer pieces share the disc's rim.
    const double disc = FrontArea(*Find("Disc").GetComponent<MeshHolder>()->mesh);
    EXPECT_NEAR(area, disc, disc * 0.025);
    EXPECT_FALSE(Find("Middle").CompareTag("Piece"));
}

TEST_F(GeneratedLevel, LickedPointsRecolourTheirPartOfTheOutlineOnly) {
    Start(Triangle);
    SceneObject& outline = Find("Outline");
    const Ref<LickedOutline> licked = outline.GetComponent<LickedOutline>();
    Mesh& mesh = *outline.GetComponent<MeshHolder>()->mesh;
    const std::vector<Color> before = mesh.colors;
    RunFrames(1);
    const uint64_t version = mesh.Version();
    std::vector<Vec3>& points = crack->test->points;
    const Vec3 first = points.front();
    points.erase(points.begin(), points.begin() + 10);
    RunFrames(1);
    EXPECT_EQ(licked->LickedCount(), 10u);
    size_t recoloured = 0;
    const Matrix4x4 toWorld = outline.transform().LocalToWorldMatrix();
    for (size_t v = 0; v < mesh.vertices.size(); ++v) {
        if (mesh.colors[v] == before[v]) continue;
        ++recoloured;
        EXPECT_EQ(mesh.colors[v], licked->lickedColor);
        // Only vertices around the licked stretch, which starts at the first point.
        EXPECT_LT(Vec3::Distance(toWorld.MultiplyPoint3x4(mesh.vertices[v]), first), 10 * 0.09f);
    }
    EXPECT_GE(recoloured, 10u * 3);
    // Nothing to do on a frame where no point went.
    const uint64_t afterLick = mesh.Version();
    EXPECT_GT(afterLick, version);
    RunFrames(3);
    EXPECT_EQ(mesh.Version(), afterLick);
    // The shared mesh gets its own colours back when the outline goes away.
    outline.SetActive(false);
    EXPECT_EQ(mesh.colors, before);
}

TEST_F(GeneratedLevel, ACrackedPieceLeavesTheCandyTowardsThePlayerAndGoes) {
    Start(Triangle);
    crack->SetMidLevel();
    const Ref<SceneObject> piece = &crack->Pieces().front()->sceneObject();
    RunFrames(2);
    const Vec3 start = piece->transform().Position();
    CrackManager::Instance().Cracked(piece);
    RunSeconds(0.5f);
    EXPECT_TRUE(piece->GetComponent<PieceTumble>()->Launched());
    const Vec3 now = piece->transform().Position();
    EXPECT_LT(now.z, start.z - 0.8f); // off the candy, in front of the pieces that stay
    EXPECT_LT(now.y, start.y);        // and falling
    EXPECT_GT(piece->GetComponent<Rigidbody>()->AngularVelocity().Length(), 100.0f);
    RunSeconds(1.1f);
    EXPECT_FALSE(piece && piece->ActiveSelf());
    for (const Ref<Piece>& other : crack->Pieces()) {
        if (!other) continue; // the cracked one, gone
        EXPECT_TRUE(other->GetComponent<Rigidbody>()->kinematic);
    }
}

TEST_F(GeneratedLevel, TheBotPlaysAGeneratedLevelFromTheFirstTouchToSuccess) {
    Start(Triangle);
    EXPECT_TRUE(PlayToSuccess(60));
    EXPECT_EQ(crack->stageController->progress, Progress::end);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The needle's point keeps the same place on screen relative to the finger, whether the finger rests or
// traces; a finger that goes on past the disc's edge keeps steering the needle.
TEST_F(GeneratedLevel, TheNeedlesPointKeepsItsOffsetFromAStillOrMovingFinger) {
    Start(Triangle);
    TapToStart();
    const Vec3 from{-1.6f, 1.9f, 0}, to{1.6f, 1.9f, 0};
    TouchDown(Screen(from));
    for (int i = 0; i < 90; ++i) {
        TouchMove(Screen(from));
        RunFrames(1);
    }
    const Vec2 still = Screen(crack->needleTip->Position()) - Screen(from);
    ASSERT_GT(still.y, 30.0f) << "the point rests above the finger";
    float worst = 0;
    // About 3.8 world units a second, as a quick tracing finger goes.
    const int frames = 50;
    for (int i = 1; i <= frames; ++i) {
        const Vec3 finger = from + (to - from) * (static_cast<float>(i) / frames);
        TouchMove(Screen(finger));
        RunFrames(1);
        if (i > 12)
            worst =
                std::max(worst, Vec2::Distance(Screen(crack->needleTip->Position()) - Screen(finger), still));
    }
    EXPECT_LT(worst, 0.12f * still.Length()) << "the offset while tracing drifts from the resting one";

    // On past the edge (the disc's radius is 2.56) and down: the needle still follows.
    const Vec3 outside{3.4f, -2.6f, 0};
    for (int i = 0; i < 60; ++i) {
        TouchMove(Screen(outside));
        RunFrames(1);
    }
    // Near, not exactly: the tilted candy turns the catcher a little too.
    EXPECT_NEAR(crack->needle->Position().x, outside.x, 0.15f);
    EXPECT_NEAR(crack->needle->Position().y, outside.y, 0.15f);
    TouchUp(Screen(outside));
}

// The level's progress rises with the licking to the lick stage's share, then with each crack to 1, never
// falling; every piece's crack is told once.
TEST_F(GeneratedLevel, ProgressFollowsTheLickThenTheCracks) {
    Start(Triangle);
    const Ref<CandyProgress> progress = FindComponent<CandyProgress>();
    ASSERT_TRUE(progress);
    const Ref<Velmora::EventBroadcastSystem::Events::GameEvent> cracked =
        Resources::Load<Velmora::EventBroadcastSystem::Events::GameEvent>("Events/PieceCracked");
    int crackedCount = 0;
    struct Listener final : Velmora::EventBroadcastSystem::Listeners::IGameEventListener<
                                Velmora::EventBroadcastSystem::Types::Void> {
        int* count;
        void OnEventRaised(Velmora::EventBroadcastSystem::Types::Void) override { ++*count; }
    } listener;
    listener.count = &crackedCount;
    cracked->RegisterListener(&listener);
    const size_t pieces = crack->Pieces().size();
    float last = 0, atLickEnd = -1;
    bool fell = false;
    ASSERT_TRUE(PlayToSuccess(60, [&] {
        fell = fell || progress->Progress() < last;
        last = progress->Progress();
        if (atLickEnd < 0 && crack->stageController->progress == Progress::crack) atLickEnd = last;
    }));
    cracked->UnregisterListener(&listener);
    EXPECT_FALSE(fell);
    EXPECT_FLOAT_EQ(atLickEnd, progress->lickShare);
    EXPECT_FLOAT_EQ(last, 1.0f);
    EXPECT_EQ(crackedCount, static_cast<int>(pieces));
}

class ShippedLevel : public GeneratedLevel, public testing::WithParamInterface<int> {};

TEST_P(ShippedLevel, TheBotPlaysItFromTheFirstTouchToSuccess) {
    UseAssets(SourceAssets);
    Preferences::Shared().SetInt(LevelManager::CurrentLevelIndexKey, GetParam());
    StartScene();
    ASSERT_EQ(LevelManager::Instance().CurrentLevel()->sceneObject().Name(),
              "Level" + std::to_string(GetParam()));
    EXPECT_TRUE(PlayToSuccess(90));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Messages(LogLevel::Warning).front();
}

INSTANTIATE_TEST_SUITE_P(
    EveryLevel, ShippedLevel,
    testing::Range(0, static_cast<int>(LevelWriter::ShapeFiles(SourceAssets / "LevelShapes").size())),
    [](const testing::TestParamInfo<int>& level) { return "Level" + std::to_string(level.param); });

// The committed levels are exactly what the shape files make, and every shape file is a level.
TEST(CommittedLevels, AreWhatTheShapeFilesGenerate) {
    const fs::path root = fs::temp_directory_path() / ("velmora-levelgen-fresh-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(SourceAssets / "LevelShapes", root / "LevelShapes");
    const std::vector<LevelSummary> levels = LevelWriter(root).WriteAll(root / "LevelShapes");
    EXPECT_GE(levels.size(), 10u);
    size_t compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        const fs::path relative = fs::relative(entry.path(), root);
        ++compared;
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(SourceAssets / relative))
            << relative << " differs from a fresh generation: run `make levels` and commit";
    }
    EXPECT_GT(compared, levels.size() * 8);
    EXPECT_FALSE(
        fs::exists(SourceAssets / "Resources/Levels" / ("Level" + std::to_string(levels.size()) + ".json")));
}

// Every face of a committed mesh turns the way its corners' normals do, and has an area: the generator's
// rounding must not leave slivers turned over or flattened.
// Every triangle faces the way its vertices' normals say, in the meshes the game makes from every shipped
// shape file and in the committed mesh files.
// The outward normal of the triangle starting at index t, twice its area long, in double.
std::array<double, 3> FaceNormal(const Mesh& mesh, size_t t) {
    const Vec3 a = mesh.vertices[mesh.triangles[t]], b = mesh.vertices[mesh.triangles[t + 1]],
               c = mesh.vertices[mesh.triangles[t + 2]];
    const double u[3] = {double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
    const double v[3] = {double(c.x) - a.x, double(c.y) - a.y, double(c.z) - a.z};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

void ExpectFacesAgreeWithNormals(const Mesh& mesh, const std::string& label) {
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        double normals[3] = {0, 0, 0};
        const std::array<double, 3> face = FaceNormal(mesh, t);
        for (size_t k = 0; k < 3; ++k) {
            const Vec3 n = mesh.normals[mesh.triangles[t + k]];
            normals[0] += n.x, normals[1] += n.y, normals[2] += n.z;
        }
        EXPECT_GT(face[0] * normals[0] + face[1] * normals[1] + face[2] * normals[2], 0)
            << label << " triangle " << t / 3;
    }
}

// Calls check(label, part, mesh) for every part the game makes from every shipped shape file.
template <typename Check>
void ForEveryShippedPart(Check check) {
    for (const fs::path& file : Velmora::LevelGen::LevelWriter::ShapeFiles(SourceAssets / "LevelShapes")) {
        const auto layout = Velmora::LevelGen::CandyLayout::Make(Velmora::LevelGen::ShapeFile::Read(file),
                                                                 file.filename().string());
        for (const std::string& part : Velmora::LevelGen::CandyParts::Names(layout)) {
            Mesh mesh;
            Velmora::LevelGen::CandyParts::Build(layout, part, mesh);
            check(file.filename().string() + " " + part, part, mesh);
        }
    }
}

// Pieces tumble away and are seen from every side: each is closed, so the areas of its faces, each along its
// outward normal, add up to nothing (a hole of area A would leave A along the hole's normal).
TEST(CommittedLevels, HavePiecesClosedOnEverySide) {
    size_t pieces = 0;
    ForEveryShippedPart([&](const std::string& label, const std::string& part, const Mesh& mesh) {
        if (part != "Middle" && part.rfind("Piece", 0) != 0) return;
        double sum[3] = {0, 0, 0};
        for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const std::array<double, 3> face = FaceNormal(mesh, t);
            for (size_t k = 0; k < 3; ++k)
                sum[k] += face[k] * 0.5;
        }
        EXPECT_LT(std::hypot(sum[0], sum[1], sum[2]), 5e-4) << label;
        ++pieces;
    });
    EXPECT_GT(pieces, 200u);
}

TEST(CommittedLevels, HoldNoTriangleTurnedAgainstItsNormals) {
    size_t meshes = 0;
    ForEveryShippedPart([&](const std::string& label, const std::string&, const Mesh& mesh) {
        if (mesh.normals.empty()) return;
        ExpectFacesAgreeWithNormals(mesh, label);
        ++meshes;
    });
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceAssets / "Meshes")) {
        if (entry.path().extension() != ".gltf" && entry.path().extension() != ".glb") continue;
        Mesh mesh;
        std::string error;
        ASSERT_TRUE(GltfFile::Read(entry.path(), mesh, &error)) << error;
        if (!mesh.normals.empty())
            ExpectFacesAgreeWithNormals(mesh, fs::relative(entry.path(), SourceAssets).string());
        ++meshes;
    }
    EXPECT_GT(meshes, 100u);
}

} // namespace
