#pragma once
// Debug drawing in world space, for OnDebugDraw. Shapes are kept only while the world's debug drawing is on
// (development builds); otherwise the calls cost a check and nothing more.
#include "Platform/Debug/DebugShape.h"

namespace Engine {

class DebugDraw {
public:
    DebugDraw() = delete;

    static void Line(Vec3 from, Vec3 to, Color color = Color::White());
    static void Sphere(Vec3 center, float radius, Color color = Color::White());
    static void Box(Vec3 center, Vec3 size, Color color = Color::White(), Quat rotation = Quat::Identity());
};

} // namespace Engine
