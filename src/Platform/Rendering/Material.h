#pragma once
// How a mesh's surface looks: a base colour, an optional texture (a path inside assets/), lit by the scene's
// directional light or unlit, opaque or transparent (drawn after the opaque meshes, back to front).
#include <memory>
#include <string>

#include "Platform/Content/DataAsset.h"
#include "Platform/Math/Color.h"
#include "Platform/Rendering/Texture.h"

namespace Engine {

class Material : public DataAsset {
public:
    Color color = Color::White();
    std::string texture;
    bool lit = true;
    bool transparent = false;

    // The texture to sample: white without one, the magenta placeholder when it cannot be read. Resolved on
    // first use and again after `texture` changes.
    const Texture& MainTexture() const;
    // What a mesh without a material is drawn with: unlit magenta.
    static const Material& Missing();

private:
    mutable std::shared_ptr<const Texture> _resolved;
    mutable std::string _resolvedPath;
};

} // namespace Engine
