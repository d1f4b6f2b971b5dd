// Listeners wired in content: the event asset and the response targets come from the file, as authors set
// them.
#include <memory>

#include "Framework/Events/FloatEvent.h"
#include "Framework/Events/FloatEventListener.h"
#include "Framework/Events/GameEvent.h"
#include "Framework/Events/GameEventListener.h"
#include "Framework/Events/IntEvent.h"
#include "Framework/Events/IntEventListener.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
namespace Events = Velmora::EventBroadcastSystem::Events;

namespace {

// What a panel or manager offers to responses: public methods without and with a payload.
class Tally : public ScriptComponent {
public:
    // Each method writes to its own field, so an assertion shows which method ran and with what
    // value, not merely that something was called.
    int count = 0;
    int intTotal = 0;
    float floatTotal = 0;

    void Count() { ++count; }
    void AddInt(int amount) { intTotal += amount; }
    void AddFloat(float amount) { floatTotal += amount; }
};

} // namespace

// Responses in the content below pick a method by the string given here, so renaming one side
// alone breaks the wiring these tests rely on.
VELMORA_REGISTER(Tally) {
    type.Base<ScriptComponent>()
        .Method<&Tally::Count>("Count")
        .Method<&Tally::AddInt>("AddInt")
        .Method<&Tally::AddFloat>("AddFloat");
}

namespace {

class EventsListenerContentTest : public Testing::HeadlessWorld {
protected:
    // The resources take ownership through the unique_ptr and the returned reference is only
    // borrowed. The cast relies on Add handing back the very object passed in. Tests add their
    // events before LoadText, whose content refers to them by this path.
    template <typename E> E& AddEvent(const std::string& path) {
        return static_cast<E&>(world->Resources().Add(path, std::make_unique<E>()));
    }
};

TEST_F(EventsListenerContentTest, ListenersCallTheMethodsTheirResponsesName) {
    auto& started = AddEvent<Events::GameEvent>("Events/Started");
    auto& chained = AddEvent<Events::GameEvent>("Events/Chained");
    auto& scored = AddEvent<Events::IntEvent>("Events/Scored");
    auto& moved = AddEvent<Events::FloatEvent>("Events/Moved");
    // Targets with ref 2 mean the Tally, by its id; asset targets mean another event, which is how
    // one raise leads to the next.
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Hud", "components": [
        {"type": "Tally", "id": 2},
        {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Started"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "Count"},
            {"target": {"ref": 2}, "method": "AddInt", "argument": 100},
            {"target": {"asset": "Events/Chained"}, "method": "Raise"}]}},
        {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Chained"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "Count"}]}},
        {"type": "IntEventListener", "fields": {"gameEvent": {"asset": "Events/Scored"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "AddInt"}]}},
        {"type": "FloatEventListener", "fields": {"gameEvent": {"asset": "Events/Moved"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "AddFloat"},
            {"target": {"asset": "Events/Scored"}, "method": "Raise", "argument": 3}]}}]}})");
    ASSERT_TRUE(root);
    Tally& tally = *root->GetComponent<Tally>();

    // Count gives 1, AddInt gets its constant 100 although this event carries no payload, and
    // raising Chained runs the second listener, whose Count gives 2.
    started.Raise();
    EXPECT_EQ(tally.count, 2) << "its own target and the chained event's listener";
    EXPECT_EQ(tally.intTotal, 100);
    // Being a response target of Started adds no listener to Chained; the one counted is the
    // second listener component.
    EXPECT_EQ(chained.ListenerCount(), 1u);

    // This response names no argument, so the payload goes through: 100 + 5.
    scored.Raise(5);
    EXPECT_EQ(tally.intTotal, 105);

    // AddFloat gets the payload 0.25, while the second response raises Scored with its constant 3,
    // which Scored's own listener then adds: 105 + 3 = 108.
    moved.Raise(0.25f);
    EXPECT_FLOAT_EQ(tally.floatTotal, 0.25f);
    EXPECT_EQ(tally.intTotal, 108);
}

// A response of one target is called by the raise itself rather than through its list: a constant it names
// still goes to the method, in place of the payload too.
TEST_F(EventsListenerContentTest, AOneTargetResponsePassesItsConstant) {
    auto& started = AddEvent<Events::GameEvent>("Events/Started");
    auto& scored = AddEvent<Events::IntEvent>("Events/Scored");
    Ref<SceneObject> root = LoadText(R"({"template": {"name": "Hud", "components": [
        {"type": "Tally", "id": 2},
        {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Started"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "AddInt", "argument": 7}]}},
        {"type": "IntEventListener", "fields": {"gameEvent": {"asset": "Events/Scored"}, "eventResponse": [
            {"target": {"ref": 2}, "method": "AddInt", "argument": 100}]}}]}})");
    ASSERT_TRUE(root);
    Tally& tally = *root->GetComponent<Tally>();

    started.Raise();
    EXPECT_EQ(tally.intTotal, 7);
    // The constant replaces the payload 5: 7 + 100 = 107, where passing the payload on would give
    // 12.
    scored.Raise(5);
    EXPECT_EQ(tally.intTotal, 107);
}

// Leaving eventResponse out of the content still subscribes the listener, so the raise does reach
// it and must pass without throwing.
TEST_F(EventsListenerContentTest, AListenerWithAnEmptyResponseIgnoresRaises) {
    auto& started = AddEvent<Events::GameEvent>("Events/Started");
    LoadText(R"({"template": {"name": "Quiet", "components": [
        {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Started"}}}]}})");
    EXPECT_EQ(started.ListenerCount(), 1u);
    EXPECT_NO_THROW(started.Raise());
}

} // namespace
