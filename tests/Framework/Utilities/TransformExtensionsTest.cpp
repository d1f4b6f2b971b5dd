/*
 * Checks searches through a transform hierarchy and the helpers that turn one transform towards or
 * away from a target. The search tests describe a tree as a list of slash-separated paths, build
 * it in the headless world, run the search from its root and compare the path of what was found.
 * Because sibling order decides ties, the order of those paths is part of each case. The rotation
 * tests place objects at known positions and compare directions approximately, since the results
 * come from floating-point rotations.
 */
#include "Framework/Utilities/Extensions/TransformExtensions.h"

#include <string>
#include <vector>

#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::Extensions::TransformExtensions;

namespace {

class TransformExtensionsTest : public Testing::HeadlessWorld {
protected:
    // Builds the hierarchy below a fresh "Root" from paths such as "A/C/X", in the order given; each path's
    // missing objects are appended as last children, so the order of the paths is the sibling order.
    Transform& Build(const std::vector<std::string>& paths, const std::string& rootName = "Root") {
        Transform& root = SceneObject::Create(rootName)->transform();
        for (const std::string& path : paths) {
            // Each path starts again from the root, so "A/P" and a later "A/X" meet in the same A.
            Transform* node = &root;
            size_t begin = 0;
            // The comparison includes the size so that the last name is handled and the loop then
            // ends. For "A/C/X", of size 5, end takes the values 1, 3 and 5; begin then becomes 6
            // and the loop stops. When no slash is left, find returns npos and min turns it into
            // the size.
            while (begin <= path.size()) {
                size_t end = std::min(path.find('/', begin), path.size());
                std::string name = path.substr(begin, end - begin);
                Transform* child = node->Find(name);
                // An existing child is reused; otherwise a new object is created under the current
                // node, which then becomes the parent for the next name.
                node = child ? child : &SceneObject::Create(name, node)->transform();
                begin = end + 1;
            }
        }
        return root;
    }
    // Maps a null result to "none", so a failed search can be written in the tables like any other
    // outcome and is never dereferenced.
    static std::string PathOf(const Transform* found) { return found ? found->sceneObject().Path() : "none"; }
};

struct SearchCase {
    const char* description;
    std::vector<std::string> hierarchy;
    std::string expected;
};

TEST_F(TransformExtensionsTest, BreadthFirstSearchFindsTheShallowestThenTheFirstInSiblingOrder) {
    const std::vector<SearchCase> cases = {
        {"same depth: the first parent's child", {"A/X", "B/X"}, "Root/A/X"},
        {"the shallower match wins over an earlier deeper one", {"A/C/X", "B/X"}, "Root/B/X"},
        {"parents' order before children's: A/X is met before B/X though made later",
         {"A/P", "B/X", "A/X"},
         "Root/A/X"},
        {"the first of several siblings", {"A/X/Y", "X", "X/Z"}, "Root/X"},
        {"no match", {"A/B/C"}, "none"},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.description);
        // Earlier cases leave their own "Root" in the world, but each search starts from the
        // transform built here and so does not meet them.
        Transform& root = Build(c.hierarchy);
        EXPECT_EQ(PathOf(TransformExtensions::FindDeepComponentInChildren(root, "X")), c.expected);
    }
}

TEST_F(TransformExtensionsTest, BreadthFirstSearchTestsTheParentItselfFirstAndSeesInactiveObjects) {
    Transform& named = Build({"X"}, "X");
    // The root and its child are both called "X", so the address shows which was returned.
    EXPECT_EQ(TransformExtensions::FindDeepComponentInChildren(named, "X"), &named);

    Transform& root = Build({"A/X"});
    // Deactivating A also makes the X below it inactive in the hierarchy, yet the search must
    // still reach it.
    root.Find("A")->sceneObject().SetActive(false);
    EXPECT_EQ(PathOf(TransformExtensions::FindDeepComponentInChildren(root, "X")), "Root/A/X");
    EXPECT_EQ(TransformExtensions::FindDeepComponentInChildren(root, "x"), nullptr); // case-sensitive
}

TEST_F(TransformExtensionsTest, PerChildSearchGivesAtMostOneMatchPerDirectChild) {
    // X's own child X is not searched; Y contributes only its shallowest X; Z has none; the root is not
    // tested.
    Transform& root = Build({"X/X", "Y/W/X", "Y/X", "Z/Q"}, "X");
    std::vector<std::string> found;
    for (Transform* match : TransformExtensions::FindDeepComponentsInChildren(root, "X"))
        found.push_back(PathOf(match));
    // Matches follow the order of the direct children, X before Y. Under Y, the X at depth one
    // wins over Y/W/X although that one was built first.
    EXPECT_EQ(found, (std::vector<std::string>{"X/X", "X/Y/X"}));
    EXPECT_TRUE(TransformExtensions::FindDeepComponentsInChildren(root, "Nothing").empty());
}

TEST_F(TransformExtensionsTest, LookRotationsTakeEveryTargetFormAndLeaveSelfAlone) {
    Transform& self = SceneObject::Create("Self")->transform();
    // Self is moved off the origin so that direction and position differ: the target at (1, 0, -5)
    // lies straight along -Z from here. A helper that used the target's position as the direction
    // would also lean towards +X and fail.
    self.SetPosition({1, 0, 0});
    auto target = SceneObject::Create("Target");
    target->transform().SetPosition({1, 0, -5});

    for (Quat rotation : {TransformExtensions::GetLookAtRotation(self, Vec3(1, 0, -5)),
                          TransformExtensions::GetLookAtRotation(self, target->transform()),
                          TransformExtensions::GetLookAtRotation(self, *target)})
        EXPECT_TRUE(Vec3::Approximately(rotation * Vec3::Forward(), {0, 0, -1}));
    for (Quat rotation : {TransformExtensions::GetLookAwayFromRotation(self, Vec3(1, 0, -5)),
                          TransformExtensions::GetLookAwayFromRotation(self, target->transform()),
                          TransformExtensions::GetLookAwayFromRotation(self, *target)})
        EXPECT_TRUE(Vec3::Approximately(rotation * Vec3::Forward(), {0, 0, 1}));
    // The calls above only return rotations; self must still face its initial direction.
    EXPECT_TRUE(Vec3::Approximately(self.Forward(), Vec3::Forward()));
}

TEST_F(TransformExtensionsTest, LookAtAndLookAwayFromTurnSelf) {
    Transform& self = SceneObject::Create("Self")->transform();
    auto target = SceneObject::Create("Target");
    target->transform().SetPosition({3, 0, 0});

    // Order matters from here on, because each call turns self from where the last one left it.
    TransformExtensions::LookAt(self, *target);
    EXPECT_TRUE(Vec3::Approximately(self.Forward(), Vec3::Right()));
    TransformExtensions::LookAwayFrom(self, *target);
    EXPECT_TRUE(Vec3::Approximately(self.Forward(), Vec3::Left()));
    // Facing back in between matters: the target overload had already left self facing left, so
    // without this step the last expectation would hold even if the transform overload did
    // nothing.
    TransformExtensions::LookAwayFrom(self, Vec3(0, 0, 4));
    EXPECT_TRUE(Vec3::Approximately(self.Forward(), Vec3::Back()));
    TransformExtensions::LookAwayFrom(self, target->transform());
    EXPECT_TRUE(Vec3::Approximately(self.Forward(), Vec3::Left()));
}

} // namespace
