// The engine's own types in the reflection registry, so that content and messages can name them.
#include "Platform/Content/DataAsset.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

VELMORA_REGISTER(Component) {}
VELMORA_REGISTER(Transform) {
    type.Base<Component>();
}
VELMORA_REGISTER(ScriptComponent) {
    type.Base<Component>();
}
VELMORA_REGISTER(DataAsset) {}

} // namespace Engine
