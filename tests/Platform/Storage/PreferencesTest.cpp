/*
 * Exercises Preferences on real files: round trips, deletions, failed saves, damaged or unreadable
 * files and the shared store. Many tests write through one store and read through a second on the
 * same path, so that just what reached the disk counts. FaultyFileSystem injects failures and
 * records steps, and a LogCapture created right before the step under test counts what is
 * reported. Tests of the shared store also change process-wide state, which they reset before they
 * end.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "Platform/Log/LogCapture.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/FaultyFileSystem.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Adds both levels so that a test can demand exactly one report in total, whichever level it has.
size_t WarningsAndErrors(const LogCapture& log) {
    return log.Count(LogLevel::Warning) + log.Count(LogLevel::Error);
}

class PreferencesTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so it has to stay declared after it: members are initialised in order of
    // declaration.
    std::filesystem::path file = Preferences::FileIn(folder.Path());

    // Finds set-aside files by their name prefix. The directory iterator promises no order, so
    // callers may not assume which file comes first.
    std::vector<std::filesystem::path> DamagedFiles() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            if (entry.path().filename().string().starts_with("preferences.json.damaged-"))
                found.push_back(entry.path());
        return found;
    }
};

TEST_F(PreferencesTest, ValuesAndAwkwardKeysSurviveAReload) {
    // The last key gives its length, 3 + 1 + 6 = 10, because a string built from the bare literal
    // would stop at the embedded zero.
    const std::vector<std::pair<std::string, int>> values = {
        {"CurrentLevelIndex", 3}, {"quote\"and\\backslash", INT_MIN},   {"Zeichen ключ 🍬", INT_MAX}, {"", -1},
        {"new\nline\ttab", 0},    {std::string("nul\0inside", 10), 42},
    };
    {
        Preferences store(file);
        for (const auto& [key, value] : values)
            store.SetInt(key, value);
        ASSERT_TRUE(store.Save());
    }
    // Looks at the raw text, so the space after the colon is part of what is checked.
    EXPECT_NE(ReadBytes(file).find("\"format\": 1"), std::string::npos);
    LogCapture log;
    Preferences reloaded(file);
    for (const auto& [key, value] : values) {
        EXPECT_TRUE(reloaded.HasKey(key)) << key;
        // The default 7 is none of the stored values, so a lost key cannot pass as a correct one.
        EXPECT_EQ(reloaded.GetInt(key, 7), value) << key;
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PreferencesTest, AnAbsentKeyReadsAsTheCallersDefault) {
    Preferences store(file);
    store.SetInt("present", 5);
    EXPECT_EQ(store.GetInt("absent"), 0);
    EXPECT_EQ(store.GetInt("absent", -9), -9);
    EXPECT_FALSE(store.HasKey("absent"));
    EXPECT_EQ(store.GetInt("present", -9), 5);
}

TEST_F(PreferencesTest, DeletionsPersist) {
    {
        Preferences store(file);
        store.SetInt("A", 1);
        store.SetInt("B", 2);
        ASSERT_TRUE(store.Save());
        // The key is already on disk by now, so the second save has to write a file without it;
        // dropping it from memory alone would let it return on reload.
        store.DeleteKey("A");
        EXPECT_FALSE(store.HasKey("A"));
        ASSERT_TRUE(store.Save());
    }
    {
        Preferences store(file);
        EXPECT_FALSE(store.HasKey("A"));
        EXPECT_EQ(store.GetInt("B"), 2);
        store.DeleteAll();
        ASSERT_TRUE(store.Save());
    }
    Preferences store(file);
    EXPECT_FALSE(store.HasKey("B"));
}

TEST_F(PreferencesTest, SavingWithoutChangesTouchesNothing) {
    FaultyFileSystem fs;
    Preferences store(file, fs);
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Save());
    // Forgets the steps of the first save, so that any step recorded from here on belongs to the
    // second.
    fs.steps.clear();
    // Neither call alters the contents: A already holds 1 and the other key does not exist. The
    // store must therefore not count as changed.
    store.SetInt("A", 1);
    store.DeleteKey("absent");
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(fs.steps.empty());
}

TEST_F(PreferencesTest, AFailedSaveKeepsTheChangesForTheNextSave) {
    FaultyFileSystem fs;
    Preferences store(file, fs);
    store.SetInt("A", 1);
    // Failing the rename stops the save at the point where the new contents would have replaced
    // the file.
    fs.failOperation = "Rename";
    LogCapture log;
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    fs.failOperation.clear();
    // No value is set again in between, so this save can write A only if the failed one left the
    // change pending.
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(Preferences(file).GetInt("A"), 1);
}

TEST_F(PreferencesTest, AKeyThatIsNotUtf8IsRefused) {
    Preferences store(file);
    LogCapture log;
    // The byte ff never occurs in UTF-8. The message spells the key as hex bytes, "bad" being 62
    // 61 64, since the key itself is not printable text.
    store.SetInt("bad\xff", 1);
    EXPECT_FALSE(store.HasKey("bad\xff"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "62 61 64 ff"));
    // A refused key must not block the store: a valid one can still be set and saved.
    store.SetInt("good", 2);
    EXPECT_TRUE(store.Save());
}

TEST_F(PreferencesTest, ADamagedFileIsSetAsideWithAWarningAndTheStoreStartsEmpty) {
    const struct {
        const char* name;
        // A std::string with an explicit length where needed, because the garbage row begins with
        // a zero byte and a plain pointer would read as empty.
        std::string bytes;
        // A part of the expected warning. The range rows sit one past the limits of a 32-bit int:
        // 2147483648 is INT_MAX + 1 and -2147483649 is INT_MIN - 1.
        const char* reason;
    } cases[] = {
        {"truncated", R"({"format":1,"ints":{"A":)", "parse error"},
        {"garbage", std::string("\x00\xff\xfe\x7f garbage", 12), "parse error"},
        {"empty", "", "parse error"},
        {"not an object", R"([1,2,3])", "array, not an object"},
        {"string value", R"({"format":1,"ints":{"A":"three"}})", "value of \"A\""},
        {"fraction", R"({"format":1,"ints":{"A":1.5}})", "value of \"A\""},
        {"above int", R"({"format":1,"ints":{"A":2147483648}})", "2147483648"},
        {"below int", R"({"format":1,"ints":{"A":-2147483649}})", "-2147483649"},
        {"beyond 64 bits", R"({"format":1,"ints":{"A":99999999999999999999}})", "value of \"A\""},
        {"ints not an object", R"({"format":1,"ints":[1]})", "\"ints\" is array"},
        {"no format", R"({"ints":{"A":1}})", "no \"format\""},
        {"newer format", R"({"format":2,"ints":{"A":1}})", "unsupported format 2"},
        {"unknown field", R"({"format":1,"ints":{},"floats":{}})", "unknown field \"floats\""},
        {"oversized", std::string(Preferences::MaxFileBytes + 1, ' '), "more than the"},
        // Deep enough to overflow the stack if the message wrote the value out.
        {"deeply nested format",
         R"({"format":)" + std::string(100000, '[') + std::string(100000, ']') + "}", "unsupported format an array"},
        {"deeply nested value",
         R"({"format":1,"ints":{"A":)" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "value of \"A\" is an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder per case keeps the later count of files exact, with nothing left over from the
        // rows before.
        TempFolder caseFolder;
        const std::filesystem::path caseFile = Preferences::FileIn(caseFolder.Path());
        WriteBytes(caseFile, c.bytes);
        LogCapture log;
        Preferences store(caseFile);
        EXPECT_FALSE(store.HasKey("A"));
        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        const std::string warning = log.Messages(LogLevel::Warning)[0];
        EXPECT_NE(warning.find(caseFile.string()), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        // The damaged file is moved, not copied: its old path is free and the folder holds one
        // file, whose new path the warning names.
        EXPECT_FALSE(std::filesystem::exists(caseFile));
        std::vector<std::filesystem::path> damaged;
        for (const auto& entry : std::filesystem::directory_iterator(caseFolder.Path()))
            damaged.push_back(entry);
        ASSERT_EQ(damaged.size(), 1u);
        EXPECT_NE(warning.find(damaged[0].string()), std::string::npos) << warning;
        // Compared inside EXPECT_TRUE so that a failure does not print the bytes, which run to
        // 200000 brackets in the nested rows.
        EXPECT_TRUE(ReadBytes(damaged[0]) == c.bytes);
        // The store works normally afterwards.
        store.SetInt("A", 4);
        ASSERT_TRUE(store.Save());
        EXPECT_EQ(Preferences(caseFile).GetInt("A"), 4);
    }
}

// A file that cannot be read may hold good progress: it stays where it is and is never saved over, while the
// run goes on in memory with one warning.
struct UnreadableCase {
    const char* name;
    int errorNumber; // injected into the read; 0 puts a folder in the file's place instead
    const char* reason;
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the struct; without it, the parameter is printed as raw bytes.
void PrintTo(const UnreadableCase& c, std::ostream* out) {
    *out << c.name;
}

// Adds just the parameter interface, since PreferencesTest already derives from ::testing::Test
// and a second such base would be ambiguous.
class PreferencesUnreadableTest : public PreferencesTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(PreferencesUnreadableTest, TheFileIsLeftInPlaceAndNeverSavedOver) {
    const UnreadableCase& c = GetParam();
    FaultyFileSystem fs;
    if (c.errorNumber != 0) {
        WriteBytes(file, R"({"format":1,"ints":{"CurrentLevelIndex":7}})");
        fs.failOperation = "ReadFile";
        fs.failErrorNumber = c.errorNumber;
    } else {
        std::filesystem::create_directory(file);
        // Gives the folder some content, so that the end of the test can show it was not replaced
        // or emptied.
        WriteBytes(file / "inside", "kept");
    }
    LogCapture log;
    Preferences store(file, fs);
    EXPECT_FALSE(store.HasKey("CurrentLevelIndex"));
    // Counts both levels first, then reads the message as a warning; at() throws if the single
    // report was an error instead.
    ASSERT_EQ(WarningsAndErrors(log), 1u);
    const std::string warning = log.Messages(LogLevel::Warning).at(0);
    EXPECT_NE(warning.find(file.string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
    // Unreadable is not damaged: nothing is known to be wrong with the bytes, so the file must not
    // be renamed either.
    EXPECT_TRUE(DamagedFiles().empty());

    store.SetInt("CurrentLevelIndex", 1);
    EXPECT_EQ(store.GetInt("CurrentLevelIndex"), 1) << "the run goes on in memory";
    // Save reports failure by its result alone, because the warning given at opening already
    // covers it.
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(WarningsAndErrors(log), 1u) << "one warning, not one per save";
    fs.failOperation.clear();
    if (c.errorNumber != 0)
        EXPECT_EQ(Preferences(file).GetInt("CurrentLevelIndex"), 7);
    else
        EXPECT_EQ(ReadBytes(file / "inside"), "kept");
}

// The lambda's result becomes part of the test name, so the case names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Storage, PreferencesUnreadableTest,
                         ::testing::Values(UnreadableCase{"PermissionDenied", EACCES, "injected failure"},
                                           UnreadableCase{"IoError", EIO, "injected failure"},
                                           UnreadableCase{"FolderInItsPlace", 0, "is a folder"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesTest, RepeatedDamageKeepsEverySetAsideFile) {
    WriteBytes(file, "first");
    // Opening the store is enough to set the file aside. The braces matter: with parentheses this
    // statement would declare a new variable called file.
    Preferences{file};
    WriteBytes(file, "second");
    Preferences{file};
    const auto damaged = DamagedFiles();
    ASSERT_EQ(damaged.size(), 2u);
    // The two files may be listed in either order, so the test asks that their bytes differ, which
    // fails if one replaced the other.
    EXPECT_NE(ReadBytes(damaged[0]), ReadBytes(damaged[1]));
}

// If the damaged file cannot be moved away, saving over it would destroy the only copy of those bytes.
TEST_F(PreferencesTest, ADamagedFileThatCannotBeSetAsideIsNeverOverwritten) {
    WriteBytes(file, "{broken");
    FaultyFileSystem fs;
    fs.failOperation = "Rename";
    LogCapture log;
    Preferences store(file, fs);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be set aside"));
    // Renaming works again before the saves, so their refusal comes from what the store remembered
    // at opening and not from the injected fault.
    fs.failOperation.clear();
    store.SetInt("A", 1);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Save());
    EXPECT_EQ(WarningsAndErrors(log), 1u) << "said once, when opened";
    EXPECT_EQ(ReadBytes(file), "{broken");
}

TEST_F(PreferencesTest, TheSharedStoreLivesInTheDataFolder) {
    // The override comes first and the reset second, so that the next call to Shared opens a store
    // in this folder and not one left from earlier.
    DataFolder::SetOverride(folder.Path());
    Preferences::ResetShared();
    Preferences::Shared().SetInt("CurrentLevelIndex", 3);
    ASSERT_TRUE(Preferences::Shared().Save());
    EXPECT_EQ(Preferences::Shared().FilePath(), file);
    Preferences::Shared().SetInt("Unsaved", 1);
    // Resetting drops the unsaved value instead of writing it; the store reopened below knows just
    // what Save had put on disk.
    Preferences::ResetShared();
    EXPECT_EQ(Preferences::Shared().GetInt("CurrentLevelIndex"), 3);
    EXPECT_FALSE(Preferences::Shared().HasKey("Unsaved"));
    // Undoes the process-wide state, since the folder disappears with the fixture and a later test
    // would otherwise inherit a store that points into it.
    Preferences::ResetShared();
    DataFolder::Clear();
}

// The data folder's error is the whole story: the store neither calls its file damaged nor repeats that it
// was not saved.
TEST_F(PreferencesTest, ADataFolderThatIsAFileGivesOneErrorAndTheStoreRunsInMemory) {
    // A plain file occupies the path, so no folder can be created there.
    const std::filesystem::path notAFolder = folder / "data";
    WriteBytes(notAFolder, "a file");
    DataFolder::SetOverride(notAFolder);
    Preferences::ResetShared();
    LogCapture log;
    Preferences::Shared().SetInt("CurrentLevelIndex", 1);
    EXPECT_EQ(Preferences::Shared().GetInt("CurrentLevelIndex"), 1);
    EXPECT_FALSE(Preferences::Shared().Save());
    // Flushing fails as quietly as saving does, which leaves the total at one report.
    EXPECT_FALSE(Preferences::FlushShared());
    ASSERT_EQ(WarningsAndErrors(log), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not create the data folder"));
    EXPECT_EQ(ReadBytes(notAFolder), "a file");
    Preferences::ResetShared();
    DataFolder::Clear();
}

} // namespace
