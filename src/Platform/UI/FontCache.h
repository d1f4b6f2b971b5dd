#pragma once
// The fonts of the running world, each loaded and baked once by its path under assets/
// ("Fonts/DejaVuSans.ttf").
#include <memory>
#include <string>
#include <unordered_map>

#include "Platform/Runtime/EngineService.h"
#include "Platform/UI/Font.h"

namespace Engine {

class World;

class FontCache final : public EngineService {
public:
    // The world's cache, added on first use.
    static FontCache& Of(World& world);

    // nullptr when the file is missing or not a font; the error, naming the file, is logged once per world.
    const Font* Find(const std::string& path);

private:
    std::unordered_map<std::string, std::unique_ptr<Font>> _fonts;
};

} // namespace Engine
