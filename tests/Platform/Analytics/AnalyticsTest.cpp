// Analytics events: buffered during the frame, appended as JSON lines at its end or when the world ends;
// a file that cannot be written costs one error line, never the game.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "Platform/Analytics/Analytics.h"
#include "Platform/Analytics/AnalyticsLog.h"
#include "Platform/Storage/DataFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Json = nlohmann::json;

namespace {

// Drives the analytics calls through a headless world and reads back the JSON lines they leave on
// disk. The fixture points the data folder at a fresh temporary directory, and Lines() reads the
// events file in it. Events stay pending until RunFrames ends a frame or the world is destroyed,
// so a test needs one of the two before it can expect lines. The same order matters in the
// destructor: the world ends while the folder override still holds, and only then is the folder
// deleted.
class AnalyticsTest : public Testing::HeadlessWorld {
protected:
    AnalyticsTest() {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders.
        folder = std::filesystem::temp_directory_path() /
                 ("velmora-analytics-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        DataFolder::SetOverride(folder);
        file = folder / "analytics.jsonl";
    }
    ~AnalyticsTest() override {
        world.reset();
        DataFolder::Clear();
        std::filesystem::remove_all(folder);
    }

    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        // A file that does not exist yet fails to open and gives no lines, so tests can call this
        // before the first write.
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::filesystem::path folder;
    std::filesystem::path file;
};

TEST_F(AnalyticsTest, EventsReachTheFileAtTheEndOfTheFrame) {
    Analytics::Initialize();
    Analytics::Progression(ProgressionStatus::Start, "World_01", "3", "");
    EXPECT_TRUE(Lines().empty()) << "nothing is written inside the frame";
    RunFrames(1);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[0])["event"], "initialize");
    const Json progression = Json::parse(lines[1]);
    EXPECT_EQ(progression["event"], "progression");
    EXPECT_EQ(progression["status"], "Start");
    EXPECT_EQ(progression["progression01"], "World_01");
    EXPECT_EQ(progression["progression02"], "3");
    // An empty argument is written as an empty string, not left out.
    EXPECT_EQ(progression["progression03"], "");
    EXPECT_TRUE(progression["time"].is_string());

    Analytics::Progression(ProgressionStatus::Complete, "World_01", "3");
    Analytics::Progression(ProgressionStatus::Fail, "World_01", "4");
    RunFrames(1);
    ASSERT_EQ(Lines().size(), 4u);
    EXPECT_EQ(Json::parse(Lines()[2])["status"], "Complete");
    EXPECT_EQ(Json::parse(Lines()[3])["status"], "Fail");
}

TEST_F(AnalyticsTest, InitializeIsRecordedOncePerRun) {
    // Three calls in one frame must still leave a single line.
    for (int i = 0; i < 3; ++i)
        Analytics::Initialize();
    RunFrames(1);
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, EndingTheWorldWritesWhatIsPending) {
    Analytics::Progression(ProgressionStatus::Start, "World_01", "0", "");
    // No frame runs here, so destroying the world is the only thing that can write the event.
    world.reset();
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(AnalyticsTest, AHalfLineFromAnEarlierRunIsClosedFirst) {
    // The temporary stream closes at the end of the statement, so the fragment is on disk, without
    // a newline, before the event is appended.
    std::ofstream(file) << "{\"event\":\"progre";
    Analytics::Progression(ProgressionStatus::Start, "World_01", "0", "");
    RunFrames(1);
    const std::vector<std::string> lines = Lines();
    // The fragment keeps a line of its own and the new event gets the second. Only that one is
    // parsed, as the first is not valid JSON.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Json::parse(lines[1])["status"], "Start");
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8StillMakesAValidLine) {
    // The byte 0xff never occurs in valid UTF-8, and a raw newline would split the event over two
    // lines.
    Analytics::Progression(ProgressionStatus::Start, "World_\xff", "\"quoted\"\n", "");
    RunFrames(1);
    ASSERT_EQ(Lines().size(), 1u);
    const Json event = Json::parse(Lines()[0]);
    EXPECT_EQ(event["progression02"], "\"quoted\"\n");
}

TEST_F(AnalyticsTest, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    std::filesystem::create_directories(file); // a folder where the file should be
    for (int i = 0; i < 3; ++i) {
        Analytics::Progression(ProgressionStatus::Start, "World_01", std::to_string(i), "");
        RunFrames(1);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Analytics: cannot write"));
    // Each of the three failed writes discards its event, so nothing piles up in memory while the
    // path stays unwritable.
    EXPECT_EQ(AnalyticsLog::Current().EventsDropped(), 3u);
    EXPECT_EQ(AnalyticsLog::Current().PendingBytes(), 0u);
}

} // namespace
