#pragma once
// What the game scene gives a level, for fixtures of either world kind: the camera on its shaking holder,
// the input manager that turns the first touch into the first-touch event, and the level manager, which
// loads the level that the stored progress names.
#include <string>

#include "Managers/LevelManager.h"
#include "Platform/Animation/ShakeEffect.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

template <typename World> class CandyScene : public World {
protected:
    void StartCandyScene() {
        using namespace Engine;
        Ref<SceneObject> holder = SceneObject::Create("Camera Holder");
        holder->AddComponent<ShakeEffect>();
        Ref<SceneObject> camera = SceneObject::Create("Main Camera", &holder->transform());
        camera->SetTag("MainCamera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Camera>();
        this->LoadText(R"({"template": {"name": "InputManager", "components": [{"type": "InputManager",
            "fields": {"onFirstTouch": {"asset": "Events/FirstTouch"}, "isJoystickEnabled": true}},
            {"type": "CanvasRaycaster"}]}})");
        SceneObject::Create("LevelManager")->AddComponent<Velmora::Managers::LevelManager>();
    }
};
