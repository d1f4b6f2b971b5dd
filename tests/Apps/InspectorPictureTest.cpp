// The development inspector drawn over the game scene: its panels cover their corner of the picture when
// open, and nothing of it shows when closed.
#include <gtest/gtest.h>

#ifdef VELMORA_INSPECTOR
#include "Platform/Inspector/Inspector.h"
#include "Platform/Inspector/InspectorOverlay.h"
#include "Platform/Scene/Scene.h"
#include "Platform/Scene/SceneObject.h"
#include "ScenePicture.h"

using namespace Engine;

namespace {

// The game scene's place in assets/Build.json.
constexpr int GameIndex = 1;

class InspectorPicture : public Testing::ScenePicture<GameIndex> {
protected:
    void SetUp() override {
        ScenePicture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        overlay = std::make_unique<InspectorOverlay>(context->Window(), context->NativeContext());
    }
    void TearDown() override { overlay.reset(); }
    // A frame of the game, then the inspector over it, as the window backend draws them.
    Bitmap Frame() {
        RunFrames(1);
        overlay->Draw(*world, 0.016f);
        return Picture();
    }

    std::unique_ptr<InspectorOverlay> overlay;
};

TEST_F(InspectorPicture, PanelsCoverTheirCornerOnlyWhileOpen) {
    RunFrames(10);
    // Inside the scene tree's window (top left, screen y up) and far from every panel.
    const int panelX = 40, panelY = Height - 200, freeX = Width - 40, freeY = 300;
    const Bitmap closed = Frame();
    overlay->SetOpen(true);
    const Bitmap open = Frame();
    EXPECT_FALSE(Testing::NearColor(open.At(panelX, panelY), closed.At(panelX, panelY), 0.08f))
        << "the scene tree's panel is drawn over the game";
    EXPECT_TRUE(Testing::NearColor(open.At(panelX, panelY), Color{0.06f, 0.06f, 0.06f, 1}, 0.12f))
        << "in the panel's dark background";
    EXPECT_TRUE(Testing::NearColor(open.At(freeX, freeY), closed.At(freeX, freeY), 0.02f))
        << "the rest of the game is untouched";
    overlay->SetOpen(false);
    const Bitmap closedAgain = Frame();
    EXPECT_TRUE(Testing::NearColor(closedAgain.At(panelX, panelY), closed.At(panelX, panelY), 0.02f));
}

TEST_F(InspectorPicture, ASelectedObjectShowsItsComponentsFields) {
    RunFrames(10);
    overlay->SetOpen(true);
    // Inside the Object panel, below its Save button (screen y up).
    const int fieldX = 120, fieldY = Height - 420;
    const Bitmap nothingPicked = Frame();
    const SceneObject* sun = nullptr;
    world->ForEachLoadedScene([&](const Scene& scene) {
        for (const auto& root : scene.Roots())
            if (root->Name() == "Sun") sun = root.get();
    });
    ASSERT_NE(sun, nullptr);
    overlay->Panels().Select(*sun);
    const Bitmap picked = Frame();
    EXPECT_FALSE(Testing::NearColor(picked.At(fieldX, fieldY), nothingPicked.At(fieldX, fieldY), 0.05f))
        << "the Light's fields fill the panel";
}

} // namespace
#endif
