// Screen points and world points through perspective and orthographic cameras of several screen shapes.
#include "Platform/Rendering/Camera.h"

#include <cmath>
#include <string>

#include "Platform/Math/Scalar.h"
#include "Platform/Rendering/CameraAspectFit.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Fixture with one helper that builds a camera and one that sets the screen size. The size lives
// in the world's input, not in the camera, and the tests change it after the camera exists, so
// conversions must use the current size on each call.
class CameraTest : public Testing::HeadlessWorld {
protected:
    Ref<Camera> MakeCamera(Vec3 position, Vec3 euler, bool orthographic = false,
                           const std::string& tag = "MainCamera") {
        auto object = SceneObject::Create("Camera");
        object->SetTag(tag);
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
        auto camera = object->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }
    void SetScreen(Vec2 size) { world->GetInput().screenSize = size; }
};

// Takes the offset from the ray's origin, removes its part along the direction and measures what
// is left. The direction must have length 1. With origin 0, direction (0, 0, 1) and point (3, 4,
// 10) the part left is (3, 4, 0), so the distance is 5.
float DistanceToRay(const Ray3& ray, Vec3 point) {
    const Vec3 along = ray.direction * Vec3::Dot(point - ray.origin, ray.direction);
    return (point - ray.origin - along).Length();
}

TEST_F(CameraTest, ScreenPointToRayAndWorldToScreenPointUndoEachOther) {
    const Vec2 screens[] = {{1080, 1920}, {1920, 1080}, {640, 640}, {1, 1}};
    struct Pose {
        Vec3 position, euler;
        bool orthographic;
    };
    const Pose poses[] = {{{0, 0, 0}, {0, 0, 0}, false},
                          {{3, 10, -7}, {40, 25, 10}, false},
                          {{-2, 1, 5}, {0, 180, 0}, false},
                          {{0, 5, 0}, {90, 0, 0}, true},
                          {{1, 2, 3}, {10, 300, 5}, true}};
    // Every z is positive, which puts the points in front of the camera, but not all are on the
    // screen: with a 60 degree field of view a 1080x1920 screen shows about 26 to each side at
    // depth 80, so x = -30 is off its left edge.
    const Vec3 ahead[] = {{0, 0, 5}, {1, -2, 10}, {-30, 12, 80}, {0.5f, 0.25f, 0.4f}, {200, -150, 900}};
    for (const Pose& pose : poses) {
        auto camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
        for (Vec2 screen : screens) {
            SetScreen(screen);
            for (Vec3 local : ahead) {
                SCOPED_TRACE(pose.position.ToString() + pose.euler.ToString() + screen.ToString() +
                             local.ToString());
                // A point given in the camera's own frame, so that it is in front of it.
                const Vec3 point = camera->transform().TransformPoint(local);
                const Vec3 onScreen = camera->WorldToScreenPoint(point);
                EXPECT_NEAR(onScreen.z, local.z, 1e-3f * local.z);
                const Ray3 ray = camera->ScreenPointToRay(onScreen);
                EXPECT_LT(DistanceToRay(ray, point), 1e-5f * (1 + local.Length()));
                // DistanceToRay measures to the whole line, so a ray pointing backwards would pass
                // it; the sign of the dot product rules that out.
                EXPECT_GT(Vec3::Dot(point - ray.origin, ray.direction), 0)
                    << "the point lies ahead on the ray";
                EXPECT_TRUE(Vec3::Approximately(camera->ScreenToWorldPoint(onScreen), point,
                                                1e-5f * (1 + local.Length())));
            }
        }
        DestroyImmediate(Ref<SceneObject>(&camera->sceneObject()));
    }
}

TEST_F(CameraTest, TheScreenCentreLooksAlongForwardAndTheTopEdgeAtHalfTheFieldOfView) {
    SetScreen({1080, 1920});
    auto camera = MakeCamera({0, 0, -10}, {0, 0, 0});
    const Ray3 centre = camera->ScreenPointToRay({540, 960, 0});
    EXPECT_TRUE(Vec3::Approximately(centre.direction, Vec3::Forward()));
    // The camera stands at z = -10 and its rays start 0.3 ahead of it, at -9.7.
    EXPECT_TRUE(Vec3::Approximately(centre.origin, {0, 0, -9.7f})) << "from the near plane";
    // Screen y grows upwards, so 1920 is the top edge; 30 is half of a vertical field of view of
    // 60 degrees.
    const Ray3 top = camera->ScreenPointToRay({540, 1920, 0});
    EXPECT_NEAR(Vec3::Angle(top.direction, Vec3::Forward()), 30, 1e-3f);
    const Vec3 corner = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(Vec3::Approximately(corner, {540, 960, 10}, 1e-3f));
    const Vec3 right = camera->WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, 540) << "+x is to the right of the screen";
    EXPECT_EQ(right.y, 960);
}

TEST_F(CameraTest, TheOrthographicViewShowsOrthographicSizeAboveAndBelowTheCentre) {
    SetScreen({1000, 500});
    auto camera = MakeCamera({0, 0, -10}, {0, 0, 0}, true);
    // Half the height is 4 units and the screen is twice as wide as high, so half the width is 8.
    // That is 62.5 pixels per unit: y = 4 lands at 250 + 250 = 500 and x = -8 at 500 - 500 = 0.
    camera->orthographicSize = 4;
    EXPECT_TRUE(Vec3::Approximately(camera->WorldToScreenPoint({0, 4, 0}), {500, 500, 10}, 1e-3f));
    EXPECT_TRUE(Vec3::Approximately(camera->WorldToScreenPoint({-8, 0, 3}), {0, 250, 13}, 1e-3f));
    const Ray3 ray = camera->ScreenPointToRay({1000, 0, 0});
    EXPECT_TRUE(Vec3::Approximately(ray.direction, Vec3::Forward()));
    EXPECT_TRUE(Vec3::Approximately(ray.origin, {8, -4, -9.7f}, 1e-4f));
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneOnAnActiveObjectTaggedMainCamera) {
    EXPECT_FALSE(Camera::Main());
    MakeCamera({}, {}, false, "Untagged");
    EXPECT_FALSE(Camera::Main());
    auto hidden = MakeCamera({}, {});
    hidden->sceneObject().SetActive(false);
    auto disabled = MakeCamera({}, {});
    disabled->SetEnabled(false);
    EXPECT_FALSE(Camera::Main());
    auto main = MakeCamera({}, {});
    EXPECT_EQ(Camera::Main(), main);
    // Made before the one in main, so enabling it again takes the place over: the result follows
    // the present state, not the first answer found.
    disabled->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), disabled) << "the first in hierarchy order";
}

} // namespace

namespace {

struct AspectCase {
    const char* name;
    Vec2 screen;
};

class CameraAspectFitTest : public Testing::HeadlessWorld, public ::testing::WithParamInterface<AspectCase> {};

// Half the view's width at depth 1.
float HalfWidth(float verticalDegrees, float aspect) {
    return std::tan(verticalDegrees * 0.5f * Scalar::Deg2Rad) * aspect;
}

TEST_P(CameraAspectFitTest, NarrowScreensSeeAsWideAsTheNarrowestAspectAndWiderOnesKeepTheirView) {
    // No frame is run in this test, so the field of view must already be fitted when AddComponent
    // returns.
    world->GetInput().screenSize = GetParam().screen;
    Ref<SceneObject> holder = SceneObject::Create("Main Camera");
    Ref<Camera> camera = holder->AddComponent<Camera>();
    Ref<CameraAspectFit> fit = holder->AddComponent<CameraAspectFit>();
    const float aspect = GetParam().screen.x / GetParam().screen.y;
    if (aspect >= fit->narrowestAspect) {
        EXPECT_FLOAT_EQ(camera->fieldOfView, fit->fieldOfView);
    } else {
        EXPECT_GT(camera->fieldOfView, fit->fieldOfView);
        // The vertical angle has to grow as the aspect shrinks. If the narrowest aspect were 0.5
        // with 60 degrees, a 360x840 screen (0.4286) would need tan(half) = 0.577 * 0.5 / 0.4286 =
        // 0.674, about 68 degrees.
        EXPECT_NEAR(HalfWidth(camera->fieldOfView, aspect), HalfWidth(fit->fieldOfView, fit->narrowestAspect), 1e-4f);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraAspectFitTest,
                         ::testing::Values(AspectCase{"Phone9x21", {360, 840}}, AspectCase{"Phone9x19", {390, 844}},
                                           AspectCase{"Phone9x16", {360, 640}}, AspectCase{"Tablet3x4", {768, 1024}},
                                           AspectCase{"Landscape", {1280, 720}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
