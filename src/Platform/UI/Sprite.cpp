/*
 * Converts a sprite's pixel rectangle into texture coordinates and requests its texture early,
 * once the asset is loaded.
 */
#include "Platform/UI/Sprite.h"

#include "Platform/Content/Reflection.h"
#include "Platform/Rendering/TextureCache.h"

namespace Engine {

// The early return also keeps the divisions away from zero. A rect of 0, 0, 256, 128 in a 512 by
// 512 texture gives 0, 0, 0.5, 0.25.
Rect Sprite::UVRect() const {
    if (textureSize.x <= 0 || textureSize.y <= 0 || rect.width <= 0 || rect.height <= 0) return {0, 0, 1, 1};
    return {rect.x / textureSize.x, rect.y / textureSize.y, rect.width / textureSize.x,
            rect.height / textureSize.y};
}

void Sprite::OnLoaded() {
    if (!texture.empty()) TextureCache::Shared().Prefetch(texture);
}

VELMORA_REGISTER(Sprite) {
    type.Base<DataAsset>()
        .Field("texture", &Sprite::texture)
        .Field("textureSize", &Sprite::textureSize)
        .Field("rect", &Sprite::rect)
        .Field("border", &Sprite::border);
}

} // namespace Engine
