/*
 * Runs a trigger zone in one of two manners, chosen by Trigger_Repair when something leaves. While
 * objects stay inside, the camera's tag leads to showing titles and the player's tag to mesh
 * repair. Scene objects are looked up by name on each use instead of being cached, and lookups
 * that fail end in a warning and a skipped step, not an error.
 */
#include "Gameplay/Kit/TriggerContoller.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Platform/Content/Reflection.h"
#include "Platform/Deformation/MeshColliderRefresher.h"
#include "Platform/Deformation/MeshDamage.h"
#include "Platform/Log/Log.h"
#include "Platform/Physics/Collider.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace {
constexpr float RepairSpeed = 0.5f;
const Engine::Vec3 EndCameraPosition{2.2f, 4, -3};
} // namespace

// Runs again for as long as the collider stays, so its effects must bear repeating: titles are
// activated again, and repair proceeds a portion per call.
void TriggerContoller::OnTriggerStay(Engine::Collider& other) {
    if (other.CompareTag("MainCamera")) ShowTitles(other.sceneObject());
    if (other.CompareTag("Player") && Trigger_Repair) {
        if (Engine::Ref<Engine::MeshDamage> damage = other.GetComponent<Engine::MeshDamage>())
            damage->Repair(RepairSpeed);
        else
            WarnOnce(other.sceneObject().Path() + " has no MeshDamage to repair");
    }
}

void TriggerContoller::OnTriggerEnd(Engine::Collider& other) {
    // Hiding does not look at who left, so an object other than the camera also clears the titles.
    // The "YouWon" panel is not among those hidden.
    if (!Trigger_Repair) {
        HideTitles();
        return;
    }
    // Rebuilding waits until the object leaves, rather than following each repair call. The tag is
    // not checked here: having a refresher is enough.
    if (Engine::Ref<Engine::MeshColliderRefresher> refresher =
            other.GetComponent<Engine::MeshColliderRefresher>())
        refresher->Rebuild();
}

// The flags and names are parallel arrays, so their order must match: index 1 pairs Trigger_Text2
// with "Text2".
void TriggerContoller::ShowTitles(Engine::SceneObject& camera) {
    const bool shown[] = {Trigger_Text1, Trigger_Text2, Trigger_Text3};
    const std::string_view names[] = {"Text1", "Text2", "Text3"};
    for (size_t i = 0; i < 3; ++i)
        if (shown[i])
            if (Engine::SceneObject* title = Child("Titles", names[i])) title->SetActive(true);
    if (!Trigger_Text4_End) return;
    // If the canvas is not found, the inner lookup has already warned and the outer one passes the
    // null through quietly.
    if (Engine::SceneObject* youWon = Child(Child("UI", "MainCanvas"), "YouWon")) youWon->SetActive(true);
    camera.transform().SetPosition(EndCameraPosition);
}

void TriggerContoller::HideTitles() {
    for (std::string_view name : {"Text1", "Text2", "Text3"})
        if (Engine::SceneObject* title = Child("Titles", name)) title->SetActive(false);
}

Engine::SceneObject* TriggerContoller::Child(std::string_view parentName, std::string_view name) {
    Engine::SceneObject* parent = Engine::World::Current().FindObject(parentName);
    if (!parent) WarnOnce(fmt::format("no active object named '{}'", parentName));
    return Child(parent, name);
}

Engine::SceneObject* TriggerContoller::Child(Engine::SceneObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    // Activity is not tested, so a hidden title can be found and shown. A child already being
    // destroyed is passed over, letting a live one of the same name match. The returned pointer is
    // borrowed and meant for immediate use.
    for (const auto& child : parent->Children())
        if (child->Name() == name && !child->IsDestroying()) return child.get();
    WarnOnce(fmt::format("'{}' has no child named '{}'", parent->Path(), name));
    return nullptr;
}

// The text itself is the key, so two different problems in one zone are each logged once, while
// the same one repeated on later physics steps stays silent.
void TriggerContoller::WarnOnce(std::string_view what) {
    if (std::find(_warned.begin(), _warned.end(), what) != _warned.end()) return;
    _warned.emplace_back(what);
    Engine::Log::Warning("{}: {}", Describe(), what);
}

VELMORA_REGISTER(TriggerContoller) {
    type.Base<Engine::ScriptComponent>()
        .Field("Trigger_Text1", &TriggerContoller::Trigger_Text1)
        .Field("Trigger_Text2", &TriggerContoller::Trigger_Text2)
        .Field("Trigger_Text3", &TriggerContoller::Trigger_Text3)
        .Field("Trigger_Text4_End", &TriggerContoller::Trigger_Text4_End)
        .Field("Trigger_Repair", &TriggerContoller::Trigger_Repair);
}
