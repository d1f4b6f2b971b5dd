/*
 * Checks YLogger in a development build by capturing the engine log. A LogCapture created before
 * the calls collects their entries, which are then compared by level and text. The second test
 * checks that a call evaluates its argument once and can stand unbraced before an else.
 */
#include "Framework/Utilities/YLogger.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Log/LogCapture.h"

namespace {

static_assert(VELMORA_YLOGGER_ENABLED, "the tests are a development build");

TEST(YLoggerTest, EachCallReachesTheLogAtItsLevel) {
    Engine::LogCapture log;
    YLogger::Log("information");
    YLogger::LogWarning(std::string("warning"));
    // An argument that is not a string is logged as its text, here "42".
    YLogger::LogError(42);
    YLogger::LogException(std::runtime_error("exception"));
    const std::vector<Engine::LogEntry> expected = {{Engine::LogLevel::Info, "information"},
                                                    {Engine::LogLevel::Warning, "warning"},
                                                    {Engine::LogLevel::Error, "42"},
                                                    {Engine::LogLevel::Exception, "exception"}};
    // Stops the test on a wrong count, so that the loop does not index past the end of the
    // entries.
    ASSERT_EQ(log.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(log.Entries()[i].level, expected[i].level) << i;
        EXPECT_EQ(log.Entries()[i].message, expected[i].message) << i;
    }
}

TEST(YLoggerTest, TheArgumentIsEvaluatedOnceAndAnElseKeepsItsIf) {
    int evaluations = 0;
    // The text carries the number of the evaluation, so a second evaluation would show both in the
    // counter and as "message 2".
    const auto message = [&] { return "message " + std::to_string(++evaluations); };
    Engine::LogCapture log;
    bool elseTaken = false;
    for (bool condition : {true, false}) {
        if (condition)
            YLogger::Log(message());
        else
            elseTaken = true;
    }
    // Only the true pass logs, so two passes give one evaluation.
    EXPECT_EQ(evaluations, 1);
    EXPECT_TRUE(elseTaken);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "message 1"));
}

} // namespace
