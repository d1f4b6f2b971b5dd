// The analytics manager's reactions are wired to level events and send nothing themselves.
#include "Managers/AnalyticsManager.h"
#include "Managers/ManagerWorld.h"
#include "Platform/Content/ResponseList.h"

using namespace Engine;
using Velmora::Managers::AnalyticsManager;

namespace {

class AnalyticsManagerTest : public Velmora::Testing::ManagerWorld {};

TEST_F(AnalyticsManagerTest, ItsReactionsSendNothing) {
    ResponseList<> responses;
    // The reactions are attached by name, the way level events reach them.
    for (const char* reaction : {"OnLevelLoad", "OnLevelSuccess", "OnLevelFail"})
        responses.AddTarget(AnalyticsManager::Instance(), reaction);
    RunFrames(1);
    responses.Invoke();
    RunFrames(1);
    // The world is torn down before the file is looked for, so anything written only at shutdown
    // would be caught too.
    world.reset();
    // The empty log also shows that all three names were found without complaint.
    EXPECT_FALSE(std::filesystem::exists(dataFolder / "analytics.jsonl"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

} // namespace
