// A rendered frame of the game at the start of its first level (candy, needle, HUD, the tutorial's hand), offscreen
// on whatever GLES driver is present (Mesa's llvmpipe without a GPU). The anchor draws the same menus the way they
// were drawn before they had a skin: flat rectangles in one font; the other draws them as shipped (sliced
// pictures from the atlas, the display font).
#include <GLES3/gl3.h>

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "OffscreenContext.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"
#include "Platform/Storage/Preferences.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Text.h"

using namespace Engine;

namespace {

constexpr int Width = 540, Height = 960;

// Every picture of the menus becomes a plain rectangle and every text takes the old body font.
void Flatten(SceneObject& object) {
    for (const auto& component : object.Components()) {
        if (auto* image = dynamic_cast<Image*>(component.get())) {
            image->sprite.Reset();
            image->type = ImageType::Simple;
        }
        if (auto* text = dynamic_cast<Text*>(component.get())) text->font = "Fonts/DejaVuSans.ttf";
    }
    for (const auto& child : object.Children())
        Flatten(*child);
}

void MenuFrame(benchmark::State& state) {
    std::unique_ptr<GlContext> context = MakeOffscreenContext(state, Width, Height);
    if (!context) return;
    std::string error;
    DataFolder::SetOverride(std::filesystem::temp_directory_path() / "velmora-menu-bench");
    ContentPaths::SetAssetsRoot(VELMORA_SOURCE_DIR "/assets");
    {
        World world;
        Renderer& renderer = world.AddService<Renderer>(Width, Height);
        world.GetInput().screenSize = {Width, Height};
        if (!world.Scenes().LoadNow(1, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        HeadlessBackend backend;
        backend.Run(world, 60); // the level is loaded, the panels have popped in, uploads are done
        const bool skinned = state.range(0) == 1;
        if (!skinned) Flatten(*world.FindObject("Canvas"));
        backend.Run(world, 10);
        glFinish();
        const size_t before = AllocationCounter::Count();
        for (auto _ : state) {
            backend.Run(world, 1);
            glFinish();
        }
        state.counters["allocs_per_frame"] = benchmark::Counter(
            static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
        state.counters["canvas_quads"] = renderer.Stats().canvasQuads;
        state.counters["draw_calls"] = renderer.Stats().drawCalls;
        state.SetLabel(skinned ? "skinned menus" : "flat menus (anchor)");
    }
    Preferences::ResetShared();
}
BENCHMARK(MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
