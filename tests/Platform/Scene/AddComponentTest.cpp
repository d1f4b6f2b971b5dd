// The handle AddComponent returns when the component's creation step destroys its own object.
#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Removes its object from inside its creation step, as a duplicate manager does.
class SelfRemover : public ScriptComponent {
public:
    void OnCreate() override { DestroyImmediate(Ref<SceneObject>(&sceneObject())); }
};

class AddComponentTest : public Testing::HeadlessWorld {};

TEST_F(AddComponentTest, AComponentDestroyedByItsCreationStepComesBackAbsent) {
    auto object = SceneObject::Create("Doomed");
    Ref<SelfRemover> added = object->AddComponent<SelfRemover>();
    EXPECT_FALSE(added);
    EXPECT_FALSE(object);
    EXPECT_EQ(world->FindObject("Doomed"), nullptr);
}

} // namespace

VELMORA_REGISTER(SelfRemover) {
    type.Base<ScriptComponent>();
}
