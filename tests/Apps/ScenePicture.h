#pragma once
// A scene of assets/ rendered offscreen as a player sees it, for tests that check its pixels.
#include <string>

#include <gtest/gtest.h>

#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/SceneManager.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Support/OffscreenWorld.h"

namespace Engine::Testing {

template <int BuildIndex> class ScenePicture : public OffscreenWorld<540, 960> {
protected:
    void SetUp() override {
        RequireContext();
        if (IsSkipped()) return;
        UseAssets(std::string(VELMORA_SOURCE_DIR) + "/assets");
        world->GetInput().screenSize = {Width, Height};
        renderer = &world->AddService<Renderer>(Width, Height);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        std::string error;
        ASSERT_TRUE(world->Scenes().LoadNow(BuildIndex, &error)) << error;
    }
    Bitmap Picture() { return Screenshot::Read(Width, Height); }

    Renderer* renderer = nullptr;
};

} // namespace Engine::Testing
