// Background scene loads: the exact order of reports, the scene the completion carries, the splash start-up,
// and the requests that are refused.
#include <optional>
#include <string>
#include <vector>

#include "Managers/LoadAsyncManager.h"
#include "Managers/ManagerWorld.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Runtime/Time.h"

using namespace Engine;
using Velmora::Managers::LoadAsyncEvent;
using Velmora::Managers::LoadAsyncManager;

namespace {

// Plays scene loads frame by frame in a headless world and compares the whole list of reports,
// frame numbers included, with the expected one. The recorder turns each call it gets into one
// entry, so a wrong order, an extra report or a late frame fails the comparison. All tests but the
// splash one first run the manager through one frame, so a request made right after has its first
// report in frame 2. Scene 0 is the splash, scene 1 the game, and scene 2 holds a component that
// cannot be made, so its load fails.
struct Report {
    uint64_t frame;
    float progress;
    bool isDone;
    std::string scene; // empty when absent
    // Progress is compared exactly, so expected values have to be the very floats reported, such
    // as 0.9f.
    friend bool operator==(const Report&, const Report&) = default;
};

// GoogleTest prints both lists through this when they differ; without it a Report would show as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Report& r) {
    return out << "{frame " << r.frame << ", " << r.progress << ", " << (r.isDone ? "done" : "running")
               << ", '" << r.scene << "'}";
}

class LoadAsyncManagerTest : public Velmora::Testing::ManagerWorld {
protected:
    // Targets made here all write to the same list, so the reports of successive loads follow one
    // another until a test clears it.
    LoadAsyncEvent::Target Recorder() {
        return [this](float progress, bool isDone, std::optional<SceneHandle> scene) {
            reports.push_back({Time::FrameCount(), progress, isDone, scene ? scene->name : ""});
        };
    }
    // A manager past its first frame, subscribed to scene-loaded notifications.
    LoadAsyncManager& ReadyManager() {
        LoadAsyncManager& manager = LoadAsyncManager::Instance();
        RunFrames(1);
        return manager;
    }

    std::vector<Report> reports;
};

TEST_F(LoadAsyncManagerTest, ReportsComeOnePerFrameFromTheFrameAfterTheRequest) {
    LoadAsyncManager& manager = ReadyManager();
    ASSERT_TRUE(manager.LoadSceneAsync(1, Recorder()));
    EXPECT_TRUE(reports.empty()) << "nothing in the frame of the request";
    // More frames than the load needs, so that a report repeated after the completion would show
    // up as well.
    RunFrames(6);
    EXPECT_EQ(
        reports,
        (std::vector<Report>{
            {2, 0.0f, false, ""}, {3, 0.9f, false, ""}, {3, 1.0f, true, "Game"}}));
    EXPECT_FALSE(manager.IsLoading());
    EXPECT_EQ(world->Scenes().ActiveScene().name, "Game");
}

TEST_F(LoadAsyncManagerTest, TheSplashLoadsTheGameSceneAndTheManagerStays) {
    ASSERT_TRUE(world->Scenes().LoadNow(0));
    RunFrames(2); // the splash asks, then the load starts
    ASSERT_TRUE(world->FindObject("LoadAsyncManager"));
    // Joins once the load has begun, because targets added earlier are dropped at that point. The
    // first report is missed and the completion in frame 3 is seen.
    LoadAsyncManager::Instance().AddOnLoadAsyncEvent(Recorder());
    RunFrames(5);
    EXPECT_EQ(world->Scenes().ActiveScene().name, "Game");
    EXPECT_FALSE(world->FindObject("Splash"));
    SceneObject* kept = world->FindObject("LoadAsyncManager");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetScene(), &world->KeptScene());
    ASSERT_FALSE(reports.empty());
    // The manager made by the splash's lookup subscribed in time to record the scene of its load.
    EXPECT_EQ(reports.back(), (Report{3, 1.0f, true, "Game"}));
}

TEST_F(LoadAsyncManagerTest, TheCompletionCarriesTheLastSceneReportedLoaded) {
    LoadAsyncManager& manager = ReadyManager();
    // A scene that fails to load ends its load at once, with no scene-loaded notification of its own.
    manager.LoadSceneAsync(2, Recorder());
    RunFrames(2);
    // A failed load still completes with isDone true, but progress stays at 0 and no scene comes
    // with it, so isDone alone does not tell success.
    EXPECT_EQ(reports, (std::vector<Report>{{2, 0.0f, false, ""}, {2, 0.0f, true, ""}}))
        << "none arrived since the load began";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown component type 'NoSuchType'"));

    reports.clear();
    // This request falls in frame 3, so its reports start in frame 4.
    manager.LoadSceneAsync(2, Recorder());
    world->Scenes().LoadScene(0); // other code's load, done while ours runs
    RunFrames(3);
    EXPECT_EQ(reports,
              (std::vector<Report>{{4, 0.0f, false, ""}, {5, 0.0f, false, ""}, {5, 0.0f, true, "Splash"}}));
}

TEST_F(LoadAsyncManagerTest, ASecondRequestWhileOneRunsIsRefused) {
    LoadAsyncManager& manager = ReadyManager();
    ASSERT_TRUE(manager.LoadSceneAsync(1, Recorder()));
    EXPECT_FALSE(manager.LoadSceneAsync(0, Recorder()));
    RunFrames(2);
    EXPECT_FALSE(manager.LoadSceneAsync(0, Recorder())) << "still running until the frame after completion";
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "a scene load is running; the load of scene 0 is refused"));
    RunFrames(1);
    // Accepted in frame 4: the first report comes in frame 5 and the completion in frame 6, as the
    // last check expects.
    EXPECT_TRUE(manager.LoadSceneAsync(0, Recorder()));
    RunFrames(6);
    EXPECT_EQ(world->Scenes().ActiveScene().name, "Splash");
    EXPECT_EQ(reports.back(), (Report{6, 1.0f, true, "Splash"}));
}

TEST_F(LoadAsyncManagerTest, TargetsComeAndGo) {
    LoadAsyncManager& manager = ReadyManager();
    int early = 0, removed = 0, added = 0;
    manager.AddOnLoadAsyncEvent([&](float, bool, std::optional<SceneHandle>) { ++early; });
    manager.LoadSceneAsync(1, Recorder());
    RunFrames(1); // the load begins
    const uint64_t id =
        manager.AddOnLoadAsyncEvent([&](float, bool, std::optional<SceneHandle>) { ++removed; });
    manager.AddOnLoadAsyncEvent([&](float, bool, std::optional<SceneHandle>) { ++added; });
    EXPECT_TRUE(manager.RemoveOnLoadAsyncEvent(id));
    EXPECT_FALSE(manager.RemoveOnLoadAsyncEvent(id));
    RunFrames(4);
    EXPECT_EQ(early, 0) << "a target added before the load is dropped when it begins";
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(added, 2) << "the last progress report and the completion";
    // The callback given with the request gets all three reports; the target added after the first
    // one gets two.
    EXPECT_EQ(reports.size(), 3u);
}

TEST_F(LoadAsyncManagerTest, AnEmptyCallbackStillLoads) {
    LoadAsyncManager& manager = ReadyManager();
    manager.LoadSceneAsync(1, LoadAsyncEvent{});
    RunFrames(5);
    EXPECT_EQ(world->Scenes().ActiveScene().name, "Game");
    EXPECT_FALSE(manager.IsLoading());
}

} // namespace
