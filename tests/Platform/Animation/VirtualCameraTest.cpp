// Procedural noise of the camera rig: bounded, gain-scaled, layered on top of other motion, removable.
#include "Platform/Animation/VirtualCamera.h"
#include "../Math/MathExpect.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;
using Engine::Testing::VecNear;

namespace {

// Steps a headless world frame by frame and measures the noise as the difference between the rig's
// local transform and its rest pose. The constructor sets the amplitudes and the rest position
// before any frame runs. Each test then changes one influence, such as the gain, the position, the
// enabled flag or the clock, and checks what the following frames leave in the transform.
class VirtualCameraTest : public Testing::HeadlessWorld {
protected:
    VirtualCameraTest() {
        rig = SceneObject::Create("Rig")->AddComponent<VirtualCamera>();
        rig->positionAmplitude = {0.5f, 0.5f, 0.5f};
        rig->rotationAmplitude = {2, 2, 2};
        rig->transform().SetLocalPosition(rest);
    }
    Vec3 Offset() const { return rig->transform().LocalPosition() - rest; }

    const Vec3 rest{0, 3, -8};
    Ref<VirtualCamera> rig;
};

TEST_F(VirtualCameraTest, TheNoiseStaysWithinTheAmplitudeScaledByTheGain) {
    rig->amplitudeGain = 2;
    float largest = 0;
    for (int frame = 0; frame < 120; ++frame) {
        RunFrames(1);
        const Vec3 offset = Offset();
        EXPECT_TRUE(VecNear(offset, rig->PositionOffset(), 1e-4f));
        // The bound for one axis is amplitude 0.5 times gain 2 with a tenth of slack, which makes
        // 1.1.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_LE(std::fabs(offset[axis]), 0.5f * 2 * 1.1f);
        largest = std::fmax(largest, offset.Length());
        // Three axes of equal size combine to about 1.73 times one of them, so 1.8 covers a turn
        // about all three: 2 * 2 * 1.1 * 1.8 = 7.92.
        EXPECT_LE(Quat::Angle(rig->transform().LocalRotation(), Quat::Identity()), 2 * 2 * 1.1f * 1.8f);
    }
    // The upper bounds above would also hold for a rig that stands still.
    EXPECT_GT(largest, 0.05f) << "it does move";

    rig->amplitudeGain = 0;
    RunFrames(1);
    EXPECT_TRUE(VecNear(Offset(), {}));
    EXPECT_TRUE(Testing::SameRotation(rig->transform().LocalRotation(), Quat::Identity()));
}

TEST_F(VirtualCameraTest, OtherMotionIsKeptAndDisablingTakesTheNoiseOut) {
    RunFrames(10);
    // Something else moves the rig between frames; the noise rides on the new place.
    rig->transform().SetLocalPosition(rig->transform().LocalPosition() + Vec3{5, 0, 0});
    RunFrames(1);
    EXPECT_TRUE(
        VecNear(rig->transform().LocalPosition(), rest + Vec3{5, 0, 0} + rig->PositionOffset(), 1e-4f));
    rig->SetEnabled(false);
    // No frame runs after SetEnabled, so the offset has to be gone when that call returns.
    EXPECT_TRUE(VecNear(rig->transform().LocalPosition(), rest + Vec3{5, 0, 0}, 1e-4f));
    EXPECT_TRUE(Testing::SameRotation(rig->transform().LocalRotation(), Quat::Identity(), 1e-4f));
}

TEST_F(VirtualCameraTest, ThePausedClockFreezesTheNoise) {
    RunFrames(5);
    const Vec3 before = rig->transform().LocalPosition();
    world->GetClock().timeScale = 0;
    RunFrames(5);
    EXPECT_TRUE(VecNear(rig->transform().LocalPosition(), before, 1e-5f));
}

} // namespace
