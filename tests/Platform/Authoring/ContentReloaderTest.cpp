// Content saved while the game runs: seen on the next frames through the file watcher, applied in place for
// data assets and by replacement for templates; a bad save changes nothing and says what is wrong.
#include <chrono>
#include <fstream>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Platform/Analytics/AnalyticsSettings.h"
#include "Platform/Authoring/ContentReloader.h"
#include "Platform/Content/Resources.h"
#include "Platform/UI/Text.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Writes content files into a temporary assets folder, saves new versions while a headless world
// runs, and waits for the reloader to apply or refuse them. The files exist and the folder is
// selected before the reloader starts. Tests first load the file they are going to change, because
// a file that was never loaded is not reloaded. They then run frames until the result appears,
// since a save is not tied to a particular frame.
class ContentReloaderTest : public Testing::HeadlessWorld {
protected:
    ContentReloaderTest() {
        // Each test builds the folder anew, so edits made by an earlier test in the same process
        // do not leak into this one.
        std::filesystem::remove_all(assets);
        // Save opens files but creates no folders, and it does not report a failed open, so the
        // folder has to exist first.
        std::filesystem::create_directories(assets / "Resources");
        Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 7}})");
        Save("Resources/Thing.json",
             R"({"template": {"name": "Thing", "transform": {"position": [1, 0, 0]}}})");
        UseAssets(assets);
        reloader = &ContentReloader::Start();
    }
    ~ContentReloaderTest() override {
        // The world is closed before the files go, so nothing in it is still running while the
        // folder disappears.
        world.reset();
        std::filesystem::remove_all(assets);
    }
    // Written as an editor saving over the file would: the watcher sees the close after writing.
    void Save(const std::string& relative, const std::string& text) {
        // The stream is a temporary that ends with this statement, so the text is flushed and the
        // file closed by the time Save returns.
        std::ofstream(assets / relative) << text;
    }

    // The process id keeps test runs that go on at the same time out of each other's folders.
    std::filesystem::path assets =
        std::filesystem::temp_directory_path() / ("velmora-reload-" + std::to_string(::getpid()));
    ContentReloader* reloader = nullptr;
};

TEST_F(ContentReloaderTest, ADataAssetTakesItsNewFieldsInPlace) {
    Ref<AnalyticsSettings> settings = Resources::Load<AnalyticsSettings>("Settings");
    ASSERT_EQ(settings->batchSize, 7);
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 9}})");
    // The handle was taken before the save and is not loaded again, so it can show 9 only if the
    // existing object was changed.
    EXPECT_TRUE(RunFramesUntil([&] { return settings->batchSize == 9; }));
    EXPECT_EQ(Resources::Load<AnalyticsSettings>("Settings").Get(), settings.Get()) << "the same object";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Reloaded Resources/Settings.json: "));
}

TEST_F(ContentReloaderTest, ATemplateIsReplacedAndTheOldOneStaysValid) {
    Ref<SceneObject> before = Resources::Load<SceneObject>("Thing");
    Save("Resources/Thing.json", R"({"template": {"name": "Thing", "transform": {"position": [2, 0, 0]}}})");
    // The template is looked up again on every try, because the replacement is a different object
    // and the old handle would go on showing 1.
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
    // The three saves fail in different ways: text that breaks off, a value of the wrong type, and
    // a field that does not exist.
    for (const Bad& bad :
         {Bad{R"({"asset": "AnalyticsSettings", "fie)", "malformed JSON"},
          Bad{R"({"asset": "AnalyticsSettings", "fields": {"batchSize": "many"}})", "batchSize"},
          Bad{R"({"asset": "AnalyticsSettings", "fields": {"nosuch": 1}})", "nosuch"}}) {
        Save("Resources/Settings.json", bad.text);
        // Waits for this case's own text, since the problem from the previous bad save is still
        // there when the next one is written.
        EXPECT_TRUE(RunFramesUntil([&] {
            return reloader->Problem().find(bad.problem) != std::string::npos;
        })) << bad.text
            << " gave: " << reloader->Problem();
        // The last two saves are well-formed JSON, and even so nothing from them may reach the
        // asset.
        EXPECT_EQ(settings->batchSize, 7);
        EXPECT_NE(reloader->Problem().find("Resources/Settings.json"), std::string::npos);
    }
    // The new value is 8 because the asset still holds 7, so the wait cannot be met by the old
    // content.
    Save("Resources/Settings.json", R"({"asset": "AnalyticsSettings", "fields": {"batchSize": 8}})");
    EXPECT_TRUE(RunFramesUntil([&] { return settings->batchSize == 8; }));
    EXPECT_EQ(reloader->Problem(), "");
}

TEST_F(ContentReloaderTest, TheProblemShowsOverTheGameUntilTheNextGoodSave) {
    // The test's own folder serves as the assets root, so the banner's template has to be copied
    // into it before a problem can be shown.
    std::filesystem::create_directories(assets / "Resources/Authoring");
    std::filesystem::copy_file(std::string(VELMORA_SOURCE_DIR) +
                                   "/assets/Resources/Authoring/ContentProblem.json",
                               assets / "Resources/Authoring/ContentProblem.json");
    // Keeping the settings loaded makes their file one that the reloader acts on.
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
    // The banner is hidden and not destroyed, which is why the pointer found earlier can still be
    // used here.
    EXPECT_FALSE(banner->ActiveSelf());
}

TEST_F(ContentReloaderTest, FilesTheGameNeverLoadedAreLeftAlone) {
    Save("Resources/Unused.json", R"({"asset": "AnalyticsSettings", "fields": {}})");
    // Nothing is supposed to happen, so there is no condition to wait for; the test runs a few
    // frames and checks that no reload was logged.
    RunFrames(3);
    EXPECT_FALSE(World::Current().Resources().IsLoaded("Unused"));
    EXPECT_FALSE(log.Contains(LogLevel::Info, "Reloaded"));
}

} // namespace
