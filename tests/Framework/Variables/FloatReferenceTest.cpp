// Shared float variables and the constant-or-variable fields that read them.
#include <memory>

#include "Framework/Variables/BaseReference.h"
#include "Framework/Variables/FloatReference.h"
#include "Framework/Variables/FloatVariable.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::VariablesReferences::FloatReference;
using Velmora::VariablesReferences::FloatVariable;

namespace {

// A component that reads a number through a FloatReference field, as the kit's controllers do.
class SpeedReader : public ScriptComponent {
public:
    FloatReference speed;
};

} // namespace

// The name given to the field is the key under which the JSON template below sets `speed`; both
// must change together.
VELMORA_REGISTER(SpeedReader) {
    type.Base<ScriptComponent>().Field("speed", &SpeedReader::speed);
}

namespace {

// Separate from the FloatReference suite because GoogleTest does not allow TEST and TEST_F in one
// suite; only the asset test needs a world.
class FloatReferenceTest : public Testing::HeadlessWorld {};

TEST(FloatReference, ReadsTheConstantOrTheVariableAsSwitched) {
    FloatVariable shared;
    shared.value = 4;
    // A reference starts on its constant, 0 by default. Reading the shared variable takes both the
    // cleared switch and the pointer set below.
    FloatReference byDefault, constant(2.5f), variable;
    variable.useConstant = false;
    variable.variable = &shared;

    EXPECT_EQ(byDefault.Value(), 0.0f);
    EXPECT_TRUE(constant.useConstant);
    EXPECT_EQ(constant.Value(), 2.5f);
    // The conversion to float goes through the same choice as Value(): 4 * 2 = 8.
    EXPECT_EQ(float(variable) * 2, 8.0f);
}

TEST(FloatReference, WithoutAVariableReadingIsANullReferenceError) {
    FloatReference unset;
    // With the switch off and no variable set, reading throws; it does not fall back to the
    // constant.
    unset.useConstant = false;
    EXPECT_THROW(unset.Value(), NullReferenceError);
}

TEST(FloatVariable, ChangesAddAndAreNotClamped) {
    FloatVariable health, damage;
    health.SetValue(10);
    damage.SetValue(-15);
    // 10 + (-15) = -5: the value may go below zero. ApplyChange and SetValue accept either a
    // number or another variable, whose value they then use.
    health.ApplyChange(damage);
    EXPECT_EQ(health.value, -5.0f);
    health.ApplyChange(-0.5f);
    EXPECT_EQ(health.value, -5.5f);
    damage.SetValue(health);
    EXPECT_EQ(damage.value, -5.5f);
}

// Every reader polls: a change made through one component is what the others read next.
TEST_F(FloatReferenceTest, ReadersOfOneVariableAssetSeeEachOthersChanges) {
    // Stored under the path that P1 and P2 both name, so their references lead to one variable
    // object.
    world->Resources().Add("Variables/Speed", std::make_unique<FloatVariable>());
    // The reader on "Fixed" gives only constantValue and relies on useConstant being on by
    // default.
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Players", "children": [
        {"name": "P1", "components": [{"type": "SpeedReader", "fields": {"speed":
            {"useConstant": false, "variable": {"asset": "Variables/Speed"}}}}]},
        {"name": "P2", "components": [{"type": "SpeedReader", "fields": {"speed":
            {"useConstant": false, "variable": {"asset": "Variables/Speed"}}}}]},
        {"name": "Fixed", "components": [{"type": "SpeedReader", "fields": {"speed": {"constantValue": 3}}}]}]}})");
    ASSERT_TRUE(root);
    auto readers = root->GetComponentsInChildren<SpeedReader>();
    // The checks below index the readers in child order, P1, P2, Fixed, so the count must be right
    // first.
    ASSERT_EQ(readers.size(), 3u);

    // The change goes through P1's reference and is read through P2's: 0 + 1.5 = 1.5. Fixed keeps
    // its 3.
    readers[0]->speed.variable->ApplyChange(1.5f);

    EXPECT_EQ(readers[1]->speed.Value(), 1.5f);
    EXPECT_EQ(readers[2]->speed.Value(), 3.0f);
}

TEST(FloatVariable, HasItsAssetMenuEntryAndResponseMethods) {
    const TypeInfo* type = TypeRegistry::Find("FloatVariable");
    // Both pointers are dereferenced below, so the test stops here if the type or its menu entry
    // is absent.
    ASSERT_TRUE(type && type->menu);
    EXPECT_EQ(type->menu->path, "Velmora/Game Variables/Float Variable");
    EXPECT_EQ(type->menu->defaultName, "New Float Variable");
    EXPECT_EQ(type->menu->order, 0);

    FloatVariable variable;
    ResponseList<> change;
    // The methods are found by name and called in the order added: set to 2, then add -0.5, giving
    // 1.5. The reverse order would end at 2.
    change.AddTarget(variable, "SetValue", Argument::Of(2.0f));
    change.AddTarget(variable, "ApplyChange", Argument::Of(-0.5f));
    change.Invoke();
    EXPECT_EQ(variable.value, 1.5f);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
// The obsolete generic forms still build for a type of their own.
TEST(BaseReference, TheObsoleteGenericFormsStillBuild) {
    using Velmora::VariablesReferences::BaseReference;
    using Velmora::VariablesReferences::BaseVariable;
    struct IntVariable : BaseVariable<int> {};
    IntVariable variable;
    variable.SetValue(4);
    variable.ApplyChange(10); // does nothing in the generic form
    BaseReference<int, IntVariable> reference;
    reference.useConstant = false;
    reference.variable = &variable;
    // Still 4, not 14, because the generic ApplyChange adds nothing.
    EXPECT_EQ(reference.Value(), 4);
}
#pragma GCC diagnostic pop

} // namespace
