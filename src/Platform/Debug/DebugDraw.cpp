/*
 * Turns each drawing call into a DebugShape and passes it through Keep, which adds it to the
 * current world's DebugDrawService or drops it. Each call sets only the members its kind uses and
 * leaves the others at their defaults.
 */
#include "Platform/Debug/DebugDraw.h"

#include "Platform/Debug/DebugDrawService.h"
#include "Platform/Runtime/World.h"

namespace Engine {

namespace {
// Existence is tested first, so drawing without a world does nothing. The service is created only
// once a shape is really kept.
void Keep(const DebugShape& shape) {
    if (World::Exists() && World::Current().debugDrawing) DebugDrawService::Get().Add(shape);
}
} // namespace

void DebugDraw::Line(Vec3 from, Vec3 to, Color color) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::Line;
    shape.from = from;
    shape.to = to;
    shape.color = color;
    Keep(shape);
}

void DebugDraw::Sphere(Vec3 center, float radius, Color color) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::Sphere;
    shape.center = center;
    shape.radius = radius;
    shape.color = color;
    Keep(shape);
}

void DebugDraw::Box(Vec3 center, Vec3 size, Color color, Quat rotation) {
    DebugShape shape;
    shape.kind = DebugShape::Kind::Box;
    shape.center = center;
    shape.size = size;
    shape.rotation = rotation;
    shape.color = color;
    Keep(shape);
}

} // namespace Engine
