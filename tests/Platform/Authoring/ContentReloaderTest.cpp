// Content saved while the game runs: seen on the next frames through the file watcher, applied in place for
// data assets and by replacement for templates; a bad save changes nothing and says what is wrong.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/Analytics/AnalyticsSettings.h"
#include "Platform/Audio/AudioClip.h"
#include "Platform/Authoring/ContentReloader.h"
#include "Platform/Content/Resources.h"
#include "Platform/Rendering/ImageFile.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/UI/FontCache.h"
#include "Platform/UI/Text.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Saves content files under a running world and checks what the reloader makes of them. The
// fixture fills a temporary assets folder and starts the reloader; a test then loads something,
// writes over its file and runs frames until the change shows, since it arrives through the
// watcher and not at the moment of saving. Results are read from the loaded objects, from the
// reloader's current problem and from the log. Loading comes first, because a file the game has
// not loaded is left alone.
class ContentReloaderTest : public Testing::HeadlessWorld {
protected:
    ContentReloaderTest() {
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "Resources");
        Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 7}})");
        Save("Resources/Thing.json",
             R"({"template": {"name": "Thing", "transform": {"position": [1, 0, 0]}}})");
        UseAssets(assets);
        // Started once the folder is filled and set as the assets root, so the files written above
        // are the starting content and not changes to it.
        reloader = &ContentReloader::Start();
    }
    ~ContentReloaderTest() override {
        // Members of the base class outlive this body, so without the reset the world would still
        // be running while its files are deleted.
        world.reset();
        std::filesystem::remove_all(assets);
    }
    // Written as an editor saving over the file would: the watcher sees the close after writing.
    void Save(const std::string& relative, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, so the file is written
        // and closed before Save returns.
        std::ofstream(assets / relative) << text;
    }

    // Initialised before the constructor's body runs, which already needs it. The process id keeps
    // test processes running at the same time out of each other's folders.
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("velmora-reload-" + std::to_string(::getpid()));
    ContentReloader* reloader = nullptr;
};

// Files that are not content but what content names: an image, a sound and a font, each loaded by its users'
// cache and then saved over with another of its kind.
class MediaReloadTest : public ContentReloaderTest {
protected:
    MediaReloadTest() {
        for (const char* folder : {"Textures", "Sounds", "Fonts"})
            std::filesystem::create_directories(assets / folder);
        RunFrames(1); // the watcher takes in the new folders
        WritePng("Textures/Wood.png", 2);
        Copy("Sounds/Click.ogg", "Sounds/Tap.ogg");
        // The clip is loaded as "Tap", but the file saved over later is the sound it names, so a
        // reload has to find its way from the sound file to the clip.
        Save("Resources/Tap.json", R"({"asset": "AudioClip", "fields": {"file": "Sounds/Tap.ogg"}})");
        Copy("Fonts/DejaVuSans.ttf", "Fonts/Label.ttf");
        RunFrames(1); // their saves pass before anything uses them
        texture = TextureCache::Shared().Load("Textures/Wood.png");
        clip = Resources::Load<AudioClip>("Tap");
        font = FontCache::Of(*world).Find("Fonts/Label.ttf");
    }
    // The shared cache is not part of the world. Left filled, it could hand the next test this
    // test's texture for the same relative path.
    ~MediaReloadTest() override { TextureCache::Shared().Clear(); }

    void WritePng(const std::string& relative, int size) {
        std::string error;
        ASSERT_TRUE(ImageFile::WritePng(assets / relative, Bitmap(size, size, 4), &error)) << error;
    }
    void Copy(const std::string& shipped, const std::string& relative) {
        // Used both to create a file and to save over it; without this option the second copy
        // would throw.
        std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) + "/assets/" + shipped, assets / relative,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::shared_ptr<const Texture> texture;
    Ref<AudioClip> clip;
    const Font* font = nullptr;
};

TEST_F(MediaReloadTest, EveryUserHasTheNewImageSoundAndFont) {
    ASSERT_TRUE(clip && font);
    const float length = clip->Length();
    const float advance = font->GlyphOrFallback(U'A').advance;
    Ref<Text> label = SceneObject::Create("Label")->AddComponent<Text>();
    label->font = "Fonts/Label.ttf";
    label->text = "AW";
    // In "AW" the position of the last item depends on the advance of the first letter, so a
    // layout kept from the old font would show as an unchanged x.
    const float width = label->Layout(Vec2{400, 100}).back().rect.x;
    WritePng("Textures/Wood.png", 4);
    Copy("Sounds/Success.ogg", "Sounds/Tap.ogg");
    Copy("Fonts/CherryBomb-Regular.otf", "Fonts/Label.ttf");
    // All three files are saved before a frame runs, and each is waited for on its own, so the
    // order in which the changes are taken in does not matter.
    EXPECT_TRUE(RunFramesUntil([&] { return texture->Width() == 4; })) << "the same texture, new pixels";
    EXPECT_TRUE(RunFramesUntil([&] { return clip->Length() != length; })) << "the same clip, new samples";
    EXPECT_TRUE(RunFramesUntil([&] { return font->Generation() == 1; })) << "the same font, new glyphs";
    EXPECT_NE(font->GlyphOrFallback(U'A').advance, advance);
    EXPECT_NE(label->Layout(Vec2{400, 100}).back().rect.x, width) << "the label laid out anew with the new font";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Reloaded Sounds/Tap.ogg: 1 sound clip ("));
}

TEST_F(MediaReloadTest, AFileThatDoesNotReadKeepsWhatItsUsersHave) {
    ASSERT_TRUE(clip && font);
    const float length = clip->Length();
    for (const char* file : {"Textures/Wood.png", "Sounds/Tap.ogg", "Fonts/Label.ttf"}) {
        Save(file, "half a file");
        // Waiting until the problem names this file proves that the bad save was seen. Without
        // that, the checks below would pass simply because nothing had happened yet.
        EXPECT_TRUE(RunFramesUntil([&] { return reloader->Problem().find(file) != std::string::npos; }))
            << file << " gave: " << reloader->Problem();
    }
    EXPECT_EQ(texture->Width(), 2);
    // A failed read must not swap in the placeholder image either, which the width alone might not
    // reveal.
    EXPECT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(clip->Length(), length);
    EXPECT_EQ(font->Generation(), 0u);
}

TEST_F(ContentReloaderTest, ADataAssetTakesItsNewFieldsInPlace) {
    Ref<AnalyticsSettings> settings = Resources::Load<AnalyticsSettings>("Settings");
    ASSERT_EQ(settings->batchSize, 7);
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 9}})");
    // Watched through the reference taken before the save, so it becomes true only if the existing
    // object is changed.
    EXPECT_TRUE(RunFramesUntil([&] { return settings->batchSize == 9; }));
    EXPECT_EQ(Resources::Load<AnalyticsSettings>("Settings").Get(), settings.Get()) << "the same object";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Reloaded Resources/Settings.json: "));
}

TEST_F(ContentReloaderTest, ATemplateIsReplacedAndTheOldOneStaysValid) {
    Ref<SceneObject> before = Resources::Load<SceneObject>("Thing");
    Save("Resources/Thing.json", R"({"template": {"name": "Thing", "transform": {"position": [2, 0, 0]}}})");
    // Asks by name again after each frame: the new template is another object, and the reference
    // held in before would never show the 2.
    EXPECT_TRUE(RunFramesUntil(
        [&] { return Resources::Load<SceneObject>("Thing")->transform().LocalPosition().x == 2; }));
    EXPECT_TRUE(before) << "what still refers to the old template keeps it";
    EXPECT_EQ(before->transform().LocalPosition().x, 1);
}

TEST_F(ContentReloaderTest, ABadSaveKeepsTheLastGoodContentUntilTheNextGoodOne) {
    Ref<AnalyticsSettings> settings = Resources::Load<AnalyticsSettings>("Settings");
    struct Bad {
        const char* text;
        const char* problem;
    };
    // Three ways to be wrong: text cut off in the middle, a known field with a value of the wrong
    // type, and a field the type does not have.
    for (const Bad& bad :
         {Bad{R"({"asset": "AnalyticsSettings", "fie)", "malformed JSON"},
          Bad{R"({"asset": "AnalyticsSettings", "fields": {"batchSize": "many"}})", "batchSize"},
          Bad{R"({"asset": "AnalyticsSettings", "fields": {"nosuch": 1}})", "nosuch"}}) {
        Save("Resources/Settings.json", bad.text);
        EXPECT_TRUE(RunFramesUntil([&] {
            // Each case waits for its own words, because the problem left by the case before it
            // may still be standing.
            return reloader->Problem().find(bad.problem) != std::string::npos;
        })) << bad.text
            << " gave: " << reloader->Problem();
        EXPECT_EQ(settings->batchSize, 7);
        EXPECT_NE(reloader->Problem().find("Resources/Settings.json"), std::string::npos);
    }
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 8}})");
    // The new value 8 differs from both the loaded 7 and the refused texts, so only the good save
    // can satisfy this.
    EXPECT_TRUE(RunFramesUntil([&] { return settings->batchSize == 8; }));
    EXPECT_EQ(reloader->Problem(), "");
}

TEST_F(ContentReloaderTest, TheProblemShowsOverTheGameUntilTheNextGoodSave) {
    std::filesystem::create_directories(assets / "Resources/Authoring");
    // The banner is content too and is looked up under the assets root, which here is the
    // temporary folder, so the shipped file has to be copied in.
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) +
                                   "/assets/Resources/Authoring/ContentProblem.json",
                               assets / "Resources/Authoring/ContentProblem.json");
    Ref<AnalyticsSettings> settings = Resources::Load<AnalyticsSettings>("Settings");
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fie)");
    EXPECT_TRUE(RunFramesUntil([&] { return !reloader->Problem().empty(); }));
    SceneObject* banner = World::Current().FindObject("Content Problem");
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->ActiveSelf());
    const Ref<Text> message = banner->transform().Find("Banner/Message")->sceneObject().GetComponent<Text>();
    EXPECT_NE(message->text.find("Resources/Settings.json"), std::string::npos) << message->text;
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 8}})");
    EXPECT_TRUE(RunFramesUntil([&] { return settings->batchSize == 8; }));
    // The banner is switched off and not destroyed, so the pointer found earlier can still be
    // asked.
    EXPECT_FALSE(banner->ActiveSelf());
}

TEST_F(ContentReloaderTest, FilesTheGameNeverLoadedAreLeftAlone) {
    Save("Resources/Unused.json", R"({"asset": "AnalyticsSettings", "fields": {}})");
    // A fixed number of frames, since there is no change to wait for when nothing should happen.
    RunFrames(3);
    EXPECT_FALSE(World::Current().Resources().IsLoaded("Unused"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Reloaded"));
}

} // namespace
