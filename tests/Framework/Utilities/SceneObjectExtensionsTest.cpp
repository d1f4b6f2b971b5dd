/*
 * Checks the helpers that invoke response lists and look up components on behalf of a scene
 * object, by what they call and what they log. The fixture gives each test a fresh object named
 * Hero with one recording component. Calls that succeed must leave the log empty, whereas a null
 * list gives a warning and a missing required component an error. The plain lookup stays silent in
 * both cases and reports the outcome through its callbacks and the returned reference.
 */
#include "Framework/Utilities/Extensions/SceneObjectExtensions.h"

#include <string>
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::Utilities::Extensions::SceneObjectExtensions;

namespace SceneObjectProbe {

class Receiver : public ScriptComponent {
public:
    // Keeps order and payload as text, so one comparison covers which methods ran, in what
    // sequence and with what value.
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Add(int amount) { calls.push_back("Add " + std::to_string(amount)); }
};

// AddTarget finds the methods by these names.
VELMORA_REGISTER(Receiver) {
    type.Base<ScriptComponent>().Method<&Receiver::Ping>("Ping").Method<&Receiver::Add>("Add");
}

// No test adds this to the hero, so looking it up is the failing case.
class Absent : public ScriptComponent {};

// Has no conversion to text, which makes the warning fall back to a placeholder with the type's
// name.
struct Hit {
    int damage = 0;
};

} // namespace SceneObjectProbe

namespace {

using namespace SceneObjectProbe;

class SceneObjectExtensionsTest : public Testing::HeadlessWorld {
protected:
    Ref<SceneObject> hero = SceneObject::Create("Hero");
    // Must stay declared after hero: members initialise in declaration order, and this one uses
    // it.
    Ref<Receiver> receiver = hero->AddComponent<Receiver>();
};

TEST_F(SceneObjectExtensionsTest, TriggerInvokesAWiredListWithoutLogging) {
    ResponseList<> ping;
    ping.AddTarget(*receiver, "Ping");
    ResponseList<int> add;
    add.AddTarget(*receiver, "Add");
    SceneObjectExtensions::Trigger(*hero, &ping);
    SceneObjectExtensions::Trigger(*hero, &add, 3);
    EXPECT_EQ(receiver->calls, (std::vector<std::string>{"Ping", "Add 3"}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SceneObjectExtensionsTest, TriggerOfANullListWarnsWithTheObjectTypeAndPayload) {
    // Without a payload type the warning is the short one, naming neither object nor type.
    SceneObjectExtensions::Trigger(*hero, nullptr);
    SceneObjectExtensions::Trigger<float>(*hero, nullptr, 1.5f);
    SceneObjectExtensions::Trigger<Hit>(*hero, nullptr, Hit{4});
    EXPECT_EQ(
        log.Messages(LogLevel::Warning),
        (std::vector<std::string>{
            "Tried to invoke a null ResponseList",
            "Tried to invoke a null ResponseList on Hero with type 'float' with the follwing payload: 1.5",
            "Tried to invoke a null ResponseList on Hero with type 'SceneObjectProbe::Hit' with the follwing "
            "payload: (SceneObjectProbe::Hit without a text form)"}));
    EXPECT_EQ(log.Entries().size(), 3u);
}

TEST_F(SceneObjectExtensionsTest, GetComponentCallsBackOnlyForTheOutcomeThatHappened) {
    std::vector<std::string> calls;
    // The callback receives the component itself; its Name() is that of the object it sits on,
    // hence the "Hero" expected below.
    auto found =
        SceneObjectExtensions::GetComponent<Receiver>(*hero, [&](Receiver& r) { calls.push_back(r.Name()); });
    auto missing =
        SceneObjectExtensions::GetComponent<Absent>(*hero, [&](Absent&) { calls.push_back("absent"); });
    EXPECT_EQ(found.TryGet(), receiver.TryGet());
    EXPECT_FALSE(missing);

    auto foundAgain = SceneObjectExtensions::GetComponent<Receiver>(
        *hero, [&](Receiver&) { calls.push_back("success"); }, [&] { calls.push_back("failure"); });
    auto missingAgain = SceneObjectExtensions::GetComponent<Absent>(
        *hero, [&](Absent&) { calls.push_back("success"); }, [&] { calls.push_back("failure"); });
    EXPECT_TRUE(foundAgain);
    EXPECT_FALSE(missingAgain);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hero", "success", "failure"}));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SceneObjectExtensionsTest, GetComponentRequiredLogsTheFullTypeNameWhenMissing) {
    int callbacks = 0;
    EXPECT_EQ(SceneObjectExtensions::GetComponentRequired<Receiver>(*hero).TryGet(), receiver.TryGet());
    EXPECT_TRUE(
        SceneObjectExtensions::GetComponentRequired<Receiver>(*hero, [&](Receiver&) { ++callbacks; }));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FALSE(SceneObjectExtensions::GetComponentRequired<Absent>(*hero));
    EXPECT_FALSE(SceneObjectExtensions::GetComponentRequired<Absent>(*hero, [&](Absent&) { ++callbacks; }));
    // Only the successful lookup with a callback counts; the missing one logs its error and leaves
    // the callback alone.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(log.Messages(LogLevel::Error),
              (std::vector<std::string>{"Could not find SceneObjectProbe::Absent on Hero",
                                        "Could not find SceneObjectProbe::Absent on Hero"}));
}

} // namespace
