// Playback through the real OpenAL path into the wave-file writer: a click is heard in the mixed output, a
// mixer level silences it, one-shots overlap on the voice pool, and a missing device leaves the game running.
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Audio/AudioSource.h"
#include "Platform/Audio/WavDecoder.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"
#include "Support/WaveAudioOutput.h"

using namespace Engine;

namespace {

// Plays clips through audio sources on the current AudioDevice, whose mixed output goes to a wave
// file, then judges either the device's counters and last request or the loudest sample in that
// file. The path is set up at namespace scope, ahead of the tests, and shared by them. A peak can
// be read only once the world is gone, so measuring it is the last step of a test.
const std::filesystem::path mixedOutput = Testing::UseWaveAudioOutput();

class AudioDeviceTest : public Testing::HeadlessWorld {
protected:
    // The click is built in memory as one channel at 22050 Hz. Its name is what the warning about
    // a disabled source quotes.
    AudioDeviceTest() : click(PcmData{1, 22050, Testing::ClickSamples()}) {
        UseAssets(VELMORA_TEST_DATA "/Assets");
        click.SetName("Click");
    }

    // The object's name matters: the warning about an empty clip starts with "Speaker".
    Ref<AudioSource> MakeSource() {
        Ref<SceneObject> holder = SceneObject::Create("Speaker");
        return holder->AddComponent<AudioSource>();
    }

    // Lets the writer mix for a while in real time, closes the device (which completes the file) and returns
    // the loudest sample written.
    int MixAndMeasurePeak() {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // The world pointer is null from here on, so a test cannot run frames or play sounds after
        // measuring.
        world.reset();
        const std::vector<uint8_t> bytes = Testing::ReadBytes(mixedOutput);
        std::string problem;
        auto pcm = WavDecoder::Decode(bytes, &problem);
        // An unreadable file leaves the peak at 0, which the silence tests expect; this check
        // makes them fail all the same.
        EXPECT_TRUE(pcm) << problem;
        // An int, because the magnitude of the lowest 16-bit sample, -32768, is one more than
        // int16_t can hold.
        int peak = 0;
        if (pcm)
            for (int16_t sample : pcm->samples)
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    }

    AudioClip click;
};

TEST_F(AudioDeviceTest, AClickIsReallyMixed) {
    Ref<AudioSource> source = MakeSource();
    source->PlayOneShot(click);
    ASSERT_TRUE(AudioDevice::Current().IsOpen());
    EXPECT_TRUE(source->IsPlaying());
    RunFrames(3);
    // 2000 is about 6% of the 16-bit full scale: clearly not silence, without tying the test to an
    // exact mixing level.
    EXPECT_GT(MixAndMeasurePeak(), 2000);
}

TEST_F(AudioDeviceTest, AMixerGroupAtMinusEightyIsSilent) {
    Ref<AudioSource> source = MakeSource();
    source->mixer = Resources::Load<AudioMixer>("Audio/Main");
    source->outputGroup = "Effects";
    // The source plays through the "Effects" group while the level turned down is "MasterVolume",
    // so exact silence shows that the parameter reaches a source routed to that group.
    source->mixer->SetFloat("MasterVolume", -80);
    source->PlayOneShot(click);
    RunFrames(3);
    EXPECT_EQ(MixAndMeasurePeak(), 0);
}

TEST_F(AudioDeviceTest, OneShotsOverlapUntilThePoolIsFull) {
    Ref<AudioSource> source = MakeSource();
    source->PlayOneShot(click);
    source->PlayOneShot(click, 0.5f);
    AudioDevice& device = AudioDevice::Current();
    EXPECT_EQ(device.PlayingVoiceCount(), 2);
    // Two voices are already playing, so the last two requests of this loop find the pool full.
    // Requests reach VoiceCount + 2 while playing voices stop at VoiceCount.
    for (int i = 0; i < AudioDevice::VoiceCount; ++i)
        source->PlayOneShot(click);
    EXPECT_EQ(device.PlayingVoiceCount(), AudioDevice::VoiceCount) << "the oldest voice is taken over";
    EXPECT_EQ(device.PlayRequests(), static_cast<uint64_t>(AudioDevice::VoiceCount + 2));
}

TEST_F(AudioDeviceTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    Ref<AudioSource> first = MakeSource();
    Ref<AudioSource> second = MakeSource();
    first->PlayOneShot(click);
    second->PlayOneShot(click);
    first->SetEnabled(false);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // The refused request must not take a voice either, or the count of 0 at the end would fail.
    first->PlayOneShot(click);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "cannot play 'Click' while disabled or inactive"));
    DestroyImmediate(Ref<SceneObject>(&second->sceneObject()));
    EXPECT_EQ(AudioDevice::Current().PlayingVoiceCount(), 0);
}

TEST_F(AudioDeviceTest, WithoutADeviceSoundIsOffOnceAndTheGameGoesOn) {
    // Added before the first sound, so this device is the one the source plays on; the check on
    // Current() below confirms it.
    AudioDevice& device = world->AddService<AudioDevice>("No Such Output");
    EXPECT_FALSE(device.IsOpen());
    Ref<AudioSource> source = MakeSource();
    for (int i = 0; i < 3; ++i)
        source->PlayOneShot(click);
    RunFrames(2);
    EXPECT_EQ(&AudioDevice::Current(), &device);
    // Requests are counted even though nothing can be heard, while the warning is given once for
    // all three.
    EXPECT_EQ(device.PlayRequests(), 3u);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio device: sound is off"));
}

TEST_F(AudioDeviceTest, OpenedInTheBackgroundTheFirstClickIsStillMixed) {
    world->AddService<AudioDevice>(std::string{}, AudioOpening::InBackground);
    Ref<AudioSource> source = MakeSource();
    source->PlayOneShot(click);
    // Asked straight after the request, with no frame run in between: the source must count as
    // playing even if the device is still being opened.
    EXPECT_TRUE(source->IsPlaying());
    RunFrames(3);
    EXPECT_GT(MixAndMeasurePeak(), 2000);
}

TEST_F(AudioDeviceTest, AMissingDeviceOpenedInTheBackgroundWarnsOnceByTheEndOfTheFirstFrame) {
    AudioDevice& device = world->AddService<AudioDevice>("No Such Output", AudioOpening::InBackground);
    // No sound has been asked for yet, so the warning has to come from the frame itself and not
    // from a play request.
    RunFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No audio device: sound is off"));
    MakeSource()->PlayOneShot(click);
    RunFrames(2);
    EXPECT_FALSE(device.IsOpen());
    EXPECT_EQ(device.PlayRequests(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

TEST_F(AudioDeviceTest, AnEmptyClipIsReportedByWhoAskedForIt) {
    AudioClip empty;
    empty.SetName("Broken");
    MakeSource()->PlayOneShot(empty);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Speaker (AudioSource): clip 'Broken' has no samples to play"));
}

} // namespace

namespace {

TEST_F(AudioDeviceTest, ALoopingSourcePlaysPastItsClipUntilStopped) {
    Ref<AudioSource> source = MakeSource();
    source->clip = Ref<AudioClip>(&click);
    source->loop = true;
    source->Play();
    EXPECT_TRUE(AudioDevice::Current().LastPlay().style.loop);
    // Three times the click's length: a voice that does not loop has long finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(click.Length() * 1000 * 3) + 100));
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // The source's loop flag is still true here, and the one-shot passes its own volume and pitch,
    // so the record shows which settings each kind of play uses.
    source->PlayOneShot(click, 0.5f, 1.2f);
    const AudioDevice::PlayRecord& last = AudioDevice::Current().LastPlay();
    EXPECT_FALSE(last.style.loop) << "a one-shot never repeats, whatever the source's own clip does";
    EXPECT_FLOAT_EQ(last.style.pitch, 1.2f);
    EXPECT_FLOAT_EQ(last.volume, 0.5f);
}

TEST_F(AudioDeviceTest, ALoopTurnedDownToNothingIsSilentAtOnce) {
    Ref<AudioSource> source = MakeSource();
    source->clip = Ref<AudioClip>(&click);
    source->loop = true;
    source->Play();
    // Set after Play, so the change must reach a voice that is already going. A single sample
    // mixed at the old level would make the peak differ from 0.
    source->SetVolume(0);
    RunFrames(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(MixAndMeasurePeak(), 0);
}

} // namespace
