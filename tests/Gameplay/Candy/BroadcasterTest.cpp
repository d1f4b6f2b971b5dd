// What the two broadcasters share: unsubscribing removes the last entry equal to the callback, so of a
// callback subscribed before and after another, the earlier place is kept.
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "Gameplay/Candy/CollectableManager.h"
#include "Gameplay/Candy/CrackManager.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Names of the voices in the order they were called. It is shared by the whole file, so a test
// clears it just before its broadcast.
std::vector<std::string> heard;

// Has one handler for each broadcaster's signature. Both ignore the argument and record only the
// object's name, so one expected list serves both broadcasters.
class Voice : public ScriptComponent {
public:
    void OnPiece(const Ref<SceneObject>&) { heard.push_back(Name()); }
    void OnCollect(CollectableType) { heard.push_back(Name()); }
};

// Cracks and Collects give the two managers the same three functions: make a callback, reach the
// manager, broadcast. The typed test is written once against these, so a further broadcaster needs
// only another such struct and a place in the type list.
struct Cracks {
    static auto Of(Voice& voice) { return CrackManager::Callback<&Voice::OnPiece>(voice); }
    static CrackManager& Manager() { return CrackManager::Instance(); }
    // The empty reference is enough because OnPiece never looks at it.
    static void Broadcast() { Manager().Cracked({}); }
};
struct Collects {
    static auto Of(Voice& voice) { return CollectableManager::Callback<&Voice::OnCollect>(voice); }
    static CollectableManager& Manager() { return CollectableManager::Instance(); }
    static void Broadcast() { Manager().Collected(CollectableType{0}); }
};

template <typename Broadcaster> class BroadcasterTest : public Testing::HeadlessWorld {};
using Broadcasters = ::testing::Types<Cracks, Collects>;
// Makes the test output show the broadcaster's name instead of the type's index.
struct BroadcasterName {
    template <typename T> static std::string GetName(int) { return std::is_same_v<T, Cracks> ? "Cracks" : "Collects"; }
};
TYPED_TEST_SUITE(BroadcasterTest, Broadcasters, BroadcasterName);

TYPED_TEST(BroadcasterTest, UnsubscribingRemovesTheLastEqualEntry) {
    Ref<Voice> a = SceneObject::Create("A")->template AddComponent<Voice>();
    Ref<Voice> b = SceneObject::Create("B")->template AddComponent<Voice>();
    TypeParam::Manager().SubscribeOnChange(TypeParam::Of(*a));
    TypeParam::Manager().SubscribeOnChange(TypeParam::Of(*b));
    TypeParam::Manager().SubscribeOnChange(TypeParam::Of(*a));
    // The entries are A, B, A. Removing the last A leaves A, B; removing the first would leave B,
    // A, which is why the order is compared and not just the count. The callback passed here is
    // built anew, so it is matched by equality.
    TypeParam::Manager().UnsubscribeOnChange(TypeParam::Of(*a));
    heard.clear();
    TypeParam::Broadcast();
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
}

} // namespace
