// Mixer parameters by name and group gains through the tree.
#include <gtest/gtest.h>

#include "Platform/Audio/AudioMixer.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Loads mixer assets from the test data and checks parameters read and written by name, and the
// gains of groups in the tree. Parameters that drive a group hold decibels while gains are linear
// factors, so a level set on the master shows up multiplied into the groups below it. Unknown
// names and broken trees are reported in the log and still leave usable results.
class AudioMixerTest : public Testing::HeadlessWorld {
protected:
    AudioMixerTest() { UseAssets(VELMORA_TEST_DATA "/Assets"); }
};

TEST_F(AudioMixerTest, ParametersAreSetAndReadByName) {
    Ref<AudioMixer> mixer = Resources::Load<AudioMixer>("Audio/Main");
    ASSERT_TRUE(mixer);
    // A marker value: a GetFloat that returned true without writing would leave 123 behind.
    float value = 123;
    EXPECT_TRUE(mixer->GetFloat("EffectsVolume", value));
    EXPECT_EQ(value, -6);
    EXPECT_TRUE(mixer->SetFloat("Cutoff", 800));
    EXPECT_TRUE(mixer->GetFloat("Cutoff", value));
    EXPECT_EQ(value, 800);

    value = 123;
    EXPECT_FALSE(mixer->GetFloat("Nope", value));
    EXPECT_EQ(value, 123);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_FALSE(mixer->SetFloat("Nope", 1));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "an unknown name is reported once, not every frame";
    EXPECT_TRUE(log.Contains("AudioMixer 'Audio/Main': parameter 'Nope' is not an exposed parameter"));

    // NaN is refused and the 800 stored before stays in place.
    EXPECT_FALSE(mixer->SetFloat("Cutoff", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(mixer->GetFloat("Cutoff", value));
    EXPECT_EQ(value, 800);
}

TEST_F(AudioMixerTest, GroupGainMultipliesItsAncestorsLevels) {
    Ref<AudioMixer> mixer = Resources::Load<AudioMixer>("Audio/Main");
    ASSERT_TRUE(mixer);
    const int effects = mixer->FindGroup("Effects");
    const int music = mixer->FindGroup("Music");
    EXPECT_EQ(mixer->FindGroup(""), 0);
    EXPECT_EQ(mixer->FindGroup("Voices"), -1);
    // The parameter stands at -6 dB, and 10^(-6/20) is about 0.501.
    EXPECT_NEAR(mixer->GroupGain(effects), 0.501f, 0.001f);
    EXPECT_FLOAT_EQ(mixer->GroupGain(music), 1);

    // By the formula -80 dB would be a factor of 0.0001, but this level counts as full silence and
    // gives exactly 0.
    mixer->SetFloat("MasterVolume", -80);
    EXPECT_EQ(mixer->GroupGain(effects), 0);
    EXPECT_EQ(mixer->GroupGain(music), 0);
    // 10^(20/20) is 10, so levels above 0 dB amplify and are not cut off at 1.
    mixer->SetFloat("MasterVolume", 20);
    EXPECT_NEAR(mixer->GroupGain(music), 10, 1e-4);
    // An index outside the tree, such as the -1 that FindGroup returns for an unknown name, leaves
    // the sound at its own level.
    EXPECT_EQ(mixer->GroupGain(-1), 1);
    EXPECT_EQ(mixer->GroupGain(99), 1);
}

TEST_F(AudioMixerTest, ATangledTreeIsReportedAndStillEnds) {
    Ref<AudioMixer> mixer = Resources::Load<AudioMixer>("Audio/Tangled");
    ASSERT_TRUE(mixer);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "group 'C' names an unknown parent 'Lost'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "group 'B' names an unknown parameter 'Nowhere'"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is its own ancestor"));
    // Asking for the gain of a group that is its own ancestor must still return. The broken links
    // in this asset leave every gain at 1.
    for (int group = 0; group < 3; ++group)
        EXPECT_EQ(mixer->GroupGain(group), 1);
}

} // namespace
