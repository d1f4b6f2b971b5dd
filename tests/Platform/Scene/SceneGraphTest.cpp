/*
 * Checks the scene's object handles, transform hierarchy, lookups and scene replacement, and how
 * input is reported frame by frame. The scene tests build small object trees and read them back at
 * once, without running frames. The input tests queue events on the headless backend and call
 * RunFrames before reading, because an event shows up in Input with the frame that follows it.
 */
#include "Platform/Input/Input.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class SceneGraph : public Testing::HeadlessWorld {};

// Compares each axis with a tolerance, since turning by 90 degrees and scaling in floats leaves
// small rounding errors.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(SceneGraph, HandlesReadAbsentOnceTheObjectIsDestroyed) {
    Ref<SceneObject> object = SceneObject::Create("A");
    Ref<Transform> transform(&object->transform());
    Ref<SceneObject> empty;
    EXPECT_TRUE(object);
    EXPECT_FALSE(empty);
    // An empty handle throws on access just as a destroyed one does below, so a handle that may be
    // absent must be tested first.
    EXPECT_THROW(empty->Name(), NullReferenceError);
    DestroyImmediate(object);
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform) << "components go with their object";
    EXPECT_TRUE(object == nullptr);
    // A handle to a destroyed object compares equal to null and to a handle that was never set.
    EXPECT_TRUE(object == empty);
    try {
        (void)object->Name();
        FAIL();
    } catch (const NullReferenceError& error) {
        EXPECT_STREQ(error.what(), "Null reference: the SceneObject this refers to has been destroyed");
    }
    // A new object in the freed slot is a different object.
    Ref<SceneObject> next = SceneObject::Create("B");
    EXPECT_FALSE(object);
    EXPECT_TRUE(next);
}

TEST_F(SceneGraph, WorldAndLocalValuesFollowTheParentChain) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    parent->transform().SetLocalPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    Ref<SceneObject> child = SceneObject::Create("Child", &parent->transform());
    child->transform().SetLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then translation: (0,0,1) becomes (0,0,2), then (2,0,0),
    // then (12,0,0).
    ExpectNear(child->transform().Position(), {12, 0, 0}); // +Z turned to +X, doubled
    ExpectNear(child->transform().Forward(), {1, 0, 0});

    child->transform().SetPosition({10, 5, 0});
    // The way back undoes those steps: less the parent's position it is (0,5,0), the turn about Y
    // leaves it alone, and halving gives 2.5.
    ExpectNear(child->transform().LocalPosition(), {0, 2.5f, 0});

    // Reparenting keeps the world pose by default.
    Vec3 before = child->transform().Position();
    child->transform().SetParent(nullptr);
    ExpectNear(child->transform().Position(), before);
    // The parent's scale of 2 moves into the child's local scale, so its size in the world stays
    // the same.
    ExpectNear(child->transform().LocalScale(), {2, 2, 2});
    EXPECT_EQ(child->Parent(), nullptr);
}

TEST_F(SceneGraph, ChildrenKeepTheirOrderAndAreFoundByNameOrPath) {
    Ref<SceneObject> root = SceneObject::Create("Root");
    for (const char* name : {"A", "B", "C"})
        SceneObject::Create(name, &root->transform());
    SceneObject::Create("Deep", root->transform().Find("B"));
    Transform& tr = root->transform();
    EXPECT_EQ(tr.ChildCount(), 3);
    EXPECT_EQ(tr.GetChild(1).sceneObject().Name(), "B");
    EXPECT_EQ(tr.Find("B/Deep")->sceneObject().Name(), "Deep");
    EXPECT_EQ(tr.Find("Deep"), nullptr) << "a plain name looks at direct children only";
    EXPECT_EQ(tr.Find("B/Nope"), nullptr);
    tr.GetChild(2).SetAsFirstSibling();
    // Moving C to the front shifts the others back, so the order is now C, A, B.
    EXPECT_EQ(tr.GetChild(0).sceneObject().Name(), "C");
    EXPECT_EQ(tr.GetChild(2).GetSiblingIndex(), 2);
    EXPECT_THROW(tr.GetChild(3), std::out_of_range);
    // Deep is a grandchild of Root, so making it Root's parent would close a loop; the call throws
    // instead.
    EXPECT_THROW(tr.SetParent(tr.Find("B/Deep")), std::invalid_argument) << "no cycles";
}

TEST_F(SceneGraph, FindsSeeActiveObjectsOnly) {
    Ref<SceneObject> a = SceneObject::Create("Same");
    a->SetTag("Player");
    Ref<SceneObject> b = SceneObject::Create("Same");
    b->SetTag("Player");
    // Both objects match, and the one created first is returned.
    EXPECT_EQ(world->FindObject("Same"), a.Get());
    EXPECT_EQ(world->FindAllWithTag("Player").size(), 2u);
    a->SetActive(false);
    EXPECT_EQ(world->FindWithTag("Player"), b.Get());
    EXPECT_EQ(world->FindObject("Nobody"), nullptr);
}

TEST_F(SceneGraph, KeptObjectsSurviveAndOthersGoWhenTheSceneIsReplaced) {
    Ref<SceneObject> kept = SceneObject::Create("Kept");
    Ref<SceneObject> child = SceneObject::Create("Child", &kept->transform());
    Ref<SceneObject> local = SceneObject::Create("Local");
    // Marking a child is enough to keep its parent too, while the unrelated Local is gone as soon
    // as the scene is replaced.
    KeepAcrossLoads(*child); // keeps the whole root
    world->ReplaceActiveScene("Next", -1);
    EXPECT_TRUE(kept);
    EXPECT_TRUE(child);
    EXPECT_FALSE(local);
}

TEST_F(SceneGraph, TouchPhasesFollowTheFinger) {
    std::vector<TouchPhase> phases;
    std::vector<Vec2> deltas;
    // Samples the touch as the latest frame reported it, so a call belongs after RunFrames. It
    // also requires exactly one touch, which holds even in the frame where the finger lifts.
    auto record = [&] {
        ASSERT_EQ(Input::TouchCount(), 1);
        phases.push_back(Input::GetTouch(0).phase);
        deltas.push_back(Input::GetTouch(0).deltaPosition);
    };
    TouchDown({100, 100});
    RunFrames(1);
    record();
    RunFrames(1);
    record();
    TouchMove({110, 105});
    RunFrames(1);
    record();
    TouchUp({110, 105});
    RunFrames(1);
    record();
    RunFrames(1);
    EXPECT_EQ(Input::TouchCount(), 0);
    // One phase per frame run: down, no event, move, up. The touch disappears only in the frame
    // after Ended.
    EXPECT_EQ(phases, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Stationary, TouchPhase::Moved,
                                               TouchPhase::Ended}));
    EXPECT_EQ(deltas[2], Vec2(10, 5));
    // The finger lifts where the last move left it, so the final delta is zero.
    EXPECT_EQ(deltas[3], Vec2(0, 0));
    try {
        Input::GetTouch(0);
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Touch index 0 is out of range (0 touches this frame)");
    }
}

TEST_F(SceneGraph, MouseAndKeysHaveWentDownAndWentUpForOneFrame) {
    backend.MouseDown(0);
    backend.KeyDown(KeyCode::Space);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    RunFrames(1);
    // The went-down reading lasts one frame, while the held reading stays true until the button is
    // released.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    backend.MouseUp(0);
    backend.KeyUp(KeyCode::Space);
    RunFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_FALSE(Input::GetMouseButton(7)) << "unknown buttons read as up";
}

} // namespace
