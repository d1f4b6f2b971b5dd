// The shipped game at the hand-over from licking to cracking, rendered offscreen: the pieces that take the
// disc's place look as the disc did, with no edge of light where two pieces meet, the disc's rounded rim and
// the groove the player licked, and no piece seen through the disc while licking. Where no GL context can be
// made, the test says so and skips.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/StageController.h"
#include "Gameplay/Candy/StageTaskController.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"
#include "ScenePicture.h"
#include "Support/CaseName.h"

using namespace Engine;
using Velmora::Managers::LevelManager;

namespace {

// The game scene's place in assets/Build.json.
constexpr int GameIndex = 1;
// How far either side of a cut the light is compared, in the candy's units.
constexpr float Across = 0.07f;
// Corners of two pieces closer than this lie either side of their cut.
constexpr float Hairline = 0.02f;
// Where the disc's rim starts to round off, less what a sample point steps from the cut.
constexpr float RimFrom = 2.3f;

// Two points facing each other across the cut between two neighbouring pieces.
struct Pair {
    Vec3 a, b;
};

// Run on levels of several shapes and cuts, past the first one (its tutorial hand covers the candy).
class CrackSeamPicture : public Testing::ScenePicture<GameIndex>, public testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        DataFolder::SetOverride(data.Path());
        Preferences::ResetShared();
        ScenePicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        RunFrames(2);
        LevelManager::Instance().LoadLevel(GetParam());
        RunFrames(2);
        crack = FindComponent<Crack>();
        ASSERT_TRUE(crack);
    }
    void TearDown() override {
        world.reset();
        Preferences::ResetShared();
        DataFolder::Clear();
    }

    // Runs frames until `done`, at most a minute of game time, with the finger of `player` when there is one;
    // `last`, when given, gets the picture of the frame before the one after which `done` held.
    bool RunUntil(auto done, CandyBot* player, Bitmap* last = nullptr) {
        for (int frame = 0; frame < 60 * 60; ++frame) {
            if (done()) return true;
            if (last) *last = Picture();
            if (player)
                if (const std::optional<InputEvent> touch = player->NextTouch()) world->GetInput().Queue(*touch);
            RunFrames(1);
        }
        return false;
    }
    // The needle and the particles pass over the candy at the moments compared: out of the pictures.
    void HideTheNeedleAndTheParticles() {
        for (const Ref<MeshRenderer>& drawn : crack->needle->sceneObject().GetComponentsInChildren<MeshRenderer>(true))
            drawn->SetEnabled(false);
        for (const Ref<ParticleSystem>& particles : crack->sceneObject().GetComponentsInChildren<ParticleSystem>(true))
            particles->SetEnabled(false);
    }

    // Points just either side of every cut between two pieces: a boundary point is where a corner of one
    // piece's face lies within a hairline of a corner of another's, and each point of the pair steps from there
    // towards its own piece's middle.
    std::vector<Pair> PairsAcrossCuts() const {
        struct Face {
            std::vector<Vec3> corners;
            Vec3 middle;
        };
        std::vector<Face> faces;
        for (const Ref<Piece>& piece : crack->Pieces()) {
            const Transform& placed = piece->sceneObject().transform();
            const Mesh& mesh = *piece->GetComponent<MeshHolder>()->mesh;
            Face face;
            for (size_t i = 0; i < mesh.vertices.size(); ++i)
                if (mesh.normals[i].z > 0.5f) face.corners.push_back(placed.TransformPoint(mesh.vertices[i]));
            for (Vec3 corner : face.corners)
                face.middle += corner * (1.0f / static_cast<float>(face.corners.size()));
            std::sort(face.corners.begin(), face.corners.end(), [](Vec3 a, Vec3 b) { return a.x < b.x; });
            faces.push_back(std::move(face));
        }
        // The groove's colours and leaning edges beside the outline are compared on their own: points by it are
        // left out.
        std::vector<Vec3> shape;
        const SceneObject& middle = crack->piecesRoot->transform().Find("Middle")->sceneObject();
        for (Vec3 corner : middle.GetComponent<MeshHolder>()->mesh->vertices)
            shape.push_back(middle.transform().TransformPoint(corner));
        // So is the rounded rim (compared on its own too), where the light changes within a pixel.
        const Matrix4x4 toRoot = crack->piecesRoot->transform().WorldToLocalMatrix();
        auto besideTheOutline = [&](Vec3 p) {
            const Vec3 local = toRoot.MultiplyPoint3x4(p);
            return Engine::Vec2{local.x, local.y}.Length() > RimFrom ||
                   std::any_of(shape.begin(), shape.end(), [&](Vec3 s) { return Vec3::Distance(p, s) < 0.25f; });
        };
        std::vector<Pair> pairs;
        for (size_t i = 0; i < faces.size(); ++i)
            for (size_t j = i + 1; j < faces.size(); ++j)
                for (Vec3 p : faces[i].corners)
                    for (auto q = std::lower_bound(faces[j].corners.begin(), faces[j].corners.end(), p.x - Hairline,
                                                   [](Vec3 c, float x) { return c.x < x; });
                         q != faces[j].corners.end() && q->x <= p.x + Hairline; ++q) {
                        if (Vec3::Distance(p, *q) > Hairline) continue;
                        const Vec3 on = (p + *q) * 0.5f;
                        // Far enough along the cut from the last pair that the pairs sample the whole cut.
                        if (!pairs.empty() && Vec3::Distance(pairs.back().a, on) < 0.2f) continue;
                        if (besideTheOutline(on)) continue;
                        pairs.push_back({on + (faces[i].middle - on).Normalized() * Across,
                                         on + (faces[j].middle - on).Normalized() * Across});
                    }
        return pairs;
    }
    // Plays the level to the hand-over: `licking` gets the last frame of licking, `cracking` the first in
    // which the controller waits for a crack, and `licked` (when given) the disc as the lick left it, drawn
    // at rest on the frame after the last lick, before it shakes.
    void PlayToTheHandOver(Bitmap& licking, Bitmap& cracking, Bitmap* licked = nullptr) {
        HideTheNeedleAndTheParticles();
        CandyBot bot;
        ASSERT_TRUE(RunUntil([&] { return crack->stageController->progress == Progress::crack; }, &bot, &licking));
        // The finger goes, so that nothing tilts the candy or cracks a piece once the controller waits again.
        TouchUp({0, 0});
        if (licked) {
            RunFrames(1);
            crack->lickRoot->Find("Disc")->SetLocalPosition(Vec3::Zero());
            renderer->Render();
            *licked = Picture();
        }
        ASSERT_TRUE(RunUntil([&] { return crack->progress; }, nullptr));
        cracking = Picture();
    }
    // The disc has left by the first frame of cracking; at rest it lay at the middle of the candy's root, as
    // the outline lies in it.
    Vec3 OnTheDisc(Vec3 local) const { return crack->lickRoot->TransformPoint(local); }
    // Whether corners of two pieces lie near `local` (in the pieces' root), i.e. whether it is by a cut.
    bool ByACut(Vec3 local, float near) const {
        int pieces = 0;
        for (const Ref<Piece>& piece : crack->Pieces()) {
            const Transform& placed = piece->sceneObject().transform();
            const Vec3 offset = placed.LocalPosition();
            for (Vec3 corner : piece->GetComponent<MeshHolder>()->mesh->vertices)
                if (Engine::Vec2{corner.x + offset.x - local.x, corner.y + offset.y - local.y}.Length() < near) {
                    ++pieces;
                    break;
                }
        }
        return pieces >= 2;
    }
    static float Luminance(const Bitmap& picture, Vec3 world) {
        const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
        const Color c = picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
        return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
    }

    Testing::TempFolder data;
    Ref<Crack> crack;
};

// The last frame of licking against the first frame in which the controller waits for a crack, compared at
// points either side of every cut: the step in light from one side to the other is the disc's, and each side
// keeps the disc's light.
TEST_P(CrackSeamPicture, ThePiecesTakeOverTheDiscsLightWithNoEdgeWhereTheyMeet) {
    Bitmap licking, cracking;
    PlayToTheHandOver(licking, cracking);

    const std::vector<Pair> pairs = PairsAcrossCuts();
    ASSERT_GE(pairs.size(), 10u);
    float worstStep = 0, worstLight = 0;
    for (const Pair& pair : pairs) {
        const float stepLicking = Luminance(licking, pair.a) - Luminance(licking, pair.b);
        const float stepCracking = Luminance(cracking, pair.a) - Luminance(cracking, pair.b);
        worstStep = std::max(worstStep, std::abs(stepCracking - stepLicking));
        for (Vec3 side : {pair.a, pair.b})
            worstLight = std::max(worstLight, std::abs(Luminance(cracking, side) - Luminance(licking, side)));
    }
    EXPECT_LT(worstStep, 0.02f) << "an edge of light where two pieces meet";
    EXPECT_LT(worstLight, 0.03f) << "the pieces are lit unlike the disc";
}

// The disc's rounded rim, compared at points around it from where it starts to round off to its edge, on
// the last frame of licking (on the disc) and the first of cracking (on the pieces, at the same place of
// their plane): the pieces end where the disc did, rounded and shaded as it was.
TEST_P(CrackSeamPicture, ThePiecesKeepTheDiscsRoundedRim) {
    Bitmap licking, cracking;
    PlayToTheHandOver(licking, cracking);
    // The heights of the disc's front and the pieces' in their roots, and how far the rim drops below the
    // front at each radius sampled (its rows: flat to 2.44, 0.027 down at 2.542); the edge itself, at 2.56,
    // is left out, where a pixel either side is the tin.
    constexpr float DiscFront = 0.1f, PieceFront = -0.01f;
    const std::vector<std::pair<float, float>> rim{{2.46f, 0.005f}, {2.49f, 0.013f}, {2.52f, 0.021f}, {2.54f, 0.027f}};
    int compared = 0;
    float worst = 0;
    for (int step = 0; step < 90; ++step) {
        const float angle = 2 * Scalar::Pi * static_cast<float>(step) / 90;
        for (auto [radius, drop] : rim) {
            const Vec3 at{std::cos(angle) * radius, std::sin(angle) * radius, 0};
            // The hairline between two pieces runs out across the rim.
            if (ByACut(at, 0.05f)) continue;
            const float onDisc = Luminance(licking, OnTheDisc({at.x, at.y, DiscFront - drop}));
            const float onPieces = Luminance(
                cracking, crack->piecesRoot->transform().TransformPoint({at.x, at.y, PieceFront - drop}));
            worst = std::max(worst, std::abs(onPieces - onDisc));
            ++compared;
        }
    }
    ASSERT_GE(compared, 200);
    EXPECT_LT(worst, 0.06f) << "the rim changes at the hand-over";
}

// The groove the player licked, compared along the middle of each half of its band: what was licked (and
// what was not) shows in the same colours on the pieces as it did on the disc.
TEST_P(CrackSeamPicture, ThePiecesCarryTheLickedGroove) {
    Bitmap licking, cracking, licked;
    PlayToTheHandOver(licking, cracking, &licked);
    const Mesh& band = *crack->lickRoot->Find("Disc/Outline")->sceneObject().GetComponent<MeshHolder>()->mesh;
    // The band's corners come in threes along the outline: its middle, then its two edges.
    constexpr float Behind = 0.11f;
    int compared = 0, differing = 0;
    for (size_t i = 0; i + 2 < band.vertices.size(); i += 3)
        for (size_t edge : {i + 1, i + 2}) {
            const Vec3 at = (band.vertices[i] + band.vertices[edge]) * 0.5f;
            if (ByACut(at, 0.08f)) continue;
            auto colorAt = [](const Bitmap& picture, Vec3 world) {
                const Vec3 screen = Camera::Main()->WorldToScreenPoint(world);
                return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y));
            };
            const Color onDisc = colorAt(licked, OnTheDisc(at));
            const Color onPieces =
                colorAt(cracking, crack->piecesRoot->transform().TransformPoint({at.x, at.y, at.z - Behind}));
            differing += !Testing::NearColor(onDisc, onPieces, 0.08f).operator bool();
            ++compared;
        }
    ASSERT_GE(compared, 150);
    EXPECT_LE(differing, compared / 50) << "of " << compared << " points of the groove";
}

// A finger held on the candy tilts it to the end of its travel, where the disc's far side leans furthest back:
// the middle piece behind it, which turns with it, still stays out of sight.
TEST_P(CrackSeamPicture, TheMiddlePieceStaysBehindTheDiscAtFullTilt) {
    CandyBot bot;
    ASSERT_TRUE(RunUntil([&] { return crack->GoodToGo(); }, &bot));
    const Vec3 screen = Camera::Main()->WorldToScreenPoint({2.3f, -0.4f, 0});
    TouchDown({screen.x, screen.y});
    RunFrames(1);
    TouchMove({screen.x + 1, screen.y});
    RunFrames(60 * 3);
    const Vec3 tilt = crack->lickRoot->LocalEulerAngles();
    ASSERT_TRUE(std::abs(tilt.y - 180) > 4.9f || tilt.x > 4.9f) << tilt.x << ", " << tilt.y;
    ASSERT_EQ(crack->stageController->progress, Progress::lick);
    const Bitmap shown = Picture();
    crack->piecesRoot->transform().Find("Middle")->sceneObject().SetActive(false);
    renderer->Render();
    const Bitmap withoutTheMiddle = Picture();
    int differing = 0;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            differing += !Testing::NearColor(shown.At(x, y), withoutTheMiddle.At(x, y), 2.0f / 255).operator bool();
    EXPECT_EQ(differing, 0) << "pixels of the middle piece seen through the disc";
}

// While the disc shakes at the end of licking, at 30 frames a second (a shake of up to 5 x 1/30 units), the
// pieces shown behind it stay out of sight.
TEST_P(CrackSeamPicture, TheShakeShowsNoPieceAtThirtyFramesASecond) {
    backend.SetFrameTime(1.0f / 30);
    HideTheNeedleAndTheParticles();
    CandyBot bot;
    ASSERT_TRUE(RunUntil([&] { return crack->stageController->progress == Progress::crack; }, &bot));
    TouchUp({0, 0});
    const Ref<StageTaskController> stageTasks = FindComponent<StageTaskController>();
    ASSERT_TRUE(stageTasks && stageTasks->Shaking());
    int worst = 0, worstFrame = -1, frame = 0;
    for (; frame < 60; ++frame) {
        RunFrames(1);
        if (!stageTasks->Shaking()) break;
        const Bitmap shown = Picture();
        // The pieces and the middle, not the middle's shadow on the tin's floor; each put back as it was.
        std::vector<std::pair<Ref<MeshRenderer>, bool>> drawn;
        for (const Ref<MeshRenderer>& piece : crack->piecesRoot->GetComponentsInChildren<MeshRenderer>())
            if (piece->sceneObject().Name() != "MiddleShadow") drawn.push_back({piece, piece->Enabled()});
        for (const auto& [piece, enabled] : drawn)
            piece->SetEnabled(false);
        renderer->Render();
        const Bitmap withoutThePieces = Picture();
        for (const auto& [piece, enabled] : drawn)
            piece->SetEnabled(enabled);
        int differing = 0;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                differing += !Testing::NearColor(shown.At(x, y), withoutThePieces.At(x, y), 2.0f / 255).operator bool();
        if (differing > worst) worst = differing, worstFrame = frame;
    }
    EXPECT_GE(frame, 25) << "the shake lasts about a second";
    EXPECT_EQ(worst, 0) << "pixels of the pieces seen around or through the shaking disc, frame " << worstFrame;
}

INSTANTIATE_TEST_SUITE_P(Levels, CrackSeamPicture, testing::Values(5, 13, 22),
                         [](const testing::TestParamInfo<int>& info) {
                             return Testing::CaseName("level " + std::to_string(info.param));
                         });

} // namespace
