// The order in which an event reaches its listeners, and how the walk copes with listeners that come and go
// from inside a response.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Framework/Events/GameEvent.h"
#include "Framework/Events/GameEventListener.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::EventBroadcastSystem::Events::GameEvent;
using Velmora::EventBroadcastSystem::Listeners::GameEventListener;
using Velmora::EventBroadcastSystem::Types::Void;

namespace {

std::vector<std::string> calls;

// The target of a listener's response: notes its label, then runs whatever the case needs from inside the
// raise.
class Hook : public ScriptComponent {
public:
    std::string label;
    std::function<void()> action;

    void Run() {
        calls.push_back(label);
        if (action) action();
    }
};

// A response list of its own, invoked when its Fire is called: links of a chain of nested responses.
class Relay : public ScriptComponent {
public:
    ResponseList<> onFire;
    void Fire() { onFire.Invoke(); }
};

// A listener that answers in its own code rather than with a response list.
class CodeListener final : public Velmora::EventBroadcastSystem::Listeners::IGameEventListener<Void> {
public:
    std::function<void()> answer;
    void OnEventRaised(Void) override { answer(); }
};

} // namespace

VELMORA_REGISTER(Hook) {
    type.Base<ScriptComponent>().Method<&Hook::Run>("Run");
}

VELMORA_REGISTER(Relay) {
    type.Base<ScriptComponent>().Method<&Relay::Fire>("Fire");
}

namespace {

using Calls = std::vector<std::string>;

class EventsTest : public Testing::HeadlessWorld {
protected:
    EventsTest()
        : event(
              static_cast<GameEvent&>(world->Resources().Add("Events/Test", std::make_unique<GameEvent>()))) {
        calls.clear();
    }

    // An object holding a listener of `event` wired to a Hook; enabled (and so registered) when `enable` is
    // true.
    Ref<GameEventListener> Listener(const std::string& label, bool enable = true) {
        auto object = SceneObject::Create(label);
        object->SetActive(false);
        auto hook = object->AddComponent<Hook>();
        hook->label = label;
        auto listener = object->AddComponent<GameEventListener>();
        listener->gameEvent = &event;
        listener->eventResponse.AddTarget(*hook, "Run");
        object->SetActive(enable);
        return listener;
    }
    static Hook& HookOf(const Ref<GameEventListener>& listener) { return *listener->GetComponent<Hook>(); }
    // Makes the listener's response raise the event once more from inside the raise, after `first`.
    void RaiseAgainFrom(const Ref<GameEventListener>& listener, std::function<void()> first = {}) {
        HookOf(listener).action = [this, first, nested = false]() mutable {
            if (nested) return;
            nested = true;
            if (first) first();
            event.Raise();
        };
    }

    Calls Raise() {
        calls.clear();
        event.Raise();
        return calls;
    }

    GameEvent& event;
};

TEST_F(EventsTest, ListenersAreCalledLastEnabledFirst) {
    Listener("A");
    Listener("B");
    Listener("C");
    EXPECT_EQ(Raise(), (Calls{"C", "B", "A"}));
}

TEST_F(EventsTest, RaisingWithoutListenersDoesNothing) {
    EXPECT_EQ(Raise(), Calls{});
    EXPECT_EQ(event.ListenerCount(), 0u);
}

TEST_F(EventsTest, AListenerThatLeavesDuringItsResponseDoesNotMakeOthersMissOrRepeat) {
    for (bool wholeObject : {false, true}) {
        SCOPED_TRACE(wholeObject ? "object deactivated" : "component disabled");
        auto a = Listener("A"), b = Listener("B"), c = Listener("C");
        HookOf(b).action = [&] {
            if (wholeObject)
                b->sceneObject().SetActive(false);
            else
                b->SetEnabled(false);
        };
        EXPECT_EQ(Raise(), (Calls{"C", "B", "A"}));
        EXPECT_EQ(Raise(), (Calls{"C", "A"}));
        for (auto& listener : {a, b, c})
            DestroyImmediate(Ref<SceneObject>(&listener->sceneObject()));
    }
}

TEST_F(EventsTest, AListenerEnabledDuringARaiseIsFirstCalledByTheNext) {
    Listener("A");
    auto b = Listener("B");
    auto late = Listener("Late", false);
    HookOf(b).action = [&] { late->sceneObject().SetActive(true); };

    EXPECT_EQ(Raise(), (Calls{"B", "A"}));
    EXPECT_EQ(Raise(), (Calls{"Late", "B", "A"}));
}

TEST_F(EventsTest, EnablingAgainMovesAListenerToTheEnd) {
    auto a = Listener("A");
    Listener("B");
    Listener("C");
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Raise(), (Calls{"A", "C", "B"}));
}

TEST_F(EventsTest, RegisteringTwiceRespondsOnce) {
    auto a = Listener("A");
    event.RegisterListener(a.TryGet());
    EXPECT_EQ(Raise(), Calls{"A"});
}

// Removing listeners the walk has not reached yet (below its position) skips exactly those; removing ones it
// has passed changes nothing. No listener is called twice and nothing past the end is read.
TEST_F(EventsTest, AResponseRemovingOtherListenersSkipsOnlyTheRemoved) {
    struct Case {
        std::string remover;
        std::vector<std::string> removed;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"D", {"A"}, {"D", "C", "B"}},           {"D", {"A", "B"}, {"D", "C"}},
        {"D", {"A", "B", "C"}, {"D"}},           {"C", {"D", "A"}, {"D", "C", "B"}},
        {"B", {"A", "C", "D"}, {"D", "C", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remover + " removes " + std::to_string(c.removed.size()));
        std::map<std::string, Ref<GameEventListener>> listeners;
        for (const char* label : {"A", "B", "C", "D"})
            listeners[label] = Listener(label);
        HookOf(listeners[c.remover]).action = [&] {
            for (const std::string& label : c.removed)
                listeners[label]->SetEnabled(false);
        };
        EXPECT_EQ(Raise(), c.expected);
        for (auto& [label, listener] : listeners)
            DestroyImmediate(Ref<SceneObject>(&listener->sceneObject()));
    }
}

// Leaving and coming back inside a raise is one listener throughout: counted once, and at the end of the list
// from then on, as if it had happened between raises.
TEST_F(EventsTest, AListenerThatLeavesAndComesBackDuringARaiseIsCountedOnceAndMovesToTheEnd) {
    auto a = Listener("A");
    auto b = Listener("B");
    Listener("C");
    size_t countInside = 0;
    HookOf(b).action = [&] {
        a->SetEnabled(false);
        a->SetEnabled(true);
        countInside = event.ListenerCount();
    };
    EXPECT_EQ(Raise(), (Calls{"C", "B"}));
    EXPECT_EQ(countInside, 3u);
    EXPECT_EQ(event.ListenerCount(), 3u);
    HookOf(b).action = nullptr;
    EXPECT_EQ(Raise(), (Calls{"A", "C", "B"}));
}

TEST_F(EventsTest, ARaiseFromInsideAResponseKeepsTheOuterWalkInStep) {
    auto a = Listener("A");
    auto b = Listener("B");
    Listener("C");
    RaiseAgainFrom(b, [&] { a->SetEnabled(false); });
    EXPECT_EQ(Raise(), (Calls{"C", "B", "C", "B"}));
}

// A listener removed inside a nested raise moves the outer walk too: after the nested raise the outer one goes
// on with B, not C again.
TEST_F(EventsTest, ARemovalInsideANestedRaiseKeepsTheOuterWalkInStep) {
    auto a = Listener("A");
    auto b = Listener("B");
    auto c = Listener("C");
    Listener("D");
    RaiseAgainFrom(c);
    HookOf(b).action = [&] { a->SetEnabled(false); };
    EXPECT_EQ(Raise(), (Calls{"D", "C", "D", "C", "B", "B"}));
}

TEST_F(EventsTest, AFailingResponseEndsTheWalkAndTheNextRaiseIsWhole) {
    auto a = Listener("A");
    Listener("B");
    auto c = Listener("C");
    HookOf(c).action = [] { throw std::runtime_error("response failed"); };

    calls.clear();
    EXPECT_THROW(event.Raise(), std::runtime_error);
    EXPECT_EQ(calls, Calls{"C"});

    HookOf(c).action = nullptr;
    a->SetEnabled(false); // the failed walk must no longer be followed
    a->SetEnabled(true);
    EXPECT_EQ(Raise(), (Calls{"A", "C", "B"}));
}

// A raise always follows the responses as they are wired now, however and whenever they were rewired: before
// it, by an earlier response of the same raise, or by copying another list over one.
struct Rewiring {
    std::string name;
    bool duringTheRaise; // done by C's response, else before raising
    std::function<void(GameEventListener& a, GameEventListener& b)> rewire;
    Calls expected;
};

class RewiredResponses : public EventsTest, public testing::WithParamInterface<Rewiring> {};

TEST_P(RewiredResponses, AreFollowedAsTheyAreNow) {
    auto a = Listener("A");
    auto b = Listener("B");
    auto c = Listener("C");
    EXPECT_EQ(Raise(), (Calls{"C", "B", "A"}));
    auto rewire = [&] { GetParam().rewire(*a, *b); };
    if (GetParam().duringTheRaise)
        HookOf(c).action = rewire;
    else
        rewire();
    EXPECT_EQ(Raise(), GetParam().expected);
}

const Rewiring Rewirings[] = {
    {"Cleared", false, [](auto&, auto& b) { b.eventResponse.Clear(); }, {"C", "A"}},
    {"ClearedDuringTheRaise", true, [](auto&, auto& b) { b.eventResponse.Clear(); }, {"C", "A"}},
    {"GivenASecondTarget", false,
     [](auto& a, auto& b) { b.eventResponse.AddTarget(*a.template GetComponent<Hook>(), "Run"); },
     {"C", "B", "A", "A"}},
    {"RetargetedDuringTheRaise", true,
     [](auto& a, auto& b) {
         b.eventResponse.Clear();
         b.eventResponse.AddTarget(*a.template GetComponent<Hook>(), "Run");
     },
     {"C", "A", "A"}},
    {"CopiedOver", false, [](auto& a, auto& b) { b.eventResponse = a.eventResponse; }, {"C", "A", "A"}},
    {"CopiedOverDuringTheRaise", true, [](auto& a, auto& b) { b.eventResponse = a.eventResponse; },
     {"C", "A", "A"}},
};

INSTANTIATE_TEST_SUITE_P(Rewirings, RewiredResponses, testing::ValuesIn(Rewirings),
                         [](const auto& info) { return info.param.name; });

// A destroyed target ends the raise with the error of a missing object, whether it goes before the raise or
// during it.
TEST_F(EventsTest, ADestroyedTargetEndsTheRaiseWithANullReference) {
    auto a = Listener("A");
    auto b = Listener("B");
    auto c = Listener("C");
    Raise();
    DestroyImmediate(Ref<Component>(&HookOf(b)));
    calls.clear();
    EXPECT_THROW(event.Raise(), NullReferenceError);
    EXPECT_EQ(calls, Calls{"C"});

    HookOf(c).action = [&] { DestroyImmediate(Ref<Component>(&HookOf(a))); };
    b->SetEnabled(false);
    calls.clear();
    EXPECT_THROW(event.Raise(), NullReferenceError);
    EXPECT_EQ(calls, Calls{"C"});
}

// A response that raises its own event again is stopped at the response lists' nesting limit, whether the
// raise calls the response's one target itself or invokes a list of two; the depth is given back when the
// error unwinds, so the same cycle runs as deep again.
struct Cycle {
    std::string name;
    bool secondTarget;
};

class RaisingCycles : public EventsTest, public testing::WithParamInterface<Cycle> {};

TEST_P(RaisingCycles, StopAtTheNestingLimit) {
    auto looping = Listener("Loop");
    if (GetParam().secondTarget) looping->eventResponse.AddTarget(HookOf(Listener("Other", false)), "Run");
    HookOf(looping).action = [this] { event.Raise(); };
    for (int round = 0; round < 2; ++round) {
        calls.clear();
        try {
            event.Raise();
            ADD_FAILURE() << "the cycle ran to the end";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find("more than 64 deep"), std::string::npos) << error.what();
        }
        EXPECT_EQ(calls, Calls(static_cast<size_t>(ResponseListBase::MaxNestedInvokes), "Loop")) << "round " << round;
    }
}

const Cycle Cycles[] = {{"OneTarget", false}, {"TwoTargets", true}};

INSTANTIATE_TEST_SUITE_P(Cycles, RaisingCycles, testing::ValuesIn(Cycles),
                         [](const auto& info) { return info.param.name; });

// Whatever the raise and its responses count, a listener answering in its own code is not counted: responses
// nested as deep as allowed may start from it, but not from a response to the same raise.
TEST_F(EventsTest, AListenerAnsweringInItsOwnCodeIsNotCountedAsANestedResponse) {
    std::vector<Ref<Relay>> relays;
    for (int i = 0; i < ResponseListBase::MaxNestedInvokes; ++i)
        relays.push_back(SceneObject::Create("Relay")->AddComponent<Relay>());
    for (size_t i = 0; i + 1 < relays.size(); ++i)
        relays[i]->onFire.AddTarget(*relays[i + 1], "Fire");
    const auto fireTheChain = [&] { relays.front()->onFire.Invoke(); };

    CodeListener inCode;
    inCode.answer = fireTheChain;
    event.RegisterListener(&inCode);
    EXPECT_NO_THROW(event.Raise());

    HookOf(Listener("Response")).action = fireTheChain;
    EXPECT_THROW(event.Raise(), std::runtime_error) << "the response is one level deeper";
    event.UnregisterListener(&inCode);
}

TEST_F(EventsTest, AListenerWithoutAnEventNeitherRegistersNorFails) {
    auto object = SceneObject::Create("Unwired");
    auto listener = object->AddComponent<GameEventListener>();
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    EXPECT_TRUE(log.Entries().empty());
}

// A listener whose event is swapped while it is enabled leaves the event it joined, so that event never calls
// a destroyed listener.
TEST_F(EventsTest, ASwappedEventIsLeftByTheListenerThatJoinedIt) {
    auto a = Listener("A");
    GameEvent other;
    a->gameEvent = &other;
    DestroyImmediate(Ref<SceneObject>(&a->sceneObject()));
    EXPECT_EQ(event.ListenerCount(), 0u);
    EXPECT_EQ(Raise(), Calls{});
}

TEST_F(EventsTest, EventAssetsHaveTheirAssetMenuEntries) {
    struct Case {
        const char* type;
        const char* path;
        const char* defaultName;
        int order;
    };
    for (Case c : {Case{"GameEvent", "Velmora/Game Events/Game Event", "New Game Event", 0},
                   Case{"IntEvent", "Velmora/Game Events/Int Event", "New Int Event", 1},
                   Case{"FloatEvent", "Velmora/Game Events/Float Event", "New Float Event", 2}}) {
        const TypeInfo* type = TypeRegistry::Find(c.type);
        ASSERT_TRUE(type && type->menu) << c.type;
        EXPECT_EQ(type->menu->path, c.path);
        EXPECT_EQ(type->menu->defaultName, c.defaultName);
        EXPECT_EQ(type->menu->order, c.order);
    }
}

} // namespace
