// Which assets folder wins: the player's option, then the environment, then the game's own default.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

#include "Platform/Content/ContentPaths.h"
#include "Support/CaseName.h"

using namespace Engine;

namespace {

// An empty optional means the choice is not made at all, which differs from an empty string: that
// one does set the variable, to nothing.
struct Case {
    const char* name;
    std::optional<const char*> option;
    std::optional<const char*> environment;
    std::optional<const char*> gameDefault;
    const char* expected;
};

// GoogleTest finds this by argument type and uses it to show a row; otherwise it would print the
// struct's raw bytes.
void PrintTo(const Case& row, std::ostream* out) {
    *out << row.name;
}

class ContentPathsTest : public testing::TestWithParam<Case> {
protected:
    // The environment and the chosen folders belong to the whole process, so they are cleared for
    // whichever test comes next.
    void TearDown() override {
        ::unsetenv(ContentPaths::EnvironmentVariable);
        ContentPaths::ClearOverride();
    }
};

TEST_P(ContentPathsTest, TheNearestChoiceWins) {
    const Case& row = GetParam();
    // Cleared before as well as after, so a variable set in the shell that started the tests
    // cannot decide a row.
    ContentPaths::ClearOverride();
    ::unsetenv(ContentPaths::EnvironmentVariable);
    if (row.environment) ::setenv(ContentPaths::EnvironmentVariable, *row.environment, 1);
    if (row.gameDefault) ContentPaths::SetDefaultAssetsRoot(*row.gameDefault);
    if (row.option) ContentPaths::SetAssetsRoot(*row.option);
    EXPECT_EQ(ContentPaths::AssetsRoot(), std::filesystem::path(row.expected));
}

// Each row takes away the strongest choice of the one before, so the next in line has to win.
INSTANTIATE_TEST_SUITE_P(
    Folders, ContentPathsTest,
    testing::Values(Case{"OptionOverAll", "/option", "/environment", "/game", "/option"},
                    Case{"EnvironmentOverTheGame", std::nullopt, "/environment", "/game", "/environment"},
                    Case{"TheGameWhenNothingElse", std::nullopt, std::nullopt, "/game", "/game"},
                    Case{"AnEmptyEnvironmentIsNone", std::nullopt, "", "/game", "/game"}),
    [](const testing::TestParamInfo<Case>& info) { return Testing::CaseName(info.param.name); });

// Tests reset the content folders between them: the game's default goes with the rest.
TEST(ContentPathsResetTest, ClearingForgetsTheGamesDefault) {
    ContentPaths::SetDefaultAssetsRoot("/game");
    ContentPaths::ClearOverride();
    // Checks just that the game's folder is gone, because what AssetsRoot falls back to is not
    // this test's concern.
    EXPECT_NE(ContentPaths::AssetsRoot(), std::filesystem::path("/game"));
    ContentPaths::ClearOverride();
}

} // namespace
