// The inspector's event log: while it watches, every game event raised is recorded in order, with the frame
// and the listeners in the order the raise called them; while it does not, nothing is.
#include <memory>

#include "Framework/Events/GameEvent.h"
#include "Framework/Events/GameEventListener.h"
#include "Framework/Events/IntEvent.h"
#include "Platform/Content/Resources.h"
#include "Platform/Inspector/EventLog.h"
#include "Platform/Runtime/Time.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
namespace Events = Velmora::EventBroadcastSystem::Events;

namespace {

class EventLogTest : public Testing::HeadlessWorld {
protected:
    EventLogTest() {
        // The resources take ownership and the fixture keeps borrowed pointers. Both events must
        // be added before LoadText, whose scene refers to them by these names.
        started = &static_cast<Events::GameEvent&>(
            world->Resources().Add("Events/Started", std::make_unique<Events::GameEvent>()));
        chained = &static_cast<Events::GameEvent&>(
            world->Resources().Add("Events/Chained", std::make_unique<Events::GameEvent>()));
        // Two listeners of Started, the first of which raises Chained.
        LoadText(R"({"template": {"name": "Hud", "components": [
            {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Started"}, "eventResponse": [
                {"target": {"asset": "Events/Chained"}, "method": "Raise"}]}}],
            "children": [{"name": "Panel", "components": [
            {"type": "GameEventListener", "fields": {"gameEvent": {"asset": "Events/Started"}}}]}]}})");
        RunFrames(3);
    }

    Events::GameEvent* started = nullptr;
    Events::GameEvent* chained = nullptr;
    // Being a member of the derived fixture, the log is destroyed before the base class and its
    // world.
    EventLog events;
};

TEST_F(EventLogTest, RecordsEachRaiseInOrderWithItsFrameAndListeners) {
    events.Watch(true);
    // This one call makes two entries: Hud's response raises Chained while Started is still being
    // raised. Started still comes first, so its entry takes its place before the responses run.
    started->Raise();
    Events::IntEvent unheard;
    unheard.Raise(4);
    ASSERT_EQ(events.Lines().size(), 3u);
    EXPECT_EQ(events.Lines()[0].event, "Events/Started");
    // Panel is called before its parent Hud, and the log keeps that order rather than the
    // hierarchy's.
    EXPECT_EQ(events.Lines()[0].listeners, "Hud/Panel (GameEventListener), Hud (GameEventListener)");
    EXPECT_EQ(events.Lines()[0].frame, Time::FrameCount());
    EXPECT_EQ(events.Lines()[1].event, "Events/Chained") << "raised by the first one's listener, after it";
    EXPECT_EQ(events.Lines()[1].listeners, "none");
    EXPECT_EQ(events.Lines()[2].event, "IntEvent") << "an event made in code is named by its type";
}

TEST_F(EventLogTest, RecordsNothingWhileNotWatching) {
    started->Raise();
    // Raises are tried both before the log has ever watched and after it has stopped, with nothing
    // raised in between.
    events.Watch(true);
    events.Watch(false);
    started->Raise();
    EXPECT_TRUE(events.Lines().empty());
}

TEST_F(EventLogTest, KeepsTheLatestRaisesOnly) {
    events.Watch(true);
    // Chained has no listeners, so each raise adds one entry. Started then adds two, its own and
    // the nested Chained, which makes Capacity + 12 in all: the oldest 12 are dropped, and the
    // last two are Started and Chained.
    for (size_t i = 0; i < EventLog::Capacity + 10; ++i)
        chained->Raise();
    started->Raise();
    EXPECT_EQ(events.Lines().size(), EventLog::Capacity);
    EXPECT_EQ(events.Lines().back().event, "Events/Chained");
    EXPECT_EQ(events.Lines()[events.Lines().size() - 2].event, "Events/Started");
}

} // namespace
