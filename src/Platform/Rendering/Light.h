#pragma once
// The scene's directional light: it shines along its transform's forward. `ambient` lights every lit surface
// evenly, so faces turned away from the light stay readable. The renderer uses the first active light.
#include "Platform/Math/Color.h"
#include "Platform/Scene/Component.h"

namespace Engine {

class Light : public Component {
public:
    Color color = Color::White();
    float intensity = 1;
    Color ambient{0.35f, 0.35f, 0.4f, 1};
};

} // namespace Engine
