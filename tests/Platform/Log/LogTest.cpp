/*
 * Checks that a LogCapture collects the lines logged during its own lifetime, at any depth of
 * nesting and whatever the verbose setting.
 */
#include <gtest/gtest.h>

#include "Platform/Log/LogCapture.h"

using namespace Engine;

TEST(Log, CapturesSeeOnlyTheirOwnLifetimeAndNest) {
    Log::Info("before");
    LogCapture outer;
    Log::Warning("value {}", 3);
    {
        LogCapture inner;
        Log::Error("inner");
        EXPECT_EQ(inner.Entries().size(), 1u);
    }
    Log::Exception(std::runtime_error("boom"));
    // The warning, the exception and the inner error: an inner capture does not keep entries from
    // the outer one.
    ASSERT_EQ(outer.Entries().size(), 3u);
    EXPECT_FALSE(outer.Contains("before"));
    EXPECT_TRUE(outer.Contains(LogLevel::Warning, "value 3"));
    EXPECT_TRUE(outer.Contains(LogLevel::Exception, "boom"));
    EXPECT_EQ(outer.Count(LogLevel::Error), 1u);
}

TEST(Log, DebugLinesReachCapturesWhateverTheConsoleShows) {
    LogCapture capture;
    ASSERT_FALSE(Log::Verbose());
    Log::Debug("frame {}", 7);
    Log::SetVerbose(true);
    EXPECT_TRUE(Log::Verbose());
    Log::Debug("spin");
    // The verbose switch is global, so it is put back for the tests that follow.
    Log::SetVerbose(false);
    EXPECT_EQ(capture.Messages(LogLevel::Debug), (std::vector<std::string>{"frame 7", "spin"}));
    EXPECT_EQ(capture.Count(LogLevel::Info), 0u);
}
