#include "Platform/Rendering/CameraAspectFit.h"

#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"
#include "Platform/Rendering/Camera.h"

namespace Engine {

float CameraAspectFit::FieldOfViewFor(float aspect) const {
    if (aspect <= 0 || aspect >= narrowestAspect) return fieldOfView;
    // The same half width at depth 1 as at the narrowest aspect, over a smaller width-to-height ratio.
    const float halfHeight = std::tan(fieldOfView * 0.5f * Scalar::Deg2Rad) * narrowestAspect / aspect;
    return 2 * std::atan(halfHeight) * Scalar::Rad2Deg;
}

void CameraAspectFit::Fit() {
    if (Ref<Camera> camera = GetComponent<Camera>()) camera->fieldOfView = FieldOfViewFor(Camera::Aspect());
}

VELMORA_REGISTER(CameraAspectFit) {
    type.Base<ScriptComponent>()
        .Field("fieldOfView", &CameraAspectFit::fieldOfView)
        .Field("narrowestAspect", &CameraAspectFit::narrowestAspect)
        .Method<&CameraAspectFit::Fit>("Fit");
}

} // namespace Engine
