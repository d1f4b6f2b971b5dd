// Scene, template and asset files from outside: whatever the bytes, loading refuses them cleanly or builds
// objects that can be instantiated and destroyed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

using namespace Engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Log::SetConsoleEnabled(false);
    // Chains and lattices of templates and an event to wire in a loop, for references to reach.
    ContentPaths::SetAssetsRoot(VELMORA_FUZZ_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World world;
    LoadedContent content =
        ContentLoader::LoadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    if (content.Ok())
        for (const auto& root : content.roots) {
            Ref<SceneObject> copy = Instantiate(*root);
            world.RunFrame(1.0f / 60.0f);
            DestroyImmediate(copy);
        }
    return 0;
}
