/*
 * Runs PosixFileSystem::ReadFile over a table of paths in a temporary folder and checks the
 * returned status, its message and, on success, the bytes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Platform/Storage/PosixFileSystem.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

TEST(PosixFileSystem, ReadsOnlyRegularFilesWithinTheLimit) {
    TempFolder folder;
    WriteBytes(folder / "small", "1234");
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    const struct {
        const char* name;
        // The limit is inclusive: the four bytes of "small" pass with a limit of 4 and fail with
        // 3.
        std::size_t limit;
        bool succeeds;
        const char* message;
    } cases[] = {
        {"small", 4, true, ""},
        {"small", 3, false, "more than the 3"},
        {"missing", 100, false, "No such file or directory"},
        {"folder", 100, false, "is a folder"},
        // Opening a pipe for reading would block until a writer comes; it must fail at once instead.
        {"pipe", 100, false, "not a regular file"},
    };
    PosixFileSystem fs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes;
        const FileStatus status = fs.ReadFile(folder / c.name, bytes, c.limit);
        EXPECT_EQ(static_cast<bool>(status), c.succeeds);
        // A folder, a pipe and an oversized file do exist, so of these failures just the missing
        // path may count as not found.
        EXPECT_EQ(status.IsNotFound(), std::string_view(c.name) == "missing");
        // The success row expects "", which find locates in any string, so this check binds the
        // failing rows alone.
        EXPECT_NE(status.Message().find(c.message), std::string::npos) << status.Message();
        if (c.succeeds) {
            EXPECT_EQ(bytes, "1234");
        } else {
            EXPECT_NE(status.Message().find((folder / c.name).string()), std::string::npos);
        }
    }
}

} // namespace
