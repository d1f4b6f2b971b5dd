#pragma once
// The candy's outline sampler: turns the outline mesh into world-space points, one per triangle that faces a
// direction, for the lick stage to consume. (The class keeps its authored name.)
#include <vector>

#include "Platform/Math/Vec3.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Scene/ScriptComponent.h"

class test : public Engine::ScriptComponent {
public:
    // Holds the outline mesh; the candy controller reads it.
    Engine::Ref<Engine::MeshHolder> meshFilter;
    // World-space outline points in the order found; no two are equal. The candy controller removes licked
    // ones.
    std::vector<Engine::Vec3> points;

    // Appends the first corner (in world space, through this transform) of every triangle whose normal
    // cross(C - A, B - A) faces `direction`, skipping points already listed; returns the facing area.
    float CalculateFacingArea(const Engine::Mesh& mesh, Engine::Vec3 direction);

    void OnDebugDraw() override;
};
