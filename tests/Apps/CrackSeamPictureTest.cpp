// The shipped game at the hand-over from licking to cracking, rendered offscreen: the pieces that take the
// disc's place look as the disc did, with no edge of light where two pieces meet and no piece seen through
// the disc while licking. Where no GL context can be made, the test says so and skips.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Gameplay/Candy/StageController.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/SceneManager.h"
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
        // The licked outline is drawn on the disc alone: points beside it are left out.
        std::vector<Vec3> shape;
        const SceneObject& middle = crack->piecesRoot->transform().Find("Middle")->sceneObject();
        for (Vec3 corner : middle.GetComponent<MeshHolder>()->mesh->vertices)
            shape.push_back(middle.transform().TransformPoint(corner));
        // So is the disc's rounded rim, which the pieces' cut edges do not copy.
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
    HideTheNeedleAndTheParticles();
    CandyBot bot;
    Bitmap licking;
    ASSERT_TRUE(RunUntil([&] { return crack->stageController->progress == Progress::crack; }, &bot, &licking));
    // The finger goes, so that nothing tilts the candy or cracks a piece once the controller waits again.
    TouchUp({0, 0});
    ASSERT_TRUE(RunUntil([&] { return crack->progress; }, nullptr));
    const Bitmap cracking = Picture();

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

INSTANTIATE_TEST_SUITE_P(Levels, CrackSeamPicture, testing::Values(5, 13, 22),
                         [](const testing::TestParamInfo<int>& info) {
                             return Testing::CaseName("level " + std::to_string(info.param));
                         });

} // namespace
