// Variables driving mixer parameters every frame: decibels from a linear volume, and a curve over the
// variable's place between min and max.
#include <cmath>
#include <limits>

#include "Framework/UIElements/AudioParameterSetter.h"
#include "Framework/UIElements/AudioVolumeSetter.h"
#include "Framework/Variables/FloatVariable.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::UIElements::AudioParameterSetter;
using Velmora::UIElements::AudioVolumeSetter;
using Velmora::VariablesReferences::FloatVariable;

namespace {

class AudioSettersTest : public Testing::HeadlessWorld {
protected:
    AudioSettersTest() {
        UseAssets(VELMORA_TEST_DATA "/UIElements/Assets");
        mixer = Resources::Load<AudioMixer>("Audio/Mixer");
        level = Resources::Load<FloatVariable>("Variables/Level");
    }
    float Parameter(const char* name) {
        // NaN compares unequal to everything and lies near nothing, so if GetFloat leaves value
        // unwritten the caller's expectation fails instead of passing on a leftover number.
        float value = std::numeric_limits<float>::quiet_NaN();
        mixer->GetFloat(name, value);
        return value;
    }

    Ref<AudioMixer> mixer;
    Ref<FloatVariable> level;
};

TEST_F(AudioSettersTest, LinearVolumeBecomesDecibelsAndZeroIsMinusEighty) {
    struct Case {
        float volume;
        float decibels;
    };
    // The rule is 20 * log10(volume): 0.5 gives -6.0206 and 0.1 gives -20. Volumes above 1 are not
    // capped, so 2 gives +6.0206. Zero, negative numbers and NaN have no usable logarithm and all
    // land on the floor of -80.
    for (Case c : {Case{1, 0}, Case{0.5f, -6.0206f}, Case{0.1f, -20}, Case{2, 6.0206f}, Case{0, -80},
                   Case{-1, -80}, Case{std::numeric_limits<float>::quiet_NaN(), -80}})
        EXPECT_NEAR(AudioVolumeSetter::ToDecibels(c.volume), c.decibels, 1e-3) << c.volume;
}

TEST_F(AudioSettersTest, TheVolumeSetterFollowsItsVariableEveryFrame) {
    Ref<SceneObject> root =
        LoadText(R"({"template": {"name": "Volume", "components": [{"type": "AudioVolumeSetter",
        "fields": {"mixer": {"asset": "Audio/Mixer"}, "parameterName": "MasterVolume",
                   "variable": {"useConstant": false, "variable": {"asset": "Variables/Level"}}}}]}})");
    ASSERT_TRUE(root);
    // The template names the same asset path as the fixture's level, so a value written here is
    // what the setter reads in the next frame.
    level->value = 0.5f;
    RunFrames(1);
    EXPECT_NEAR(Parameter("MasterVolume"), -6.0206f, 1e-3);
    level->value = 0;
    RunFrames(1);
    EXPECT_EQ(Parameter("MasterVolume"), -80);
    // As plain arithmetic -80 dB would be a gain of 0.0001. The mixer is expected to treat it as
    // full silence, so the comparison with 0 is exact.
    EXPECT_EQ(mixer->GroupGain(0), 0);
}

TEST_F(AudioSettersTest, TheParameterSetterLooksUpTheCurveAtTheClampedPlace) {
    // Both tangents equal the slope between the keys, (1000 - 100) / 1 = 900, which makes the
    // curve a straight line and the expected values easy to work out. With min 10 and max 20, a
    // variable of 12.5 sits at 0.25 and gives 100 + 0.25 * 900 = 325. Values of 5 and 99 are
    // clamped to the two end keys.
    Ref<SceneObject> root =
        LoadText(R"({"template": {"name": "Filter", "components": [{"type": "AudioParameterSetter",
        "fields": {"mixer": {"asset": "Audio/Mixer"}, "parameterName": "Cutoff",
                   "variable": {"useConstant": false, "variable": {"asset": "Variables/Level"}},
                   "min": {"constantValue": 10}, "max": {"constantValue": 20},
                   "curve": {"keys": [{"time": 0, "value": 100, "inTangent": 900, "outTangent": 900},
                                      {"time": 1, "value": 1000, "inTangent": 900, "outTangent": 900}]}}}]}})");
    ASSERT_TRUE(root);
    struct Case {
        float variable;
        float parameter;
    };
    for (Case c :
         {Case{5, 100}, Case{10, 100}, Case{12.5f, 325}, Case{15, 550}, Case{20, 1000}, Case{99, 1000}}) {
        level->value = c.variable;
        RunFrames(1);
        EXPECT_NEAR(Parameter("Cutoff"), c.parameter, 1e-3) << c.variable;
    }
    auto setter = root->GetComponent<AudioParameterSetter>();
    // The variable is still 99 from the last case, so its place would be 89 / 0. An empty range
    // has to count as place 0, which gives the first key's 100.
    setter->max = Velmora::VariablesReferences::FloatReference(10); // min equals max
    RunFrames(1);
    EXPECT_EQ(Parameter("Cutoff"), 100);
}

TEST_F(AudioSettersTest, AMissingMixerIsReportedByTheEngine) {
    ASSERT_TRUE(LoadText(R"({"template": {"name": "Volume", "components": [
        {"type": "AudioVolumeSetter", "fields": {"parameterName": "MasterVolume"}}]}})"));
    // Loading succeeds without a mixer. The failure comes from the component's first frame, and it
    // is logged with the component and object names instead of escaping from RunFrames.
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "in AudioVolumeSetter.OnFrame of Volume"));
}

} // namespace
