// The level's player lookup, and the player's and enemy's authored fields.
#include <string>

#include <gtest/gtest.h>

#include "Gameplay/Kit/Enemy.h"
#include "Gameplay/Kit/Player.h"
#include "Managers/Level.h"
#include "Support/HeadlessWorld.h"

using Engine::Ref;
using Engine::SceneObject;
using Game::Scripts::Play::Level;
using Game::Scripts::Play::Player;

namespace {

class PlayerTest : public Engine::Testing::HeadlessWorld {};

TEST_F(PlayerTest, TheLevelFindsTheFirstPlayerOnAnActiveObjectRootFirst) {
    // A component as JSON text, pasted into the templates below wherever a player is wanted.
    const std::string player = R"({"type": "Player"})";
    struct Case {
        const char* name;
        std::string rootComponents, children;
        const char* found; // the player's object, or "" for none
    };
    // In the first case both the root and its child have a player, so finding the root's shows
    // that the root is looked at first. In the second, A1 lies deeper than B but comes earlier in
    // pre-order; a search level by level would find B.
    const Case cases[] = {
        {"on the root", player, R"([{"name": "A", "components": [)" + player + "]}]", "Level"},
        {"first in pre-order", "",
         R"([{"name": "A", "children": [{"name": "A1", "components": [)" + player +
             R"(]}]}, {"name": "B", "components": [)" + player + "]}]",
         "A1"},
        {"inactive objects are passed by", "",
         R"([{"name": "Off", "active": false, "components": [)" + player +
             R"(]}, {"name": "On", "components": [)" + player + "]}]",
         "On"},
        {"none", "", R"([{"name": "A"}])", ""},
    };
    for (const Case& c : cases) {
        // The comma is added only when a component follows, which keeps the JSON valid for a Level
        // alone.
        const std::string components =
            R"({"type": "Level"})" + (c.rootComponents.empty() ? "" : ", " + c.rootComponents);
        Ref<SceneObject> root = LoadText(R"({"template": {"name": "Level", "components": [)" + components +
                                         R"(], "children": )" + c.children + "}}");
        ASSERT_TRUE(root) << c.name;
        Ref<Level> level = root->GetComponent<Level>();
        // The lookup belongs to the first frame, so a level that has only been loaded knows no
        // player yet.
        EXPECT_FALSE(level->player()) << "not before the first frame: " << c.name;
        RunFrames(1);
        EXPECT_EQ(level->state, Level::State::Loaded);
        if (*c.found) {
            ASSERT_TRUE(level->player()) << c.name;
            EXPECT_EQ(level->player()->sceneObject().Name(), c.found) << c.name;
        } else {
            EXPECT_FALSE(level->player()) << c.name;
        }
        // Destroyed at once, so the next case starts without this level and its players.
        Engine::DestroyImmediate(root);
    }
}

TEST_F(PlayerTest, PlayerAndEnemyReadTheirEventsAndValuesFromContent) {
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Hero", "components": [
        {"type": "Player", "fields": {"HP": {"useConstant": true, "constantValue": 7},
            "forwardSpeed": {"useConstant": true, "constantValue": 3},
            "rotationSpeed": {"useConstant": true, "constantValue": 90}, "playerEvents": {}}},
        {"type": "Enemy", "fields": {"enemyEvents": {}}}]}})");
    ASSERT_TRUE(root);
    // With useConstant set, the value is the 7 written in the content and no variable asset is
    // needed.
    EXPECT_FLOAT_EQ(root->GetComponent<Player>()->HP.Value(), 7);
    // An empty enemyEvents object is accepted and leaves the event unset.
    EXPECT_FALSE(root->GetComponent<Enemy>()->enemyEvents.onEnemyDead);
}

} // namespace
