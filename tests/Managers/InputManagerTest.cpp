// The first touch of a level through headless frames with scripted touches and clicks, the UI guard, the
// joystick lookup, the raycaster switch and the editor-time validation step.
#include <string>

#include "Framework/Events/GameEvent.h"
#include "Managers/InputManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Content/Resources.h"
#include "Platform/Input/Input.h"
#include "Platform/UI/EventSystem.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Velmora::EventBroadcastSystem::Events::GameEvent;
using Velmora::EventBroadcastSystem::Types::Void;
using Velmora::Managers::InputManager;

// Opens the manager's protected queries and its validation step to the tests.
class InputManagerProbe : public InputManager {
public:
    using InputManager::GetMouseInput;
    using InputManager::GetTouchInput;
    using InputManager::OnValidate;
};

// The scene text names this type, so it has to be registered before the loader can create it.
VELMORA_REGISTER(InputManagerProbe) {
    type.Base<InputManager>();
}

namespace {

// Counts raises of one event. The fixture keeps a separate counter for the first touch and for the
// option change.
class RaiseCounter : public Velmora::EventBroadcastSystem::Listeners::IGameEventListener<Void> {
public:
    void OnEventRaised(Void) override { ++raised; }
    int raised = 0;
};

// The canvas that holds the joystick carries the manager and the raycaster; a settings button sits in the
// top-left corner (0..200, 1720..1920) and the joystick lower down (440..640, 200..400).
std::string Scene(const std::string& managerFields, bool withRaycaster = true, bool raycasterEnabled = true) {
    // The piece carries its own trailing comma, so leaving the raycaster out still gives valid
    // JSON.
    const std::string raycaster = withRaycaster ? R"({"type": "CanvasRaycaster", "enabled": )" +
                                                      std::string(raycasterEnabled ? "true" : "false") + "},"
                                                : "";
    return R"({"template": {"name": "UI", "id": 1, "components": [
        {"type": "RectTransform"}, {"type": "Canvas"}, )" +
           raycaster + R"(
        {"type": "InputManagerProbe", "fields": {)" +
           managerFields + R"(}}],
      "children": [
        {"name": "Settings", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
                                               "sizeDelta": [200, 200]}},
          {"type": "Image"}, {"type": "Button"}]},
        {"name": "Movement", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
                                               "anchoredPosition": [0, 200], "sizeDelta": [200, 200]}},
          {"type": "Image"}, {"type": "Joystick"}]},
        {"name": "Drag", "id": 20}]}})";
}

// A list of fields without the outer braces, so a test can append more after a comma.
const std::string enabled = R"("onFirstTouch": {"asset": "Events/FirstTouch"}, "isJoystickEnabled": true)";
// The first point lies outside both rectangles of the scene, the second in the middle of the
// settings button.
const Vec2 playArea{700, 1000}, settingsButton{100, 1800};

class InputManagerTest : public Testing::HeadlessWorld {
protected:
    InputManagerTest() {
        firstTouch = Add("Events/FirstTouch");
        optionsChanged = Add("Events/OptionsChanged");
        // The events are handed the addresses of fixture members, which is why the destructor must
        // take them off again.
        firstTouch->RegisterListener(&firstTouches);
        optionsChanged->RegisterListener(&optionChanges);
        events = SceneObject::Create("EventSystem")->AddComponent<EventSystem>();
    }
    // Runs while both the counters and the world are still alive. The counters go before the base
    // class and its world, so without this the events would be left holding pointers to destroyed
    // listeners.
    ~InputManagerTest() override {
        firstTouch->UnregisterListener(&firstTouches);
        optionsChanged->UnregisterListener(&optionChanges);
    }

    // The resource store owns the event. It must be added before a scene that names its path is
    // loaded.
    Ref<GameEvent> Add(const std::string& path) {
        return Ref<GameEvent>(
            static_cast<GameEvent*>(&world->Resources().Add(path, std::make_unique<GameEvent>())));
    }
    // Loads the scene and keeps its root for later lookups. A second call replaces root, and the
    // returned reference is good only while the manager's object lives.
    InputManagerProbe& Manager(const std::string& fields, bool withRaycaster = true,
                               bool raycasterEnabled = true) {
        root = LoadText(Scene(fields, withRaycaster, raycasterEnabled));
        return *root->GetComponent<InputManagerProbe>();
    }
    void Frame() { RunFrames(1); }

    Ref<GameEvent> firstTouch, optionsChanged;
    RaiseCounter firstTouches, optionChanges;
    Ref<EventSystem> events;
    Ref<SceneObject> root;
};

TEST_F(InputManagerTest, WithoutTheJoystickNoTouchOrClickIsTaken) {
    // Leaves isJoystickEnabled out, so its default applies; the test then tries a touch and a held
    // mouse button in turn.
    InputManagerProbe& manager = Manager(R"("onFirstTouch": {"asset": "Events/FirstTouch"})");
    TouchDown(playArea);
    Frame();
    TouchUp(playArea);
    backend.MouseDown(0);
    RunFrames(3);
    EXPECT_EQ(firstTouches.raised, 0);
    EXPECT_FALSE(manager.didFirstTouch);
}

TEST_F(InputManagerTest, TheFirstTouchRaisesOncePerLevel) {
    InputManagerProbe& manager = Manager(enabled);
    Frame();
    TouchDown(playArea);
    Frame();
    EXPECT_EQ(firstTouches.raised, 1);
    EXPECT_TRUE(manager.didFirstTouch);
    TouchUp(playArea);
    Frame();
    // Another finger makes a new press, and it too is ignored once the level's first touch is
    // taken.
    TouchDown(playArea, 1);
    Frame();
    EXPECT_EQ(firstTouches.raised, 1) << "the level's first touch is taken";

    // Clearing this flag is all it takes to make the manager accept a first touch again.
    manager.didFirstTouch = false; // the level manager loads the next level
    TouchUp(playArea, 1);
    Frame();
    TouchDown(playArea);
    Frame();
    EXPECT_EQ(firstTouches.raised, 2);
}

TEST_F(InputManagerTest, APressOnAButtonIsNotTheFirstTouchWhileTheButtonStaysSelected) {
    InputManagerProbe& manager = Manager(enabled);
    Frame();
    TouchDown(settingsButton);
    Frame();
    EXPECT_EQ(firstTouches.raised, 0);
    // The button is selected by the press, and this selection is what holds the first touch back
    // in the steps that follow.
    ASSERT_EQ(events->CurrentSelectedObject()->Name(), "Settings");

    // Finger still on the button, mouse button held: the guard holds.
    backend.MouseDown(0);
    RunFrames(3);
    TouchUp(settingsButton);
    RunFrames(3);
    EXPECT_EQ(firstTouches.raised, 0) << "mouse held with the button selected";
    EXPECT_FALSE(manager.didFirstTouch);

    // The mouse button is still down. Dropping the selection removes the only obstacle, and the
    // next frame takes the held button as the first touch.
    events->SetSelectedObject(nullptr);
    Frame();
    EXPECT_EQ(firstTouches.raised, 1) << "held mouse and nothing selected";
}

TEST_F(InputManagerTest, APressOnThePlayAreaAfterAMenuTapStartsTheLevel) {
    Manager(enabled);
    Frame();
    TouchDown(settingsButton);
    Frame();
    TouchUp(settingsButton);
    RunFrames(2);
    // The tap left the settings button selected. Pressing where there is no control has to clear
    // that selection in time for the same frame to count as the first touch.
    TouchDown(playArea);
    Frame();
    EXPECT_EQ(firstTouches.raised, 1) << "the press on the play area selected nothing";
}

TEST_F(InputManagerTest, AHeldMouseButtonWithoutTouchesIsTheFirstTouch) {
    Manager(enabled);
    // The pointer is moved off any control first, so that the click selects nothing.
    backend.MouseMove(playArea);
    backend.MouseDown(0);
    RunFrames(2);
    EXPECT_EQ(firstTouches.raised, 1);
}

TEST_F(InputManagerTest, AStationaryTouchWithoutTheMouseHeldIsNot) {
    InputManagerProbe& manager = Manager(R"("onFirstTouch": {"asset": "Events/FirstTouch"})");
    TouchDown(playArea);
    Frame();
    // The frame in which the touch began has passed with the joystick off. What remains is a
    // resting finger, which does not start the level.
    manager.isJoystickEnabled = true; // from now on, with the finger already down
    RunFrames(3);
    ASSERT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(firstTouches.raised, 0);
}

TEST_F(InputManagerTest, TouchDeltaIsTheFirstFingersMovementOnlyInPhaseMoved) {
    InputManagerProbe& manager = Manager(enabled);
    EXPECT_EQ(manager.TouchDelta(), (Vec2{0, 0})) << "no touch";
    TouchDown({100, 100});
    Frame();
    EXPECT_EQ(manager.TouchDelta(), (Vec2{0, 0})) << "Began";
    // From (100, 100) to (130, 90) gives a delta of (30, -10). The frame after it has no movement,
    // so the phase turns to stationary and the delta returns to zero instead of keeping its last
    // value.
    TouchMove({130, 90});
    Frame();
    EXPECT_EQ(manager.TouchDelta(), (Vec2{30, -10})) << "Moved";
    Frame();
    EXPECT_EQ(manager.TouchDelta(), (Vec2{0, 0})) << "Stationary";
}

TEST_F(InputManagerTest, TheQueriesReadTouchPhasesAndMouseTransitions) {
    // With the joystick left off, the manager takes no first touch while the test reads its
    // queries.
    InputManagerProbe& manager = Manager(R"("onFirstTouch": {"asset": "Events/FirstTouch"})");
    EXPECT_FALSE(manager.GetTouchInput());
    TouchDown({10, 10});
    Frame();
    EXPECT_TRUE(manager.GetTouchInput()) << "Began";
    TouchMove({20, 10});
    Frame();
    EXPECT_TRUE(manager.GetTouchInput()) << "Moved";
    Frame();
    EXPECT_FALSE(manager.GetTouchInput()) << "Stationary";
    TouchUp({20, 10});
    Frame();
    EXPECT_FALSE(manager.GetTouchInput()) << "Ended";
    InputEvent cancel;
    cancel.type = InputEvent::Type::TouchCancel;
    // The cancel must carry the same finger id as the press below, and a frame runs between the
    // two so that the touch exists before it is cancelled.
    cancel.id = 3;
    backend.TouchDown(3, {5, 5});
    Frame();
    backend.Script(0, cancel);
    Frame();
    EXPECT_FALSE(manager.GetTouchInput()) << "Canceled";

    backend.MouseDown(0);
    // Both transitions fall in one frame, so the answer depends on which is tested first. One
    // frame later neither applies and the button is up, which gives false.
    backend.MouseUp(0);
    Frame();
    EXPECT_TRUE(manager.GetMouseInput()) << "down and up in one frame: the went-down test comes first";
    Frame();
    EXPECT_FALSE(manager.GetMouseInput());
    backend.MouseDown(0);
    RunFrames(2);
    EXPECT_TRUE(manager.GetMouseInput()) << "held";
    backend.MouseUp(0);
    Frame();
    EXPECT_FALSE(manager.GetMouseInput()) << "went up";
}

TEST_F(InputManagerTest, TheMovementJoystickIsFoundAtCreationThoughItComesLaterInTheLoad) {
    InputManagerProbe& manager = Manager(enabled);
    // Checked without running a frame. The manager sits on the root and the joystick on a child
    // further down in the scene text, so the lookup has to work although the child is read later.
    ASSERT_TRUE(manager.joystick);
    EXPECT_EQ(manager.joystick->Name(), "Movement");
    EXPECT_EQ(&InputManager::Instance(), &manager);
}

TEST_F(InputManagerTest, TheFirstTouchSwitchesTheRaycasterToTheJoystickOption) {
    // The raycaster starts switched off while the joystick option is on, so its state after the
    // touch can only come from the manager applying the option.
    InputManagerProbe& manager = Manager(enabled, true, false);
    Ref<CanvasRaycaster> raycaster = root->GetComponent<CanvasRaycaster>();
    TouchDown(playArea);
    Frame();
    EXPECT_TRUE(manager.didFirstTouch);
    EXPECT_TRUE(raycaster->Enabled());
}

TEST_F(InputManagerTest, WithoutARaycasterTheFirstTouchIsStillRaisedAndTheGapReported) {
    Manager(enabled, false);
    TouchDown(playArea);
    Frame();
    // The absent raycaster is reported as an error, but it does not keep the event from reaching
    // its listener.
    EXPECT_EQ(firstTouches.raised, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "carries no CanvasRaycaster"));
}

TEST_F(InputManagerTest, AMissingFirstTouchEventIsANullReferenceReportedOnce) {
    InputManagerProbe& manager = Manager(R"("isJoystickEnabled": true)");
    TouchDown(playArea);
    RunFrames(1);
    TouchUp(playArea);
    RunFrames(1);
    TouchDown(playArea);
    RunFrames(3);
    // The flag is set even though raising the event failed. That is why the second press does not
    // try again and the log holds a single exception.
    EXPECT_TRUE(manager.didFirstTouch);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "Null reference"));
}

TEST_F(InputManagerTest, ValidationAppliesTheOptionsAndAnnouncesTheChange) {
    // Each option starts opposite to the state of what it controls: the raycaster is off with the
    // joystick on, and the Drag object is active with select-to-drag off. Validation has to change
    // both.
    InputManagerProbe& manager =
        Manager(enabled + R"(, "onInputOptionsChange": {"asset": "Events/OptionsChanged"},
                                         "selectToDragObject": {"ref": 20}, "isSelectToDrag": false)",
                true, false);
    manager.OnValidate();
    EXPECT_TRUE(root->GetComponent<CanvasRaycaster>()->Enabled());
    EXPECT_FALSE(root->transform().Find("Drag")->sceneObject().ActiveSelf());
    EXPECT_EQ(optionChanges.raised, 1);

    // Both options are reversed, to show that validation follows them in either direction and is
    // not a one-time switch. The last check confirms that it never raises the first touch.
    manager.isJoystickEnabled = false;
    manager.isSelectToDrag = true;
    manager.OnValidate();
    EXPECT_FALSE(root->GetComponent<CanvasRaycaster>()->Enabled());
    EXPECT_TRUE(root->transform().Find("Drag")->sceneObject().ActiveSelf());
    EXPECT_EQ(firstTouches.raised, 0);
}

TEST_F(InputManagerTest, ASecondManagerRemovesItsObjectWithoutLookingForAJoystick) {
    InputManagerProbe& manager = Manager(enabled);
    Ref<SceneObject> second = SceneObject::Create("Second");
    // The object is destroyed inside this call, so the reference is already empty on the next line
    // without a frame being run. The returned component must not be used, and the first manager
    // stays the instance.
    second->AddComponent<InputManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(&InputManager::Instance(), &manager);
}

} // namespace
