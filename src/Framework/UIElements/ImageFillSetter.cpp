/*
 * Writes a variable's position between two bounds to an image's fill each frame, reading all three
 * values afresh so that moved bounds show as well.
 */
#include "Framework/UIElements/ImageFillSetter.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Math/Scalar.h"

namespace Velmora::UIElements {

void ImageFillSetter::OnFrame() {
    // InverseLerp clamps to 0..1 and gives 0 for an empty range.
    image->fillAmount = Engine::Scalar::InverseLerp(min.Value(), max.Value(), variable.Value());
}

VELMORA_REGISTER(ImageFillSetter) {
    type.Base<Engine::ScriptComponent>()
        .Field("variable", &ImageFillSetter::variable)
        .Field("min", &ImageFillSetter::min)
        .Field("max", &ImageFillSetter::max)
        .Field("image", &ImageFillSetter::image);
}

} // namespace Velmora::UIElements
