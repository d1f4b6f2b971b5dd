/*
 * Registers the material's fields and resolves its texture lazily. OnLoaded asks the shared cache
 * to prefetch the path, and MainTexture later loads it and remembers which path the result belongs
 * to.
 */
#include "Platform/Rendering/Material.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Rendering/TextureCache.h"

namespace Engine {

VELMORA_REGISTER(Material) {
    type.Base<DataAsset>()
        .Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("tiled", &Material::tiled)
        .Field("lit", &Material::lit)
        .Field("transparent", &Material::transparent)
        .Field("specular", &Material::specular)
        .Field("shininess", &Material::shininess)
        .Field("rim", &Material::rim)
        .AssetMenu("Velmora/Rendering/Material", "New Material", 0);
}

// Unlit materials are never glossy, whatever their colours; one channel above 0 is enough, and
// alpha is ignored.
bool Material::Glossy() const {
    auto any = [](Color c) { return c.r > 0 || c.g > 0 || c.b > 0; };
    return lit && (any(specular) || any(rim));
}

void Material::OnLoaded() {
    if (!texture.empty()) TextureCache::Shared().Prefetch(texture);
}

const Texture& Material::MainTexture() const {
    if (texture.empty()) return *Texture::White();
    // Comparing paths catches a `texture` changed at run time. The reference returned earlier may
    // die with the replaced texture, so don't keep it across such a change.
    if (!_resolved || _resolvedPath != texture) {
        _resolved = Texture::Load(texture);
        _resolvedPath = texture;
    }
    return *_resolved;
}

const Material& Material::Missing() {
    // Built on first use and kept for the process; it never joins a world's resources.
    static Material* missing = [] {
        auto* material = new Material();
        material->color = {1, 0, 1, 1};
        material->lit = false;
        material->SetName("Missing");
        return material;
    }();
    return *missing;
}

} // namespace Engine
