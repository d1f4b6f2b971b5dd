// Sound assets: WAV and Ogg Vorbis files found by their first bytes; missing, damaged and escaping files are
// reported by name and leave an empty clip, never a failed scene.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
// entries it never filled; one named a sample rate no output can play.
TEST_F(AudioClipTest, HostileOggHeadersAreRefusedWithoutLeaksOrHugeAllocations) {
    for (const char* name :
         {"bad-codebook.ogg", "huge-comment.ogg", "unfilled-comments.ogg", "bad-rate.ogg"}) {
        AudioClip clip;
        EXPECT_FALSE(clip.LoadFile(std::filesystem::path(VELMORA_TEST_DATA "/Assets/Damaged") / name))
            << name;
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(name) + "': ")) << name;
    }
}

} // namespace
