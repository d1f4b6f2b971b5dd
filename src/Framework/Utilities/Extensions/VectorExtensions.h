#pragma once
// Component edits and line projections of vectors; each returns a new vector and leaves its argument alone.
#include "Platform/Math/Vec2.h"
#include "Platform/Math/Vec3.h"

namespace Velmora::Utilities::Extensions {

class VectorExtensions {
public:
    VectorExtensions() = delete;

    static constexpr Engine::Vec2 XY(Engine::Vec3 v) { return {v.x, v.y}; }

    static constexpr Engine::Vec3 WithX(Engine::Vec3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Engine::Vec3 WithY(Engine::Vec3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Engine::Vec3 WithZ(Engine::Vec3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Engine::Vec2 WithX(Engine::Vec2 v, float x) { return {x, v.y}; }
    static constexpr Engine::Vec2 WithY(Engine::Vec2 v, float y) { return {v.x, y}; }
    // Lifts the 2D vector into 3D.
    static constexpr Engine::Vec3 WithZ(Engine::Vec2 v, float z) { return {v.x, v.y, z}; }

    static constexpr Engine::Vec3 WithAddX(Engine::Vec3 v, float x) { return {v.x + x, v.y, v.z}; }
    static constexpr Engine::Vec3 WithAddY(Engine::Vec3 v, float y) { return {v.x, v.y + y, v.z}; }
    static constexpr Engine::Vec3 WithAddZ(Engine::Vec3 v, float z) { return {v.x, v.y, v.z + z}; }
    static constexpr Engine::Vec2 WithAddX(Engine::Vec2 v, float x) { return {v.x + x, v.y}; }
    static constexpr Engine::Vec2 WithAddY(Engine::Vec2 v, float y) { return {v.x, v.y + y}; }

    // The point of the line through the origin along `axisDirection` closest to `point`. A direction too
    // short to normalise gives the origin; with isNormalized the direction is taken as given, so a non-unit
    // one scales the result by its squared length.
    static Engine::Vec3 NearestPointOnAxis(Engine::Vec3 axisDirection, Engine::Vec3 point,
                                           bool isNormalized = false) {
        if (!isNormalized) axisDirection = axisDirection.Normalized();
        return axisDirection * Engine::Vec3::Dot(point, axisDirection);
    }

    // The point of the line through `pointOnLine` along `lineDirection` closest to `point`.
    static Engine::Vec3 NearestPointOnLine(Engine::Vec3 lineDirection, Engine::Vec3 point,
                                           Engine::Vec3 pointOnLine, bool isNormalized = false) {
        if (!isNormalized) lineDirection = lineDirection.Normalized();
        return pointOnLine + lineDirection * Engine::Vec3::Dot(point - pointOnLine, lineDirection);
    }
};

} // namespace Velmora::Utilities::Extensions
