/*
 * Checks that replacing a file leaves either the old bytes or the new ones, and that the caller
 * learns of a failure. Most tests pass in a file system that records each disk step and can make
 * one fail by its number, counted from 0: write, sync, rename, sync the folder. The others use the
 * default file system, to see real system errors, a leftover temporary file and the scoped
 * replacement of the default.
 */
#include <gtest/gtest.h>

#include "Platform/Log/LogCapture.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FaultyFileSystem.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from the folder, so it must be declared after it: members are initialised in the order
    // they are declared.
    std::filesystem::path file = folder / "data.bin";
    FaultyFileSystem fs;
};

// The data must be synced before the rename, and the folder after it, or a power cut can leave an empty file.
TEST_F(AtomicFileTest, SyncsTheDataBeforeTheRenameAndTheFolderAfter) {
    WriteBytes(file, "old");
    // The length is given because the text holds a zero byte, at which a plain C string would end:
    // 3 + 1 + 5 = 9.
    ASSERT_TRUE(WriteFileAtomically(file, std::string("new\0bytes", 9), fs));
    EXPECT_EQ(ReadBytes(file), std::string("new\0bytes", 9));
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
    const std::vector<std::string> expected = {"WriteNewFile data.bin.tmp", "SyncFile data.bin.tmp",
                                               "Rename data.bin.tmp -> data.bin",
                                               "SyncDirectory " + folder.Path().filename().string()};
    // The whole list is compared, so an extra step, such as a needless removal, fails the test as
    // well as a wrong order.
    EXPECT_EQ(fs.steps, expected);
}

TEST_F(AtomicFileTest, AFailedStepLeavesTheOldFileAndNoTemporaryFile) {
    const struct {
        int step;
        const char* logged;
    } cases[] = {
        {0, "writing the temporary file"},
        {1, "syncing the temporary file"},
        {2, "renaming the temporary file over it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        WriteBytes(file, "old");
        // The step number is the length of this list, so without clearing it the next case would
        // start counting where the last one stopped and its fault would not hit the intended step.
        fs.steps.clear();
        // Just this one step fails. A removal afterwards has a higher number and goes through,
        // which lets the temporary file disappear.
        fs.failStep = c.step;
        LogCapture log;
        EXPECT_FALSE(WriteFileAtomically(file, "new", fs));
        EXPECT_EQ(ReadBytes(file), "old");
        EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string message = log.Messages(LogLevel::Error)[0];
        EXPECT_NE(message.find(file.string()), std::string::npos) << message;
        EXPECT_NE(message.find(c.logged), std::string::npos) << message;
    }
}

// Once the rename is done the new bytes are in place; the caller still hears that durability is not certain.
TEST_F(AtomicFileTest, AFailedFolderSyncReportsFailureWithTheNewBytesInPlace) {
    WriteBytes(file, "old");
    // Step 3 is the folder sync, the first step after the rename, so the old bytes can no longer
    // be kept.
    fs.failStep = 3;
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(file, "new", fs));
    EXPECT_EQ(ReadBytes(file), "new");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "syncing its folder"));
}

TEST_F(AtomicFileTest, ARealFailureNamesThePathAndTheSystemReason) {
    const std::filesystem::path missing = folder / "no-such-folder" / "data.bin";
    LogCapture log;
    EXPECT_FALSE(WriteFileAtomically(missing, "new"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, missing.string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "No such file or directory"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "a temporary file that was never created needs no removal";
}

TEST_F(AtomicFileTest, ALeftoverTemporaryFileFromACrashIsOverwritten) {
    // The leftover is longer than the new bytes on purpose: if it were written over without being
    // cut, its tail would remain after "new".
    WriteBytes(TemporaryPathFor(file), "torn garbage that is longer than the new bytes");
    ASSERT_TRUE(WriteFileAtomically(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
}

TEST_F(AtomicFileTest, TheDefaultFileSystemCanBeOverriddenForAScope) {
    {
        FileSystem::ScopedOverride useFaulty(fs);
        EXPECT_EQ(&FileSystem::Default(), &fs);
        ASSERT_TRUE(WriteFileAtomically(file, "new"));
    }
    // The write named no file system, so its four steps show up here only if it asked for the
    // default while the override was in force.
    EXPECT_EQ(fs.steps.size(), 4u);
    EXPECT_NE(&FileSystem::Default(), &fs);
}

} // namespace
