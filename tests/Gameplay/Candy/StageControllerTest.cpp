/*
 * Checks how SetProgress turns text into a stage, both called directly and wired to an event in
 * content. An exact stage name or a whole number that fits is stored in progress; other text
 * throws and leaves progress as it was. The load test never fires the event, so its warning comes
 * from loading alone.
 */
#include "Gameplay/Candy/StageController.h"

#include <gtest/gtest.h>

#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class StageControllerTest : public Testing::HeadlessWorld {};

TEST_F(StageControllerTest, SetProgressTakesExactNamesAndNumbers) {
    struct Case {
        const char* type;
        bool accepted;
        int32_t expected;
    };
    const Case cases[] = {{"crack", true, 1},   {"end", true, 2}, {"lick", true, 0},        {"2", true, 2},
                          {"7", true, 7},       {"-1", true, -1}, {"Crack", false, 1},      {"", false, 1},
                          {"crack ", false, 1}, {"1x", false, 1}, {"99999999999", false, 1}};
    Ref<StageController> stage = SceneObject::Create("Stage")->AddComponent<StageController>();
    for (const Case& c : cases) {
        // Each case starts at crack, which is 1, so a rejected text must leave 1 behind. Numbers
        // need not name a stage: 7 and -1 are stored as given, while 99999999999 does not fit in
        // 32 bits and is refused.
        stage->progress = Progress::crack;
        if (c.accepted)
            EXPECT_NO_THROW(stage->SetProgress(c.type)) << c.type;
        else
            EXPECT_THROW(stage->SetProgress(c.type), std::invalid_argument) << c.type;
        EXPECT_EQ(static_cast<int32_t>(stage->progress), c.expected) << c.type;
    }
}

// A wrong stage name is legal content, so it loads, but it is named at once rather than when the crack stage
// fails to come.
TEST_F(StageControllerTest, AWiredStageNameThatNamesNoStageIsReportedAtLoad) {
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Level", "components": [
        {"type": "StageController", "id": 1},
        {"type": "GameEventListener", "fields": {"eventResponse": [
            {"target": {"ref": 1}, "method": "SetProgress", "argument": "Crack"},
            {"target": {"ref": 1}, "method": "SetProgress", "argument": "end"}]}}]}})");
    ASSERT_TRUE(root);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'Crack' names no stage"));
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "'end'"));
}

} // namespace
