// A shared number shown as an image's fill, clamped at both ends.
#include "Framework/UIElements/ImageFillSetter.h"
#include "Framework/Variables/FloatVariable.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::UIElements::ImageFillSetter;
using Velmora::VariablesReferences::FloatReference;
using Velmora::VariablesReferences::FloatVariable;

namespace {

class ImageFillSetterTest : public Testing::HeadlessWorld {
protected:
    ImageFillSetterTest() {
        Ref<SceneObject> object = SceneObject::Create("Health Bar");
        image = object->AddComponent<Image>();
        setter = object->AddComponent<ImageFillSetter>();
        // The link to the image is made by hand here, although both components sit on the same
        // object. Tests that leave min alone rely on its default.
        setter->image = image;
    }
    Ref<Image> image;
    Ref<ImageFillSetter> setter;
};

TEST_F(ImageFillSetterTest, TheFillIsTheVariablesPlaceBetweenMinAndMaxClamped) {
    struct Case {
        float value, min, max, fill;
    };
    // The fill is (value - min) / (max - min), clamped to 0..1. For 25 in 20..30 that is 5 / 10 =
    // 0.5, and for 2.5 in 10..0 it is -7.5 / -10 = 0.75. The range 7..7 would divide by zero and
    // must give 0.
    const Case cases[] = {
        {5, 0, 10, 0.5f},   {-3, 0, 10, 0},
        {12, 0, 10, 1},     {0, 0, 10, 0},
        {10, 0, 10, 1},     {7, 7, 7, 0},
        {25, 20, 30, 0.5f}, {2.5f, 10, 0, 0.75f} /* a reversed range runs backwards */,
    };
    for (const Case& c : cases) {
        setter->variable = FloatReference(c.value);
        setter->min = FloatReference(c.min);
        setter->max = FloatReference(c.max);
        RunFrames(1);
        EXPECT_FLOAT_EQ(image->fillAmount, c.fill) << c.value << " in " << c.min << ".." << c.max;
    }
}

TEST_F(ImageFillSetterTest, AChangedVariableShowsOnTheNextFrame) {
    auto health = std::make_unique<FloatVariable>();
    // Ownership moves into the world's resources, so the test keeps only the reference that Add
    // returns, cast back to the concrete type.
    FloatVariable& variable =
        static_cast<FloatVariable&>(world->Resources().Add("Variables/Health", std::move(health)));
    // Without this the setter would go on reading the reference's constant and ignore the
    // variable.
    setter->variable.useConstant = false;
    setter->variable.variable = Ref<FloatVariable>(&variable);
    setter->max = FloatReference(100);
    variable.value = 40;
    RunFrames(1);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.4f);
    // 40 - 50 leaves -10, a place of -0.1, which is shown as an empty bar. The variable itself is
    // not expected to be clamped.
    variable.ApplyChange(-50);
    RunFrames(1);
    EXPECT_FLOAT_EQ(image->fillAmount, 0);
}

TEST_F(ImageFillSetterTest, AMissingImageIsReportedAsANullReference) {
    setter->image.Reset();
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Null reference"));
}

} // namespace
