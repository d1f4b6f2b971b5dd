/*
 * Checks which folder is chosen for the program's data, from an override set in code, an
 * environment variable, XDG_DATA_HOME or HOME, in that order. The environment and the override
 * belong to the whole process, so the fixture empties both before a test and puts the variables
 * back after it. The tests then set their sources first and ask for the path last.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include <unistd.h>

#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/TempFolder.h"

using namespace Engine;
using namespace Engine::Testing;

namespace {

// Saves and restores the variables the data folder reads, so that each case sets exactly what it names.
class DataFolderTest : public ::testing::Test {
protected:
    // The saved values are matched to these names by index, so the order must not change between
    // SetUp and TearDown.
    static constexpr const char* Variables[] = {DataFolder::EnvironmentVariable, "XDG_DATA_HOME", "HOME"};

    void SetUp() override {
        for (const char* name : Variables) {
            const char* value = std::getenv(name);
            // Copied before the variable is unset, since the pointer from getenv may not outlive
            // that. An empty optional means the variable was not set, which differs from being set
            // to nothing.
            _saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        DataFolder::Clear();
    }
    void TearDown() override {
        for (size_t i = 0; i < _saved.size(); ++i) {
            if (_saved[i])
                ::setenv(Variables[i], _saved[i]->c_str(), 1);
            else
                ::unsetenv(Variables[i]);
        }
        DataFolder::Clear();
    }
    static void Set(const char* name, const std::filesystem::path& value) {
        ::setenv(name, value.c_str(), 1);
    }

    TempFolder root;

private:
    std::vector<std::optional<std::string>> _saved;
};

TEST_F(DataFolderTest, TheOverrideBeatsTheEnvironmentWhichBeatsThePerUserFolder) {
    const struct {
        const char* name;
        bool override, environment, xdg, home;
        // Kept apart from the xdg flag because that one gives an absolute path inside the case's
        // folder, while this text is set as it stands.
        const char* relativeXdg;
        std::filesystem::path expected;
    } cases[] = {
        {"everything set", true, true, true, true, nullptr, "override"},
        {"no override", false, true, true, true, nullptr, "environment"},
        {"per-user from XDG", false, false, true, true, nullptr, "xdg/velmora"},
        {"per-user from HOME", false, false, false, true, nullptr, "home/.local/share/velmora"},
        {"relative XDG is ignored", false, false, false, true, "relative", "home/.local/share/velmora"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new root for each case, so that a folder made by an earlier case cannot pass for one
        // created by this one.
        TempFolder caseRoot;
        DataFolder::Clear();
        for (const char* name : Variables)
            ::unsetenv(name);
        if (c.environment) Set(DataFolder::EnvironmentVariable, caseRoot / "environment");
        if (c.xdg) Set("XDG_DATA_HOME", caseRoot / "xdg");
        if (c.relativeXdg) Set("XDG_DATA_HOME", c.relativeXdg);
        if (c.home) Set("HOME", caseRoot / "home");
        if (c.override) DataFolder::SetOverride(caseRoot / "override");
        const std::filesystem::path expected = caseRoot.Path() / c.expected;
        EXPECT_EQ(DataFolder::Path(), expected);
        EXPECT_TRUE(std::filesystem::is_directory(expected)) << "created on first use";
    }
}

TEST_F(DataFolderTest, ARelativeOverrideIsFixedWhenGivenAndClearForgetsIt) {
    Set(DataFolder::EnvironmentVariable, root / "environment");
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root.Path());
    DataFolder::SetOverride("relative");
    // The working directory is moved back before the path is asked for. An override resolved only
    // at that point would land under the previous directory and fail the comparison.
    std::filesystem::current_path(previous);
    EXPECT_EQ(DataFolder::Path(), root / "relative");
    DataFolder::Clear();
    EXPECT_EQ(DataFolder::Path(), root / "environment");
}

TEST_F(DataFolderTest, AnEmptyOverrideIsRefused) {
    Set(DataFolder::EnvironmentVariable, root / "environment");
    // An empty text does not count as an override, so the choice falls through to the environment
    // variable.
    DataFolder::SetOverride("");
    EXPECT_EQ(DataFolder::Path(), root / "environment");
}

} // namespace
