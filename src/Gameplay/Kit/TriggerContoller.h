#pragma once
// A trigger zone of a scripted walk-through: while the camera (tagged "MainCamera") is inside, it shows the
// titles it is set for under "Titles" and, at the end zone, the "YouWon" panel under "UI"/"MainCanvas",
// moving the camera to its end place; anything leaving hides the three titles. A repair zone instead mends
// the dented mesh of a "Player"-tagged object inside it and rebuilds its collider as it leaves.
//   {"type": "BoxCollider", "fields": {"isTrigger": true}}, {"type": "TriggerContoller",
//    "fields": {"Trigger_Text1": true}}
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Scene/ScriptComponent.h"

namespace Engine {
class SceneObject;
}

class TriggerContoller : public Engine::ScriptComponent {
public:
    bool Trigger_Text1 = false;
    bool Trigger_Text2 = false;
    bool Trigger_Text3 = false;
    bool Trigger_Text4_End = false;
    bool Trigger_Repair = false;

protected:
    void OnTriggerStay(Engine::Collider& other) override;
    void OnTriggerEnd(Engine::Collider& other) override;

private:
    void ShowTitles(Engine::SceneObject& camera);
    void HideTitles();
    // The direct child `name` of the active object `parentName`; a warning (once per zone and name) when
    // either is missing, since a zone is asked every physics step.
    Engine::SceneObject* Child(std::string_view parentName, std::string_view name);
    Engine::SceneObject* Child(Engine::SceneObject* parent, std::string_view name);
    void WarnOnce(std::string_view what);

    std::vector<std::string> _warned;
};
