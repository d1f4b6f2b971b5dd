// A four-wheeled car on flat ground: suspension, drive, steering and brakes.
#include "Platform/Physics/WheelCollider.h"
#include "PhysicsScene.h"

using namespace Engine;

namespace {

// The constructor builds a 1000 kg car on four wheels and lets it settle for three seconds, so a
// case starts with it at rest on its springs. A case then sets torque, brake or steering on the
// wheels, runs frames and reads the chassis's motion and the wheels' poses. Wheels 0 and 1 are the
// front pair at z = 1.5, wheels 2 and 3 the rear pair, and cases rely on that order.
class WheelColliderTest : public Testing::PhysicsScene {
protected:
    WheelColliderTest() {
        Ground();
        chassis = Crate({0, 1.5f, 0}, {2, 0.5f, 4}, "Car");
        chassis->mass = 1000;
        const Vec3 corners[] = {{-0.9f, 0, 1.5f}, {0.9f, 0, 1.5f}, {-0.9f, 0, -1.5f}, {0.9f, 0, -1.5f}};
        for (Vec3 corner : corners) {
            // Wheels are children of the chassis, so their colliders act on its body.
            auto object = SceneObject::Create("Wheel", &chassis->transform());
            object->transform().SetLocalPosition(corner);
            auto wheel = object->AddComponent<WheelCollider>();
            wheel->radius = 0.4f;
            wheels.push_back(wheel);
        }
        RunFrames(150);
    }
    // Sets all four wheels alike. The values stay in the fields until the next call, so braking
    // has to pass a torque of 0 to end the drive.
    void Drive(float torque, float brake = 0) {
        for (auto& wheel : wheels) {
            wheel->motorTorque = torque;
            wheel->brakeTorque = brake;
        }
    }
    Ref<Rigidbody> chassis;
    std::vector<Ref<WheelCollider>> wheels;
};

TEST_F(WheelColliderTest, TheCarRestsOnItsSuspensionWithTheWheelsOnTheGround) {
    // Each wheel carries a quarter: 1000 kg * 9.81 / 4 / 35000 N/m compresses it 7 cm of its 30.
    const float expectedHeight = 0.4f + 0.3f - 0.07f;
    // That gives 0.4 + 0.3 - 0.07 = 0.63 m. The wheels are attached level with the chassis's
    // centre, so this is the height of its position.
    EXPECT_NEAR(chassis->transform().Position().y, expectedHeight, 0.02f);
    EXPECT_NEAR(chassis->Velocity().Length(), 0, 0.01f);
    for (auto& wheel : wheels) {
        EXPECT_TRUE(wheel->IsGrounded());
        Vec3 position;
        Quat rotation;
        wheel->GetWorldPose(position, rotation);
        EXPECT_NEAR(position.y, 0.4f, 0.02f) << "the wheel's centre sits a radius above the ground";
        EXPECT_NEAR(wheel->GroundPoint().y, 0, 1e-3f);
    }
}

TEST_F(WheelColliderTest, MotorTorqueDrivesForwardAndBrakesStopIt) {
    Drive(300);
    RunFrames(100);
    EXPECT_GT(chassis->transform().Position().z, 0.5f);
    EXPECT_GT(chassis->Velocity().z, 0.5f);
    EXPECT_GT(wheels[0]->Rpm(), 10);
    // Driving ends in the same call, so the brakes work against the car's motion alone.
    Drive(0, 3000);
    RunFrames(100);
    EXPECT_NEAR(chassis->Velocity().Length(), 0, 0.05f);
    EXPECT_NEAR(wheels[0]->Rpm(), 0, 1);
}

TEST_F(WheelColliderTest, SteeringTheFrontWheelsTurnsTheCarAndTheirPose) {
    wheels[0]->steerAngle = wheels[1]->steerAngle = 20;
    Drive(300);
    RunFrames(150);
    EXPECT_GT(chassis->transform().EulerAngles().y, 5) << "a right turn (towards +x)";
    // Together with the lower bound this keeps out a slight left turn, should it read as just
    // under 360.
    EXPECT_LT(chassis->transform().EulerAngles().y, 180);
    EXPECT_GT(chassis->transform().Position().x, 0.2f);
    Vec3 position;
    Quat front, back;
    wheels[0]->GetWorldPose(position, front);
    // Wheel 2 is not steered and serves as the reference. Measuring against it takes out the
    // heading of the car, which has turned by now. The position is overwritten and not used.
    wheels[2]->GetWorldPose(position, back);
    // The axle (the wheel's right) is untouched by the spin.
    const float steer =
        Vec3::SignedAngle(back * Vec3::Right(), front * Vec3::Right(), chassis->transform().Up());
    EXPECT_NEAR(steer, 20, 2) << "the front wheels' pose shows the steering";
}

} // namespace
