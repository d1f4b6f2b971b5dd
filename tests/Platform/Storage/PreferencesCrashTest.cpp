// A crash at any moment of a save must leave either the old store or the new one on disk, never a mix or
// nothing.
#include <gtest/gtest.h>

#include <csignal>
#include <map>

#include <sys/wait.h>
#include <unistd.h>

#include "Platform/Log/LogCapture.h"
#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/FaultyFileSystem.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

using Contents = std::map<std::string, int>;

// Read and Write both work from this list, so a scenario that used another key would have it
// neither cleared nor compared.
const std::vector<std::string> AllKeys = {"A", "B", "C"};

// Leaves absent keys out of the map instead of entering 0, so a deleted key and a stored zero
// compare as different.
Contents Read(const Preferences& store) {
    Contents contents;
    for (const std::string& key : AllKeys)
        if (store.HasKey(key)) contents[key] = store.GetInt(key);
    return contents;
}

// Deletes the known keys first so that the store ends with exactly these contents: going from
// {A:1, B:2} to {A:10, C:3} has to remove B.
void Write(Preferences& store, const Contents& contents) {
    for (const std::string& key : AllKeys)
        store.DeleteKey(key);
    for (const auto& [key, value] : contents)
        store.SetInt(key, value);
}

// Measures how many steps one save takes by recording them without a fault, which gives the crash
// loop its upper bound.
int StepsOfASave() {
    TempFolder folder;
    FaultyFileSystem counting;
    Preferences store(Preferences::FileIn(folder.Path()), counting);
    store.SetInt("A", 1);
    EXPECT_TRUE(store.Save());
    return static_cast<int>(counting.steps.size());
}

TEST(PreferencesCrash, ACrashAfterAnyStepLeavesTheOldOrTheNewStore) {
    const int steps = StepsOfASave();
    EXPECT_EQ(steps, 4); // write, sync, rename, sync folder
    const Contents newContents = {{"A", 10}, {"C", 3}};
    const struct {
        const char* name;
        Contents old;
        bool oldFileExists;
    } scenarios[] = {
        {"first save", {}, false},
        {"replacing a store", {{"A", 1}, {"B", 2}}, true},
    };
    for (const auto& scenario : scenarios) {
        // k = 0 crashes before anything is written, while k = 4 lies past the last of the four
        // steps, so that round completes and serves as the control.
        for (int k = 0; k <= steps; ++k) {
            SCOPED_TRACE(::testing::Message() << scenario.name << ", crash after " << k << " steps");
            TempFolder folder;
            const std::filesystem::path file = Preferences::FileIn(folder.Path());
            if (scenario.oldFileExists) {
                Preferences old(file);
                Write(old, scenario.old);
                ASSERT_TRUE(old.Save());
            }
            FaultyFileSystem crashing;
            crashing.crashBeforeStep = k;
            bool crashed = false;
            try {
                Preferences store(file, crashing);
                Write(store, newContents);
                store.Save();
            } catch (const SimulatedCrash&) {
                crashed = true;
            }
            EXPECT_EQ(crashed, k < steps);

            // Capturing starts after the crash, so the log holds what the reload reports and
            // nothing from the interrupted save.
            LogCapture log;
            // Reopens without the faulty file system, as a new process would after the crash.
            Preferences reloaded(file);
            EXPECT_TRUE(log.Entries().empty()) << "nothing may look damaged after a crash";
            const Contents found = Read(reloaded);
            // Either store is acceptable because the crash may fall before or after the rename; on
            // a first save the old store is simply empty.
            EXPECT_TRUE(found == scenario.old || found == newContents);
            if (!crashed) {
                EXPECT_EQ(found, newContents);
            }
            // What the crash left behind does not get in the way of the next save.
            reloaded.SetInt("B", 7);
            EXPECT_TRUE(reloaded.Save());
            EXPECT_EQ(Preferences(file).GetInt("B"), 7);
        }
    }
}

TEST(PreferencesCrash, ValuesSurviveAKillRightAfterTheSave) {
    TempFolder folder;
    const std::filesystem::path file = Preferences::FileIn(folder.Path());
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // The child leaves by SIGKILL or _exit, so no destructors or exit handlers run: nothing
        // can flush values late, and the folder the parent still needs is not removed. Exit code 1
        // means the save failed, 2 that the signal did not end the process.
        Preferences store(file);
        store.SetInt("CurrentLevelIndex", 3);
        if (!store.Save()) ::_exit(1);
        ::raise(SIGKILL);
        ::_exit(2);
    }
    int status = 0;
    // Waiting for the child to end guarantees that its save is over before the parent reads the
    // file.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    EXPECT_EQ(Preferences(file).GetInt("CurrentLevelIndex"), 3);
    // A finished save has renamed the temporary file onto the real one, so none may remain.
    EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(file)));
}

} // namespace
