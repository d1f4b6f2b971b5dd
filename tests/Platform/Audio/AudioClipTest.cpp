// Sound assets: WAV and Ogg Vorbis files found by their first bytes; missing, damaged and escaping files are
// reported by name and leave an empty clip, never a failed scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "Platform/Audio/AudioClip.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"
#include "Support/WaveAudioOutput.h"

using namespace Engine;

namespace {

class AudioClipTest : public Testing::HeadlessWorld {
protected:
    AudioClipTest() { UseAssets(VELMORA_TEST_DATA "/Assets"); }
};

TEST_F(AudioClipTest, DecodesOggVorbis) {
    Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/Tone");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->HasSamples()) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(clip->Frequency(), 11025);
    EXPECT_NEAR(clip->Length(), 0.25f, 0.01f);
}

// Two streams one after another (a chained file) play one after the other, not the first alone.
TEST_F(AudioClipTest, AChainedOggFilePlaysEveryStream) {
    std::vector<uint8_t> chained = Testing::ReadBytes(VELMORA_TEST_DATA "/Assets/Sounds/Tone.ogg");
    const size_t single = chained.size();
    chained.insert(chained.end(), chained.begin(), chained.begin() + static_cast<std::ptrdiff_t>(single));
    AudioClip clip;
    ASSERT_TRUE(clip.LoadBytes(chained, "chained.ogg")) << (log.Entries().empty() ? "" : log.Entries().back().message);
    EXPECT_EQ(clip.Channels(), 1);
    EXPECT_NEAR(clip.Length(), 0.5f, 0.02f);
}

// A relative assets folder is fixed once: the clip's file is joined to it once, and a later change of the
// current folder does not move it.
TEST_F(AudioClipTest, ARelativeAssetsFolderIsResolvedOnceFromTheOptionOrTheEnvironment) {
    const std::filesystem::path start = std::filesystem::current_path();
    const std::filesystem::path absolute = std::filesystem::path(VELMORA_TEST_DATA) / "Assets";
    const std::filesystem::path relative = std::filesystem::relative(absolute, start);
    ASSERT_TRUE(relative.is_relative());

    ::setenv(ContentPaths::EnvironmentVariable, relative.c_str(), 1);
    ContentPaths::ClearOverride();
    EXPECT_EQ(ContentPaths::AssetsRoot(), absolute.lexically_normal());
    ::unsetenv(ContentPaths::EnvironmentVariable);

    UseAssets(relative);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    EXPECT_EQ(ContentPaths::AssetsRoot(), absolute.lexically_normal());
    Ref<AudioClip> clip = Resources::Load<AudioClip>("Sounds/Tone");
    std::filesystem::current_path(start);
    ASSERT_TRUE(clip);
    EXPECT_TRUE(clip->HasSamples()) << (log.Entries().empty() ? "" : log.Entries().back().message);
}

TEST_F(AudioClipTest, BadFilesAreReportedByNameAndPlayNothing) {
    struct Case {
        const char* asset;
        const char* logged;
    };
    for (Case c :
         {Case{"Sounds/Truncated", "Truncated.wav': truncated: the \"data\" chunk declares 1000 bytes"},
          Case{"Sounds/Missing", "NotThere.wav': open for reading"},
          Case{"Sounds/Escaping", "'../../../etc/passwd' is not a path inside the assets folder"}}) {
        log.Clear();
        Ref<AudioClip> clip = Resources::Load<AudioClip>(c.asset);
        ASSERT_TRUE(clip) << c.asset;
        EXPECT_FALSE(clip->HasSamples()) << c.asset;
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.asset;
    }
}

TEST_F(AudioClipTest, DamagedOggAndUnknownBytesAreRefused) {
    const std::vector<uint8_t> ogg = Testing::ReadBytes(VELMORA_TEST_DATA "/Assets/Sounds/Tone.ogg");
    ASSERT_GT(ogg.size(), 200u);
    std::vector<uint8_t> damaged(ogg.begin(), ogg.begin() + 60);
    std::vector<uint8_t> garbage(ogg.size(), 0x5A);
    struct Case {
        const char* label;
        std::vector<uint8_t> bytes;
        const char* logged;
    };
    for (const Case& c : {Case{"cut.ogg", damaged, "Cannot decode sound file 'cut.ogg'"},
                          Case{"noise.bin", garbage, "neither a WAV (RIFF/WAVE) nor an Ogg Vorbis file"}}) {
        AudioClip clip;
        EXPECT_FALSE(clip.LoadBytes(c.bytes, c.label));
        EXPECT_FALSE(clip.HasSamples());
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.logged)) << c.label;
    }
}

// Streams found by fuzzing: the decoder forgot memory on its way out, asked for gigabytes, or freed list
// entries it never filled; one named a sample rate no output can play; one has a comment count that only
// the comment packet gathered across its pages shows to be too large (the decoder then read a list it never
// allocated).
TEST_F(AudioClipTest, HostileOggHeadersAreRefusedWithoutLeaksOrHugeAllocations) {
    for (const char* name : {"bad-codebook.ogg", "huge-comment.ogg", "unfilled-comments.ogg", "bad-rate.ogg",
                             "lost-comment-list.ogg"}) {
        AudioClip clip;
        EXPECT_FALSE(clip.LoadFile(std::filesystem::path(VELMORA_TEST_DATA "/Assets/Damaged") / name))
            << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(name) + "': ")) << name;
    }
}

// A stream whose samples decode to values far outside -1..1 (found by fuzzing): they are clamped, not left to
// overflow the conversion to 16 bits. Tone.ogg converts exactly as the decoder's own conversion does.
TEST_F(AudioClipTest, SamplesAreRoundedAndClampedTo16Bits) {
    // The second has codewords of 31 bits, whose masks wrap in the decoder's bit reader; the third a codebook
    // of no dimensions, whose setup arithmetic gives infinities.
    for (const char* name : {"wild-samples.ogg", "long-codewords.ogg", "empty-codebook.ogg"}) {
        AudioClip wild;
        const bool decoded = wild.LoadFile(std::filesystem::path(VELMORA_TEST_DATA "/Assets/Damaged") / name);
        EXPECT_EQ(decoded, wild.HasSamples()) << name;
    }

    const std::vector<uint8_t> ogg = Testing::ReadBytes(VELMORA_TEST_DATA "/Assets/Sounds/Tone.ogg");
    int channels = 0, rate = 0;
    short* reference = nullptr;
    const int frames = stb_vorbis_decode_memory(ogg.data(), static_cast<int>(ogg.size()), &channels, &rate,
                                                &reference);
    ASSERT_GT(frames, 0);
    AudioClip tone;
    ASSERT_TRUE(tone.LoadBytes(ogg, "Tone.ogg"));
    const std::vector<int16_t> expected(reference, reference + frames * channels);
    std::free(reference);
    EXPECT_EQ(tone.Pcm().samples, expected);
}

} // namespace
