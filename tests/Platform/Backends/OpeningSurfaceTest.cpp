// A surface opened on a thread of its own while the first frames run: frames go on at the fixed step without
// it, the first drawn one waits for it and draws what a surface opened inline draws, its frame numbers go on
// from the frames already run, and an opening that fails reaches the owner with the factory's reason.
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/Backends/OpeningSurface.h"
#include "Platform/Content/Resources.h"
#include "Platform/Backends/Sdl/SdlBackend.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/Runtime/PlayerLoop.h"
#include "Support/OffscreenWorld.h"

using namespace Engine;

namespace {

constexpr int Width = 64, Height = 96;

class OpeningSurfaceTest : public Testing::HeadlessWorld {
protected:
    static BackendRequest Offscreen() {
        BackendRequest request;
        request.window = false;
        request.picture = true;
        request.width = Width;
        request.height = Height;
        request.frameTime = 0.25f;
        return request;
    }
    // A red cube before the main camera.
    void ShowACube() {
        auto mesh = std::make_unique<Mesh>();
        MeshBuilder::Cube(*mesh, 1);
        auto material = std::make_unique<Material>();
        material->color = Color::Red();
        material->lit = false;
        Ref<SceneObject> cube = SceneObject::Create("Cube");
        cube->AddComponent<MeshHolder>()->mesh =
            Ref<Mesh>(&static_cast<Mesh&>(world->Resources().Add("Test/Cube", std::move(mesh))));
        cube->AddComponent<MeshRenderer>()->material =
            Ref<Material>(&static_cast<Material&>(world->Resources().Add("Test/Red", std::move(material))));
        Ref<SceneObject> eye = SceneObject::Create("Eye");
        eye->SetTag("MainCamera");
        eye->transform().SetPosition({0.3f, 0.2f, -4});
    }
    PlayerLoopResult Run(Backend& backend, uint64_t frames) {
        PlayerLoop loop(backend, *world, frames);
        while (loop.Step()) {
        }
        return loop.Result();
    }
    static std::vector<uint8_t> Picture() {
        const Bitmap bitmap = Screenshot::Read(Width, Height);
        return {bitmap.pixels.data(), bitmap.pixels.data() + bitmap.pixels.size()};
    }
    // A fresh world for the next run; the renderer goes with the old one, in its context.
    void NextWorld() {
        world.reset();
        world = std::make_unique<World>();
    }
};

TEST_F(OpeningSurfaceTest, TheFirstDrawnFrameWaitsForTheSurfaceAndDrawsWhatOneOpenedInlineDraws) {
    std::vector<uint8_t> inlinePicture;
    {
        MadeBackend made = BackendFactory::Create(Offscreen());
        if (!made.surface) GTEST_SKIP() << "no offscreen surface here: " << made.error;
        made.surface->AttachRenderer(*world);
        ShowACube();
        Run(*made.backend, 3);
        inlinePicture = Picture();
        ASSERT_TRUE(Testing::NearColor(Screenshot::Read(Width, Height).At(Width / 2, Height / 2), Color::Red()))
            << "the cube is in the picture";
        NextWorld();
    }

    MadeBackend made;
    int settled = 0;
    OpeningSurface opening(Offscreen(), *world, [&](BackendOpening::Opened& opened) -> Backend* {
        ++settled;
        made = std::move(opened.made);
        if (!made.surface) return nullptr;
        made.surface->AttachRenderer(*world, std::move(opened.renderer));
        return made.backend.get();
    });
    ShowACube();
    // Frames 1 and 2 are not drawn and need not wait; frame 3 is asked for.
    world->skipDrawingUntilSceneLoads = true;
    opening.DrawFrame(3);
    const PlayerLoopResult result = Run(opening, 3);
    ASSERT_EQ(settled, 1);
    ASSERT_NE(made.surface, nullptr) << made.error;
    EXPECT_EQ(result.frames, 3u);
    EXPECT_EQ(world->GetClock().frameCount, 3u);
    EXPECT_FLOAT_EQ(static_cast<float>(world->GetClock().gameTime), 0.75f);
    EXPECT_EQ(static_cast<SdlBackend*>(made.surface)->FramesRun(), 3u) << "frame numbers go on from the frames run";
    EXPECT_EQ(opening.Opened(), made.backend.get());
    EXPECT_EQ(Picture(), inlinePicture);
    world.reset();
}

TEST_F(OpeningSurfaceTest, AnOpeningThatFailsReachesTheOwnerWithTheReasonAndEndsTheRun) {
    BackendRequest request = Offscreen();
    request.window = true;
    // Read by SDL on the opening thread: set before it starts, unset once it has ended.
    setenv("SDL_VIDEODRIVER", "none-such", 1);
    std::string error;
    OpeningSurface opening(request, *world, [&](BackendOpening::Opened& opened) -> Backend* {
        error = opened.made.error;
        EXPECT_EQ(opened.renderer, nullptr);
        return nullptr;
    });
    world->drawEveryFrame = true;
    const PlayerLoopResult result = Run(opening, 10);
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(error.find("cannot start SDL video"), std::string::npos) << error;
    EXPECT_TRUE(result.quitRequested);
    EXPECT_LE(result.frames, 1u) << "the frame that waited for it, if the failure was not seen before";
    EXPECT_EQ(opening.Opened(), nullptr);
}

} // namespace
