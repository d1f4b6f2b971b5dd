#pragma once
// How a mesh's surface looks: a base colour, an optional texture (a path inside assets/), lit by the scene's
// directional light or unlit, opaque or transparent (drawn after the opaque meshes, back to front). A lit
// material with a `specular` or `rim` colour is glossy: it also shows the light's highlight and a bright edge
// where its surface turns away from the eye (drawn by a second, dearer shader, so matte stays cheap).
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
    // The texture repeats beyond uv 0..1 (a floor's boards), smoothly filtered, whatever the image's own setting.
    bool tiled = false;
    bool lit = true;
    bool transparent = false;
    // The highlight's colour (black: none) and how tight it is (Blinn-Phong exponent, 1 to 256).
    Color specular = Color::Black();
    float shininess = 32;
    // Added where the surface grazes the view: a glaze's edge or a metal's sheen.
    Color rim = Color::Black();

    bool Glossy() const;
    // Starts decoding the texture while the rest of the content loads.
    void OnLoaded() override;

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
