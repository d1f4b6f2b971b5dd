// Named one-shot sounds: the first exact match plays; every way of having nothing to play is a warning, never
// a crash; the sound switch and the click of the feedback manager.
#include "Managers/SoundManager.h"
#include "Managers/SoundLoop.h"
#include "Managers/FeedbackManager.h"
#include "Managers/ManagerWorld.h"
#include "Managers/PersistManager.h"
#include "Platform/Audio/AudioDevice.h"
#include "Platform/Content/SceneManager.h"
#include "Support/WaveAudioOutput.h"

#include <algorithm>
#include <cmath>

using namespace Engine;
using Velmora::Managers::FeedbackManager;
using Velmora::Managers::PersistManager;
using Velmora::Managers::SoundManager;

namespace {

// Initialised at namespace scope, so the wave output is chosen before the tests run and before one
// of them can open an audio device.
const std::filesystem::path mixedOutput = Testing::UseWaveAudioOutput();

class SoundManagerTest : public Velmora::Testing::ManagerWorld {
protected:
    SoundManagerTest() {
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow. The scene must load before Instance is called, so that the manager found
        // is the scene's own, with its list of sounds.
        EXPECT_TRUE(world->Scenes().LoadNow(1));
        sounds = &SoundManager::Instance();
    }
    // Counts requests that reached the device, which tells a sound that was started from one that
    // was turned down earlier.
    uint64_t Plays() { return AudioDevice::Current().PlayRequests(); }

    SoundManager* sounds = nullptr;
};

TEST_F(SoundManagerTest, BadSoundFilesAreReportedByNameWhenTheSceneLoads) {
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Damaged.wav': truncated: the \"data\" chunk declares 4410 bytes"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NotThere.ogg'"));
    EXPECT_EQ(world->Scenes().ActiveScene().name, "Game") << "the scene loads all the same";
}

TEST_F(SoundManagerTest, TheFirstItemWithTheExactNamePlays) {
    RunFrames(1);
    // Loading the scene logs errors for its bad sound files; they are cleared so that an empty log
    // afterwards speaks for this play alone.
    log.Clear();
    sounds->PlaySound("click");
    EXPECT_EQ(Plays(), 1u);
    EXPECT_EQ(log.Entries().size(), 0u) << "neither 'Click' nor the second 'click' (both damaged) was taken";
    EXPECT_TRUE(sounds->GetComponent<AudioSource>()->IsPlaying());
}

TEST_F(SoundManagerTest, AClickBeforeTheFirstFrameStillPlays) {
    // No frame has run yet, so the manager must be able to play without waiting for its first one.
    sounds->PlaySound("click");
    EXPECT_EQ(Plays(), 1u);
}

TEST_F(SoundManagerTest, NothingToPlayIsAWarning) {
    RunFrames(1);
    struct Case {
        const char* name;
        const char* warning;
    };
    // The rows cover a name that is absent, a name that differs only in case, clips whose file is
    // damaged or missing, and an item with no clip at all. The log is cleared on each pass, so
    // every warning must come from its own name.
    for (Case c : {Case{"nothing", "SoundManager: no sound named 'nothing' in the list of Sounds"},
                   Case{"CLICK", "no sound named 'CLICK'"},
                   Case{"broken", "Sounds (AudioSource): clip 'Sounds/Damaged' has no samples to play"},
                   Case{"lost", "clip 'Sounds/Missing' has no samples to play"},
                   Case{"empty", "SoundManager: sound 'empty' of Sounds has no clip"}}) {
        log.Clear();
        sounds->PlaySound(c.name);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning)) << c.name;
    }
    EXPECT_EQ(AudioDevice::Current().PlayingVoiceCount(), 0);
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlaysAndNothingIsSaid) {
    RunFrames(1);
    PersistManager::Instance().SetSoundsEnabled(false);
    log.Clear();
    sounds->PlaySound("click");
    // Even a name the list lacks gives no warning while sound is off, so silence in the log does
    // not prove that a name is valid.
    sounds->PlaySound("nothing");
    FeedbackManager::Instance().PlaySound();
    EXPECT_EQ(AudioDevice::Current().PlayRequests(), 0u);
    EXPECT_EQ(log.Entries().size(), 0u);

    PersistManager::Instance().SetSoundsEnabled(true);
    FeedbackManager::Instance().PlaySound();
    // The count is 1, not more: clicks asked for while sound was off are dropped, not kept for
    // later.
    EXPECT_EQ(Plays(), 1u);
}

// No scene is loaded here, so Instance yields a bare manager with no sounds and no AudioSource,
// and each test adds just the parts it needs.
class SoundManagerWithoutContentTest : public Velmora::Testing::ManagerWorld {
protected:
    AudioClip click{PcmData{1, 22050, Testing::ClickSamples()}};
};

TEST_F(SoundManagerWithoutContentTest, NoClickItemOrNoAudioSourceIsAWarning) {
    FeedbackManager::Instance().PlaySound();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SoundManager: no sound named 'click'"));
    // Adding the item moves the failure one step on: the name is now found, and the missing
    // AudioSource is what stops the play.
    SoundManager::Instance().sounds.push_back({"click", Ref<AudioClip>(&click)});
    FeedbackManager::Instance().PlaySound();
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "SoundManager: SoundManager has no AudioSource to play 'click' on"));
}

TEST_F(SoundManagerWithoutContentTest, AVariedSoundNeverRepeatsItsPitchAndStaysInItsBand) {
    SoundManager& sounds = SoundManager::Instance();
    sounds.sceneObject().AddComponent<AudioSource>();
    // The last two values are the volume, 0.7, and the pitch variation, 0.08, so pitches lie
    // between 1 - 0.08 = 0.92 and 1 + 0.08 = 1.08. The click item leaves the variation out.
    sounds.sounds.push_back({"crack", Ref<AudioClip>(&click), 0.7f, 0.08f});
    sounds.sounds.push_back({"click", Ref<AudioClip>(&click), 0.5f});
    std::vector<float> pitches;
    for (int i = 0; i < 12; ++i) {
        sounds.PlaySound("crack");
        pitches.push_back(AudioDevice::Current().LastPlay().style.pitch);
        EXPECT_FLOAT_EQ(AudioDevice::Current().LastPlay().volume, 0.7f);
    }
    for (size_t i = 0; i < pitches.size(); ++i) {
        EXPECT_GE(pitches[i], 0.92f) << i;
        EXPECT_LE(pitches[i], 1.08f) << i;
        if (i > 0) {
            // Neighbouring plays must differ by more than 0.02, so a sound repeated quickly does
            // not seem identical; plays further apart may share a pitch.
            EXPECT_GT(std::abs(pitches[i] - pitches[i - 1]), 0.02f) << i;
        }
    }
    const auto [low, high] = std::minmax_element(pitches.begin(), pitches.end());
    // The band is 0.16 wide, and twelve plays must cover more than 0.12 of it; small steps around
    // one pitch would pass the checks above but fail here.
    EXPECT_GT(*high - *low, 0.12f) << "the plays spread over the band";
    sounds.PlaySound("click");
    EXPECT_FLOAT_EQ(AudioDevice::Current().LastPlay().style.pitch, 1.0f) << "no variation: as recorded";
    EXPECT_FLOAT_EQ(AudioDevice::Current().LastPlay().volume, 0.5f);
}

// A loop of the list plays while sound is on, stops while it is off, and comes back when it is on again; a
// name the list lacks is said once.
TEST_F(SoundManagerWithoutContentTest, ALoopFollowsTheSoundSwitch) {
    SoundManager::Instance().sounds.push_back({"lick", Ref<AudioClip>(&click)});
    Ref<SceneObject> holder = SceneObject::Create("Scrape");
    const Ref<AudioSource> source = holder->AddComponent<AudioSource>();
    // The name is set before a frame runs, so the loop finds it when it first looks for its sound.
    holder->AddComponent<Velmora::Managers::SoundLoop>()->soundName = "lick";
    RunFrames(2);
    ASSERT_TRUE(AudioDevice::Current().IsOpen());
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(AudioDevice::Current().LastPlay().style.loop);
    PersistManager::Instance().SetSoundsEnabled(false);
    // The loop follows the switch from frame to frame, so one frame must pass before the source
    // stops or starts again.
    RunFrames(1);
    EXPECT_FALSE(source->IsPlaying());
    PersistManager::Instance().SetSoundsEnabled(true);
    RunFrames(1);
    EXPECT_TRUE(source->IsPlaying());

    Ref<SceneObject> other = SceneObject::Create("Nothing");
    other->AddComponent<AudioSource>();
    other->AddComponent<Velmora::Managers::SoundLoop>()->soundName = "hum";
    // Three frames pass but one warning is expected, so the loop must not repeat it every frame.
    // The count covers the whole test, so the first loop must have logged no warning either.
    RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no playable sound named 'hum' to loop"));
}

} // namespace
