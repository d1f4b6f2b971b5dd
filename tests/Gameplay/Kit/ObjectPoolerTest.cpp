/*
 * Fills an object pool from JSON content and checks which copies it hands out by tag. Pool loads
 * the template and runs one frame, in which the pool makes its copies and lists them in
 * pooledObjects; GetPooledObject then looks for a free one. A copy is free while it is inactive in
 * the hierarchy, so the caller's SetActive is what takes it and gives it back. When none is free,
 * an item of that tag with shouldExpand adds a copy to the same list; otherwise the request
 * returns none.
 */
#include <string>

#include <gtest/gtest.h>

#include "Gameplay/Kit/ObjectPooler.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using Engine::Ref;
using Engine::SceneObject;

namespace {

class ObjectPoolerTest : public Engine::Testing::HeadlessWorld {
protected:
    ObjectPoolerTest() { UseAssets(VELMORA_TEST_DATA "/PoolAssets"); }

    // A pool of the given itemsToPool (JSON list), run through its first frame.
    ObjectPooler& Pool(const std::string& items) {
        Ref<SceneObject> root =
            LoadText(R"({"template": {"name": "Pool", "components": [{"type": "ObjectPooler",
            "fields": {"itemsToPool": )" +
                     items + "}}]}}");
        // The copies are made in the first frame, not at load; until then pooledObjects is empty.
        RunFrames(1);
        return *root->GetComponent<ObjectPooler>();
    }

    // Coin and BigCoin answer to the same tag, so the name has to tell them apart. Searching
    // within the name also accepts a copy whose name has something added to the template's.
    static bool IsBig(const Ref<SceneObject>& copy) {
        return copy->Name().find("BigCoin") != std::string::npos;
    }
};

TEST_F(ObjectPoolerTest, FillsItemsInOrderAsInactiveUnparentedCopiesAtTheTemplatePosition) {
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 2},
                                  {"objectToPool": {"asset": "Pool/BigCoin"}, "amountToPool": 1}])");
    EXPECT_EQ(&ObjectPooler::Instance(), &pool);
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    EXPECT_FALSE(IsBig(pool.pooledObjects[0]));
    EXPECT_FALSE(IsBig(pool.pooledObjects[1]));
    EXPECT_TRUE(IsBig(pool.pooledObjects[2]));
    for (const Ref<SceneObject>& copy : pool.pooledObjects) {
        // Inactive means free, so a new copy can be handed out straight away.
        EXPECT_FALSE(copy->ActiveSelf());
        EXPECT_EQ(copy->transform().Parent(), nullptr);
    }
    // The position authored in the Coin template, kept by the copy.
    EXPECT_EQ(pool.pooledObjects[0]->transform().Position(), Engine::Vec3(1, 2, 3));
}

TEST_F(ObjectPoolerTest, SameTagHandsOutTheFirstItemsCopiesFirstAndGrowsWithTheFirstExpandableItem) {
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 1},
        {"objectToPool": {"asset": "Pool/BigCoin"}, "amountToPool": 1, "shouldExpand": true}])");
    // One tag covers both items here. The list is searched in fill order, so the Coin comes first
    // and the BigCoin only once the Coin is active.
    Ref<SceneObject> first = pool.GetPooledObject("Coin");
    EXPECT_EQ(first, pool.pooledObjects[0]);
    EXPECT_FALSE(first->ActiveSelf()) << "handing out marks nothing";
    EXPECT_EQ(pool.GetPooledObject("Coin"), first) << "still free until the caller activates it";
    first->SetActive(true);
    Ref<SceneObject> second = pool.GetPooledObject("Coin");
    EXPECT_EQ(second, pool.pooledObjects[1]);
    second->SetActive(true);

    // Both copies are now active. Item 0 has the tag but not shouldExpand, so item 1 makes the
    // third copy, which joins the end of the list.
    Ref<SceneObject> grown = pool.GetPooledObject("Coin");
    ASSERT_EQ(pool.pooledObjects.size(), 3u);
    EXPECT_EQ(grown, pool.pooledObjects[2]);
    EXPECT_TRUE(IsBig(grown)) << "the second item is the first that may grow";
    EXPECT_FALSE(grown->ActiveSelf());
}

TEST_F(ObjectPoolerTest, AnExpandableItemWithoutCopiesMakesOneForEachRequestThatFindsNoneFree) {
    ObjectPooler& pool =
        Pool(R"([{"objectToPool": {"asset": "Pool/Gem"}, "amountToPool": 0, "shouldExpand": true}])");
    EXPECT_TRUE(pool.pooledObjects.empty());
    Ref<SceneObject> gem = pool.GetPooledObject("Gem");
    ASSERT_TRUE(gem);
    EXPECT_EQ(gem->Tag(), "Gem");
    EXPECT_EQ(pool.GetPooledObject("Gem"), gem) << "a grown copy is reused like the others";
    // Activating the only Gem leaves none free, so the next request makes a second one.
    gem->SetActive(true);
    EXPECT_NE(pool.GetPooledObject("Gem"), gem);
    EXPECT_EQ(pool.pooledObjects.size(), 2u);
}

// Amounts come from content: millions of copies are cut to what one fill may make, earlier items first.
TEST_F(ObjectPoolerTest, AFillMakesAtMostItsBudgetOfObjects) {
    // Item 0 alone uses up the budget of 10000, which leaves nothing for item 1. The negative
    // amount of item 2 adds nothing.
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 2000000000},
                                  {"objectToPool": {"asset": "Pool/BigCoin"}, "amountToPool": 1},
                                  {"objectToPool": {"asset": "Pool/Gem"}, "amountToPool": -5}])");
    EXPECT_EQ(pool.pooledObjects.size(), static_cast<size_t>(ObjectPooler::MaxFilledObjects));
    EXPECT_FALSE(IsBig(pool.pooledObjects.back()));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "item 0 of itemsToPool asks for 2000000000 copies of 1 objects each; 10000 are made"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "item 1 of itemsToPool asks for 1 copies"));
}

// A template that holds a pool of its own: each copy's pool is a second instance of the singleton and takes
// its object with it at once. The fill goes on without it, and nothing reads the destroyed copy.
TEST_F(ObjectPoolerTest, ACopyThatDestroysItselfWhileCreatedIsNotPooled) {
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Nested"}, "amountToPool": 3},
                                  {"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 1}])");
    // Three Nested copies were asked for and none is listed; the Coin of the next item still is.
    // The one error stands for all three.
    ASSERT_EQ(pool.pooledObjects.size(), 1u);
    EXPECT_EQ(pool.pooledObjects[0]->Tag(), "Coin");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "the copy of Nested destroyed itself while it was created"));
}

TEST_F(ObjectPoolerTest, RequestsThatCannotBeServedReturnNoneAndCreateNothing) {
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 1},
        {"objectToPool": {"asset": "Pool/Gem"}, "amountToPool": 0, "shouldExpand": true}])");
    pool.pooledObjects[0]->SetActive(true);
    // The Coin is taken and may not grow; "coin" shows that case counts. Gem may grow, but a
    // request for some other tag must not trigger it.
    for (const char* tag : {"Coin", "coin", "Nothing", ""}) {
        EXPECT_FALSE(pool.GetPooledObject(tag)) << tag;
        EXPECT_EQ(pool.pooledObjects.size(), 1u) << tag;
    }
}

TEST_F(ObjectPoolerTest, ACopyIsFreeWhenInactiveInTheHierarchy) {
    ObjectPooler& pool = Pool(R"([{"objectToPool": {"asset": "Pool/Coin"}, "amountToPool": 1}])");
    Ref<SceneObject> coin = pool.GetPooledObject("Coin");
    coin->SetActive(true);
    ASSERT_FALSE(pool.GetPooledObject("Coin"));
    coin->SetActive(false);
    EXPECT_EQ(pool.GetPooledObject("Coin"), coin) << "given back by its user";

    // A copy whose own flag is on still counts as free below an inactive parent. Hiding a parent
    // therefore offers the copies under it to the next caller.
    Ref<SceneObject> hiddenParent = SceneObject::Create("Hidden");
    hiddenParent->SetActive(false);
    coin->transform().SetParent(&hiddenParent->transform());
    coin->SetActive(true);
    EXPECT_EQ(pool.GetPooledObject("Coin"), coin) << "active itself under an inactive parent";
}

TEST_F(ObjectPoolerTest, RequestsBeforeTheFirstFrameReturnNoneAndDoNotGrow) {
    Ref<SceneObject> holder = SceneObject::Create("Pool");
    Ref<ObjectPooler> pool = holder->AddComponent<ObjectPooler>();
    // Added before any frame has run, so the fill still sees the item. It may grow, yet the early
    // request must not make a copy.
    pool->itemsToPool.push_back({Engine::Resources::Load<SceneObject>("Pool/Gem"), 1, true});
    EXPECT_FALSE(pool->GetPooledObject("Gem"));
    EXPECT_TRUE(pool->pooledObjects.empty());
    RunFrames(1);
    EXPECT_EQ(pool->GetPooledObject("Gem"), pool->pooledObjects.at(0));
    // Exactly the one copy asked for: the early request left nothing behind.
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
}

TEST_F(ObjectPoolerTest, AnItemWithoutTemplateIsReportedAndSkipped) {
    ObjectPooler& pool = Pool(R"([{"amountToPool": 2, "shouldExpand": true},
                                  {"objectToPool": {"asset": "Pool/Gem"}, "amountToPool": 1}])");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "item 0 of itemsToPool has no objectToPool"));
    ASSERT_EQ(pool.pooledObjects.size(), 1u);
    // Item 0 may grow but has no template whose tag could be compared, so both a served request
    // and an unknown tag have to get past it.
    EXPECT_TRUE(pool.GetPooledObject("Gem"));
    EXPECT_FALSE(pool.GetPooledObject("Other"));
}

} // namespace
