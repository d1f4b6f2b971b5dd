/*
 * Answers a component's identity queries from its owning object and routes enabling through the
 * current world once that object is in a scene.
 */
#include "Platform/Scene/Component.h"

#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

Transform& Component::transform() const {
    return _owner->transform();
}
const std::string& Component::Name() const {
    return _owner->Name();
}
const std::string& Component::Tag() const {
    return _owner->Tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return _owner->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    // Outside a scene only the flag changes and no callback runs; World::Adopt later runs the
    // creation and enabling steps.
    if (_owner && _owner->GetScene())
        World::Current().SetEnabled(*this, enabled);
    else
        _enabled = enabled;
}

bool Component::IsActiveAndEnabled() const {
    // A deactivation marks the whole subtree inactive before it disables component after component.
    return _enableNotified && _owner->ActiveInHierarchy();
}

std::string Component::Describe() const {
    return _owner->Path() + " (" + TypeName() + ")";
}

} // namespace Engine
