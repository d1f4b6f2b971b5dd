// The two identities a replay relies on: the content's (same files, same number, however they were made)
// and the scene's (any change to any transform, name or the tree changes it).
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Replay/ContentHash.h"
#include "Platform/Replay/TransformHash.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Checks that a hash stays equal for equal input and differs after each of a list of small
// changes. For content, two folders get the same files in a different order, then one is rebuilt
// and altered once per round. For the scene, a child object is altered and put back, and the hash
// must return to its first value. HashOf fails the running test with the error text when a folder
// cannot be hashed, and returns 0 so that the test can go on.
std::uint64_t HashOf(const std::filesystem::path& folder) {
    std::string error;
    const auto hash = ContentHash::Of(folder, &error);
    EXPECT_TRUE(hash) << error;
    return hash.value_or(0);
}

TEST(ContentHashTest, FollowsPathsAndBytesOnly) {
    Testing::TempFolder a, b;
    std::filesystem::create_directories(a / "Resources/Levels");
    Testing::WriteBytes(a / "Build.json", "{}");
    Testing::WriteBytes(a / "Resources/Levels/Level0.json", "level");
    // The same files made in another order.
    std::filesystem::create_directories(b / "Resources/Levels");
    Testing::WriteBytes(b / "Resources/Levels/Level0.json", "level");
    Testing::WriteBytes(b / "Build.json", "{}");
    // The folders have different paths of their own, so equal hashes also show that just the paths
    // inside them count.
    const std::uint64_t original = HashOf(a.Path());
    EXPECT_EQ(HashOf(b.Path()), original);

    const std::function<void()> changes[] = {
        [&] { Testing::WriteBytes(b / "Build.json", "{ }"); },
        [&] { std::filesystem::rename(b / "Build.json", b / "Build2.json"); },
        [&] { Testing::WriteBytes(b / "Empty.txt", ""); },
        // Bytes moved from one file's end to the next file's start.
        [&] {
            // Joined together, the two files still read {}level, so the hash has to take in where
            // each file ends.
            Testing::WriteBytes(b / "Build.json", "{");
            Testing::WriteBytes(b / "Resources/Levels/Level0.json", "}level");
        },
    };
    for (const auto& change : changes) {
        // Each change starts from a fresh copy of the original files, so one change cannot hide or
        // cause the result of another.
        std::filesystem::remove_all(b.Path());
        std::filesystem::create_directories(b / "Resources/Levels");
        Testing::WriteBytes(b / "Build.json", "{}");
        Testing::WriteBytes(b / "Resources/Levels/Level0.json", "level");
        change();
        EXPECT_NE(HashOf(b.Path()), original);
    }
    std::string error;
    // A missing folder gives no hash at all, and an error that names it, instead of the hash of an
    // empty folder.
    EXPECT_FALSE(ContentHash::Of(a / "nowhere", &error));
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
}

class TransformHashTest : public Testing::HeadlessWorld {};

TEST_F(TransformHashTest, AnyChangeToTheTreeShows) {
    Ref<SceneObject> parent = SceneObject::Create("Parent");
    Ref<SceneObject> child = SceneObject::Create("Child", &parent->transform());
    SceneObject::Create("Other");
    const std::uint64_t original = TransformHash::Of(*world);
    // Hashing must not alter the scene or depend on the call, otherwise the comparisons below
    // would mean nothing.
    EXPECT_EQ(TransformHash::Of(*world), original);

    const std::function<void()> changes[] = {
        [&] {
            // The smallest float above zero, far below any visible movement, so the hash must use
            // exact values without rounding.
            child->transform().SetLocalPosition({0, std::nextafter(0.0f, 1.0f), 0});
        },
        [&] {
            child->transform().SetLocalScale({1, 1, 1.0001f});
        },
        [&] {
            child->transform().SetLocalEulerAngles({0, 1, 0});
        },
        [&] { child->SetActive(false); },
        [&] { child->transform().SetParent(nullptr); },
    };
    for (const auto& change : changes) {
        change();
        EXPECT_NE(TransformHash::Of(*world), original);
        // Undoes whatever the change did by resetting everything the list touches. Passing false
        // keeps the local values as they are instead of recomputing them from the world position.
        child->transform().SetParent(&parent->transform(), false);
        child->transform().SetLocalPosition({});
        child->transform().SetLocalScale({1, 1, 1});
        child->transform().SetLocalEulerAngles({});
        child->SetActive(true);
        // Back at the first value, so the hash follows the current state and not the history of
        // edits, and the next change starts clean.
        EXPECT_EQ(TransformHash::Of(*world), original);
    }
}

} // namespace
