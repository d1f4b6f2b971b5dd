// A player build of YLogger calls: this file alone is compiled as if VELMORA_DEVELOPMENT were off.
#undef VELMORA_DEVELOPMENT
#include "Framework/Utilities/YLogger.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Log/LogCapture.h"

namespace {

// Guards the tests below: if the macro were still on, they would be testing the wrong build.
static_assert(!VELMORA_YLOGGER_ENABLED);

// Raised by both Message and Failure, so a single count shows whether any log argument was
// evaluated. Each test resets it first.
int evaluations = 0;

std::string Message() {
    ++evaluations;
    return "message";
}

std::runtime_error Failure() {
    ++evaluations;
    return std::runtime_error("failure");
}

TEST(YLoggerPlayerBuildTest, CallsVanishWithTheEvaluationOfTheirArguments) {
    evaluations = 0;
    Engine::LogCapture log;
    YLogger::Log(Message());
    YLogger::LogWarning(Message());
    YLogger::LogError(Message());
    YLogger::LogException(Failure());
    EXPECT_EQ(evaluations, 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST(YLoggerPlayerBuildTest, AnElseStillBelongsToTheCallersIf) {
    evaluations = 0;
    int elseTaken = 0;
    // The call stands without braces between if and else, so whatever it becomes must remain one
    // statement. Only the false pass may reach the else.
    for (bool condition : {true, false}) {
        if (condition)
            YLogger::Log(Message());
        else
            ++elseTaken;
    }
    EXPECT_EQ(elseTaken, 1);
    EXPECT_EQ(evaluations, 0);
}

} // namespace
