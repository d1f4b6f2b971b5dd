#pragma once
// Shows a shared number as an image's fill, every frame: empty at `min`, full at `max`, clamped between.
#include "Framework/Variables/FloatReference.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/UI/Image.h"

namespace Velmora::UIElements {

class ImageFillSetter : public Engine::ScriptComponent {
public:
    // Value to use as the current.
    VariablesReferences::FloatReference variable;
    // Min value that Variable to have no fill on Image.
    VariablesReferences::FloatReference min;
    // Max value that Variable can be to fill Image.
    VariablesReferences::FloatReference max;
    // Image to set the fill amount on.
    Engine::Ref<Engine::Image> image;

protected:
    void OnFrame() override;
};

} // namespace Velmora::UIElements
