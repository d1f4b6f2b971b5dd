/*
 * Checks how CollectableManager keeps its subscribers and passes collected types on to them. The
 * fixture creates a recorder component whose callback is subscribed to the manager, and a
 * broadcast through Collected ends up in the recorder's list. Subscriptions are a list with
 * duplicates, matched by equality when removed, and a listener destroyed in the meantime must not
 * keep the others from being called.
 */
#include "Gameplay/Candy/CollectableManager.h"

#include <vector>

#include <gtest/gtest.h>

#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class CollectRecorder : public ScriptComponent {
public:
    // Stored as plain integers, so the expected lists can use numbers that need no enumerator.
    void Heard(CollectableType type) { heard.push_back(static_cast<int32_t>(type)); }
    // Builds a new callback on every call. Unsubscribing with it works because callbacks to the
    // same object and method compare equal.
    CollectableManager::Collect Callback() {
        return CollectableManager::Callback<&CollectRecorder::Heard>(*this);
    }
    std::vector<int32_t> heard;
};

class CollectableManagerTest : public Testing::HeadlessWorld {
protected:
    void SetUp() override { recorder = SceneObject::Create("Collector")->AddComponent<CollectRecorder>(); }

    CollectableManager& manager = CollectableManager::Instance();
    Ref<CollectRecorder> recorder;
};

TEST_F(CollectableManagerTest, NoSubscriberDoesNothing) {
    manager.Collected(CollectableType{7});
    EXPECT_EQ(manager.SubscriberCount(), 0u);
}

TEST_F(CollectableManagerTest, TwiceSubscribedIsHeardTwiceAndOneUnsubscribeRemovesOne) {
    manager.SubscribeOnChange(recorder->Callback());
    manager.SubscribeOnChange(recorder->Callback());
    // One broadcast reaches both equal entries, giving -3 twice. The negative number here and
    // INT32_MAX below show that the type is passed on unchanged.
    manager.Collected(CollectableType{-3});
    EXPECT_EQ(recorder->heard, (std::vector<int32_t>{-3, -3}));

    manager.UnsubscribeOnChange(recorder->Callback());
    manager.Collected(CollectableType{INT32_MAX});
    EXPECT_EQ(recorder->heard, (std::vector<int32_t>{-3, -3, INT32_MAX}));
}

TEST_F(CollectableManagerTest, UnsubscribingWhatIsNotThereChangesNothing) {
    Ref<CollectRecorder> other = SceneObject::Create("Other")->AddComponent<CollectRecorder>();
    manager.SubscribeOnChange(recorder->Callback());
    // Same method but another object, so it equals no entry and the recorder's subscription stays.
    manager.UnsubscribeOnChange(other->Callback());
    EXPECT_EQ(manager.SubscriberCount(), 1u);
}

TEST_F(CollectableManagerTest, ADestroyedListenerIsSkipped) {
    Ref<CollectRecorder> other = SceneObject::Create("Other")->AddComponent<CollectRecorder>();
    // The listener to be destroyed is subscribed first, so the broadcast comes to its entry before
    // the living one and has to carry on past it.
    manager.SubscribeOnChange(other->Callback());
    manager.SubscribeOnChange(recorder->Callback());
    // Destroys the object at once, not at the end of a frame, so the entry is already dead when
    // Collected runs.
    DestroyImmediate(Ref<SceneObject>(&other->sceneObject()));
    manager.Collected(CollectableType{1});
    EXPECT_EQ(recorder->heard, (std::vector<int32_t>{1}));
}

} // namespace
