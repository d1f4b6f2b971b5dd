#pragma once
// A headless game world around the small candy level of Assets/: a camera on its shaking holder, the level
// manager that loads Levels/Level0, and helpers that put a finger on a world point.
#include <unistd.h>
#include <string>

#include "Framework/Events/GameEvent.h"
#include "Gameplay/Candy/CandyBot.h"
#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Platform/Content/Resources.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Support/HeadlessWorld.h"

namespace Candy::Testing {

class CandyWorld : public Engine::Testing::HeadlessWorld {
protected:
    CandyWorld() {
        Engine::DataFolder::SetOverride(std::filesystem::temp_directory_path() /
                                           ("velmora-candy-tests-" + std::to_string(::getpid())));
        Engine::Preferences::ResetShared();
        Engine::Preferences::Shared().DeleteAll();
        UseAssets(VELMORA_TEST_DATA "/Assets");
    }
    ~CandyWorld() override {
        world.reset();
        Engine::Preferences::ResetShared();
        Engine::DataFolder::Clear();
    }

    // Builds the scene; `beforeFirstFrame` may change the level's content (its outline mesh) first.
    template <typename Change = void (*)()> void Start(Change beforeFirstFrame = [] {}) {
        Engine::Ref<Engine::SceneObject> holder = Engine::SceneObject::Create("Camera Holder");
        holder->AddComponent<Engine::ShakeEffect>();
        Engine::Ref<Engine::SceneObject> camera =
            Engine::SceneObject::Create("Main Camera", &holder->transform());
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Engine::Camera>();
        beforeFirstFrame();
        Engine::SceneObject::Create("LevelManager")->AddComponent<Velmora::Managers::LevelManager>();
        RunFrames(2);
        crack = Engine::FindComponent<Crack>();
        ASSERT_TRUE(crack);
    }

    // Where the finger must be for the touch ray to meet the candy at world point `at`.
    Engine::Vec2 ScreenOf(Engine::Vec3 at) const {
        const Engine::Vec3 screen = Engine::Camera::Main()->WorldToScreenPoint(at);
        return {screen.x, screen.y};
    }
    void HoldAt(Engine::Vec3 at, float seconds) { Hold(ScreenOf(at), seconds); }
    // Holds the finger where the needle's tip comes to rest over `point`.
    void LickAt(Engine::Vec3 point, float seconds) {
        Hold(CandyBot::FingerForTipOver(*crack, point), seconds);
    }
    void Hold(Engine::Vec2 finger, float seconds) {
        TouchDown(finger);
        RunFrames(1);
        TouchMove(finger);
        RunSeconds(seconds);
    }
    void Release(Engine::Vec3 at) {
        TouchUp(ScreenOf(at));
        RunFrames(1);
    }
    // Presents the level and waits until the needle has flown in.
    void StartPlaying() {
        Velmora::Managers::LevelManager::Instance().CurrentLevel()->OnFirstTouch();
        RunSeconds(1.5f);
        ASSERT_TRUE(crack->GoodToGo());
    }
    Engine::Ref<Velmora::EventBroadcastSystem::Events::GameEvent> Event(const std::string& name) {
        return Engine::Resources::Load<Velmora::EventBroadcastSystem::Events::GameEvent>("Events/" + name);
    }
    Engine::Vec3 NeedlePosition() const { return crack->needle->Position(); }

    Engine::Ref<Crack> crack;
};

} // namespace Candy::Testing
