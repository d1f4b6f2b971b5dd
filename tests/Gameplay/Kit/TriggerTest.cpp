// Title and repair zones, and the mesh damage they mend.
#include <memory>

#include <gtest/gtest.h>

#include "Gameplay/Kit/TriggerContoller.h"
#include "Platform/Content/Resources.h"
#include "Platform/Deformation/MeshColliderRefresher.h"
#include "Platform/Deformation/MeshDamage.h"
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/MeshCollider.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/World.h"
#include "Support/HeadlessWorld.h"

using Engine::LogLevel;
using Engine::Mesh;
using Engine::MeshDamage;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Vec3;

namespace {

// A zone's box reaches 1 from the origin, so a ball of radius 0.3 at z -20 is well clear of it.
const Vec3 Outside{0, 0, -20};

class TriggerTest : public Engine::Testing::HeadlessWorld {
protected:
    TriggerTest() {
        // A fixed frame of 0.02 seconds ties the frame counts in these tests to known amounts of
        // time.
        backend.SetFrameTime(0.02f);
        Ref<SceneObject> titles = SceneObject::Create("Titles");
        // The zone finds its titles by object name, so these names and the parent are part of the
        // setup. The parent stays active while the three texts start hidden, so a text that shows
        // up was shown by a zone or by the test itself.
        for (const char* name : {"Text1", "Text2", "Text3"})
            text.push_back(SceneObject::Create(name, &titles->transform()));
        Ref<SceneObject> canvas = SceneObject::Create("MainCanvas", &SceneObject::Create("UI")->transform());
        youWon = SceneObject::Create("YouWon", &canvas->transform());
        for (Ref<SceneObject>& hidden : text)
            hidden->SetActive(false);
        youWon->SetActive(false);
        camera = Mover("Camera", "MainCamera");
    }

    // A weightless ball with the tag, outside every zone.
    static Ref<SceneObject> Mover(const char* name, const char* tag) {
        Ref<SceneObject> mover = SceneObject::Create(name);
        mover->SetTag(tag);
        // The ball is placed before it gets a collider and a body, so it does not start inside a
        // zone at the origin.
        mover->transform().SetPosition(Outside);
        mover->AddComponent<Engine::SphereCollider>()->radius = 0.3f;
        mover->AddComponent<Engine::Rigidbody>()->useGravity = false;
        return mover;
    }
    // Builds a trigger box 2 wide at the origin with no title chosen. The caller sets the flags
    // before running frames.
    Ref<TriggerContoller> Zone() {
        Ref<SceneObject> zone = SceneObject::Create("Zone");
        auto box = zone->AddComponent<Engine::BoxCollider>();
        box->size = {2, 2, 2};
        box->isTrigger = true;
        return zone->AddComponent<TriggerContoller>();
    }
    // Places the object at once, then runs frames so that physics can notice the contact that
    // began or ended.
    void MoveTo(Ref<SceneObject>& mover, Vec3 position, int frames = 3) {
        mover->transform().SetPosition(position);
        RunFrames(frames);
    }
    // The order is Text1, Text2, Text3, and the value is each object's own active flag.
    std::vector<bool> Shown() const {
        return {text[0]->ActiveSelf(), text[1]->ActiveSelf(), text[2]->ActiveSelf()};
    }

    std::vector<Ref<SceneObject>> text;
    Ref<SceneObject> youWon, camera;
};

TEST_F(TriggerTest, TheCameraShowsTheZonesTitlesAndAnythingLeavingHidesAllThree) {
    Ref<TriggerContoller> zone = Zone();
    zone->Trigger_Text2 = true;
    MoveTo(camera, Vec3::Zero());
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));

    Ref<SceneObject> crate = Mover("Crate", "Untagged");
    // The crate's centre is about 0.99 from the camera's, more than the two radii of 0.3 together,
    // so the balls do not push each other while both are in the zone.
    MoveTo(crate, {0.7f, 0, 0.7f}); // clear of the camera
    // Text1 is switched on by hand as a marker. Without it, the crate's exit would leave the same
    // titles as before and the hiding could not be seen.
    text[0]->SetActive(true);
    MoveTo(crate, Outside);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false})) << "the camera inside shows Text2 again";
    MoveTo(camera, Outside);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(youWon->ActiveSelf());
}

TEST_F(TriggerTest, TheEndZoneShowsTheWinPanelAndMovesTheCamera) {
    Zone()->Trigger_Text4_End = true;
    MoveTo(camera, Vec3::Zero(), 1);
    RunFrames(1);
    EXPECT_TRUE(youWon->ActiveSelf());
    // The expected place is outside the zone's box, so the camera is read after just two frames in
    // all.
    EXPECT_TRUE(Vec3::Approximately(camera->transform().Position(), {2.2f, 4, -3}, 1e-4f));
}

TEST_F(TriggerTest, MissingTitleObjectsAreReportedOnceAndNothingFails) {
    Engine::DestroyImmediate(Ref<SceneObject>(world->FindObject("Titles")));
    Zone()->Trigger_Text1 = true;
    // Ten frames with the camera in the zone give a repeated warning time to show up, so the count
    // of one proves it is not logged on every step.
    MoveTo(camera, Vec3::Zero(), 10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no active object named 'Titles'"));
    EXPECT_EQ(log.Count(LogLevel::Exception), 0u);
}

// Adds a tagged car whose drawn mesh and collider both start from one cube asset. The asset stays
// owned by the world's resources; the raw pointer serves as the undented original to compare with.
class MeshDamageTest : public TriggerTest {
protected:
    MeshDamageTest() {
        auto cube = std::make_unique<Mesh>();
        Engine::MeshBuilder::Cube(*cube, 1);
        shared = &static_cast<Mesh&>(world->Resources().Add("Meshes/TestCube", std::move(cube)));
        player = Mover("Car", "Player");
        player->AddComponent<Engine::MeshHolder>()->mesh = Ref<Mesh>(shared);
        damage = player->AddComponent<MeshDamage>();
        // The cube's corners are at least 1 apart, so a dent of radius 0.8 at one corner does not
        // reach another.
        damage->radius = 0.8f;
        collider = player->AddComponent<Engine::MeshCollider>();
        collider->sharedMesh = Ref<Mesh>(shared);
        player->AddComponent<Engine::MeshColliderRefresher>();
        RunFrames(1);
    }
    Mesh* shared = nullptr;
    Ref<SceneObject> player;
    Ref<MeshDamage> damage;
    Ref<Engine::MeshCollider> collider;
};

TEST_F(MeshDamageTest, ADentMovesNearVerticesOfTheObjectsOwnCopyFadingWithDistance) {
    // The cube's corner (0.5, 0.5, 0.5), pushed down by 0.1 at its own place.
    const Vec3 corner = player->transform().TransformPoint({0.5f, 0.5f, 0.5f});
    damage->Dent(corner, Vec3::Down(), 0.1f);
    const Mesh& own = *damage->DamagedMesh();
    // The test stops here if no copy was made, since the loop below would then compare the mesh
    // with itself.
    ASSERT_NE(&own, shared);
    EXPECT_EQ(player->GetComponent<Engine::MeshHolder>()->mesh, damage->DamagedMesh());
    for (size_t i = 0; i < own.vertices.size(); ++i) {
        const float away = Vec3::Distance(shared->vertices[i], {0.5f, 0.5f, 0.5f});
        // The push fades in a straight line: the full 0.1 at the corner, 0.05 at a distance of
        // 0.4, and nothing from 0.8 on.
        const float expected = away < 0.8f ? 0.1f * (1 - away / 0.8f) : 0;
        EXPECT_NEAR(shared->vertices[i].y - own.vertices[i].y, expected, 1e-5f) << i;
    }
    EXPECT_NEAR(damage->LargestDent(), 0.1f, 1e-5f);
    // Repeated hits stop at the total limit.
    for (int i = 0; i < 20; ++i)
        damage->Dent(corner, Vec3::Down(), 0.1f);
    EXPECT_NEAR(damage->LargestDent(), damage->maxTotalDent, 1e-5f);
}

TEST_F(MeshDamageTest, TheRepairZoneMendsThePlayersMeshAndRebuildsItsColliderAsItLeaves) {
    Zone()->Trigger_Repair = true;
    // The corner is given in the mesh's own space and turned into a world position, as the car
    // stands far from the origin.
    damage->Dent(player->transform().TransformPoint({0.5f, 0.5f, 0.5f}), Vec3::Down(), 0.1f);
    MoveTo(player, Vec3::Zero(), 2);
    const float mended = damage->LargestDent();
    EXPECT_LT(mended, 0.1f);
    EXPECT_GT(mended, 0.0f) << "0.5 units a second mends 0.01 a step";
    // Mending 0.1 at 0.01 a step takes ten steps, or 0.2 seconds, so half a second is ample.
    RunSeconds(0.5f);
    EXPECT_FALSE(damage->IsDamaged());
    MoveTo(player, Outside);
    // The collider began with the shared asset, so finding the object's own mesh here proves that
    // it was rebuilt.
    EXPECT_EQ(collider->sharedMesh, damage->DamagedMesh()) << "rebuilt from the object's own mesh";
}

// The ground's top is at height 0 and the ball's underside starts at the drop height. With gravity
// at 9.81, a mass of 2 lands with a momentum of about 2 from 0.05 and about 17.7 from 4, on either
// side of the limit of 5.
TEST_F(MeshDamageTest, AHardLandingDentsAndASoftTouchDoesNot) {
    for (float drop : {0.05f, 4.0f}) {
        Ref<SceneObject> ground = SceneObject::Create("Ground");
        ground->transform().SetPosition({0, -0.5f, 0});
        ground->AddComponent<Engine::MeshHolder>()->mesh = Ref<Mesh>(shared);
        ground->AddComponent<Engine::BoxCollider>();
        Ref<MeshDamage> dented = ground->AddComponent<MeshDamage>();
        dented->radius = 1; // reaches the corners of the top face
        dented->minImpulse = 5;
        Ref<SceneObject> ball = SceneObject::Create("Ball");
        ball->transform().SetPosition({0, 0.3f + drop, 0});
        ball->AddComponent<Engine::SphereCollider>()->radius = 0.3f;
        ball->AddComponent<Engine::Rigidbody>()->mass = 2;
        RunSeconds(1.5f);
        EXPECT_EQ(dented->IsDamaged(), drop > 1) << "drop " << drop;
        // Both objects go before the next drop, which then starts on undented ground with no other
        // ball in the way.
        Engine::DestroyImmediate(ground);
        Engine::DestroyImmediate(ball);
    }
    EXPECT_EQ(shared->vertices[0], (Vec3{-0.5f, -0.5f, -0.5f}) /* a cube corner */)
        << "the asset is never dented";
}

} // namespace
