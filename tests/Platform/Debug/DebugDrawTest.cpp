// What OnDebugDraw draws is collected per frame and readable after it.
#include "Platform/Debug/DebugDraw.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Debug/DebugDrawService.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

class Gizmo : public ScriptComponent {
public:
    // The test reads these shapes back by index, so their order here matters: sphere, line, box.
    void OnDebugDraw() override {
        DebugDraw::Sphere(transform().Position(), 0.5f, Color::Red());
        DebugDraw::Line({0, 0, 0}, transform().Position());
        DebugDraw::Box({1, 2, 3}, {2, 2, 2}, Color::Green(), Quat::Euler(0, 45, 0));
    }
};

} // namespace

VELMORA_REGISTER(Gizmo) {
    type.Base<ScriptComponent>();
}

namespace {

class DebugDrawTest : public Testing::HeadlessWorld {};

TEST_F(DebugDrawTest, TheShapesOfEachFrameAreReadableAfterIt) {
    // Must be switched on before the frames run; it starts out off, which the second test relies
    // on.
    world->debugDrawing = true;
    auto gizmo = SceneObject::Create("Gizmo")->AddComponent<Gizmo>();
    gizmo->transform().SetPosition({4, 0, 0});
    RunFrames(2);
    const auto& shapes = DebugDrawService::Get().Shapes();
    // Two frames of three shapes would make six, so the list has to be emptied between frames. The
    // ASSERT guards the indexing below.
    ASSERT_EQ(shapes.size(), 3u) << "one frame's worth, not two";
    EXPECT_EQ(shapes[0].kind, DebugShape::Kind::Sphere);
    EXPECT_EQ(shapes[0].center, Vec3(4, 0, 0));
    EXPECT_EQ(shapes[0].radius, 0.5f);
    EXPECT_EQ(shapes[0].color, Color::Red());
    EXPECT_EQ(shapes[1].kind, DebugShape::Kind::Line);
    EXPECT_EQ(shapes[1].to, Vec3(4, 0, 0));
    EXPECT_EQ(shapes[2].kind, DebugShape::Kind::Box);
    EXPECT_EQ(shapes[2].size, Vec3(2, 2, 2));
    EXPECT_TRUE(Quat::Approximately(shapes[2].rotation, Quat::Euler(0, 45, 0)));

    gizmo->transform().SetPosition({5, 0, 0});
    RunFrames(1);
    // The sphere is drawn at the transform's position, so a fresh frame must show the move from 4
    // to 5 and not the older shape.
    EXPECT_EQ(DebugDrawService::Get().Shapes()[0].center, Vec3(5, 0, 0));
}

TEST_F(DebugDrawTest, NothingIsKeptWhileDebugDrawingIsOff) {
    SceneObject::Create("Gizmo")->AddComponent<Gizmo>();
    RunFrames(2);
    // A direct call from outside OnDebugDraw is dropped as well, not stored for later.
    DebugDraw::Line({0, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(DebugDrawService::Get().Shapes().empty());
}

} // namespace
