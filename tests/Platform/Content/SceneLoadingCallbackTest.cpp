// Scene-loading notifications are calls into game code: they may ask for further loads, and one that throws
// is reported without ending the frame or starving the other subscribers.
#include <stdexcept>
#include <vector>

#include "Platform/Content/SceneManager.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class SceneLoadingCallbackTest : public Testing::HeadlessWorld {
protected:
    SceneLoadingCallbackTest() { UseAssets(VELMORA_TEST_DATA "/ContentFixture"); }
};

TEST_F(SceneLoadingCallbackTest, ANotificationMayAskForMoreLoads) {
    SceneManager& scenes = world->Scenes();
    std::vector<std::shared_ptr<AsyncOperation>> later;
    int notifications = 0;
    scenes.AddSceneLoaded([&](const SceneHandle&, LoadSceneMode) {
        // Enough requests to move the queue of pending loads while the one being finished is in it.
        if (notifications++ == 0)
            for (int i = 0; i < 8; ++i)
                later.push_back(scenes.LoadSceneAsync(i % 2));
    });
    auto first = scenes.LoadSceneAsync(1);
    scenes.LoadScene(0);
    RunFrames(40);
    EXPECT_TRUE(first->IsDone());
    EXPECT_EQ(first->Progress(), 1.0f);
    for (const auto& operation : later)
        EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(notifications, 10);
}

TEST_F(SceneLoadingCallbackTest, AThrowingSubscriberIsReportedAndTheOthersAreStillCalled) {
    SceneManager& scenes = world->Scenes();
    bool laterSubscriberCalled = false, completed = false;
    scenes.AddSceneLoaded(
        [](const SceneHandle&, LoadSceneMode) { throw std::runtime_error("listener broke"); });
    scenes.AddSceneLoaded([&](const SceneHandle&, LoadSceneMode) { laterSubscriberCalled = true; });
    auto operation = scenes.LoadSceneAsync(1);
    operation->AddCompleted([](AsyncOperation&) { throw std::runtime_error("completion broke"); });
    operation->AddCompleted([&](AsyncOperation&) { completed = true; });
    RunFrames(4);
    EXPECT_TRUE(laterSubscriberCalled);
    EXPECT_TRUE(completed);
    EXPECT_TRUE(
        log.Contains(LogLevel::Exception, "listener broke (in a scene-loaded notification of scene 1)"));
    EXPECT_TRUE(
        log.Contains(LogLevel::Exception, "completion broke (in a load-completed notification of scene 1)"));
    EXPECT_EQ(scenes.ActiveScene().name, "Second");
}

} // namespace
