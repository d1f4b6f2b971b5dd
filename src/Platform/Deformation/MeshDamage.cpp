/*
 * Dents a private copy of the object's mesh where collisions hit it, and can move it back over
 * time. The first frame makes the copy and records the original positions. Collisions become a
 * depth for Dent, while Repair moves vertices the other way. Both measure against the recorded
 * positions, so the two vertex lists must keep the same length and order.
 */
#include "Platform/Deformation/MeshDamage.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "Platform/Physics/Collision.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Transform.h"

namespace Engine {

void MeshDamage::OnFirstFrame() {
    Ref<MeshHolder> holder = GetComponent<MeshHolder>();
    // Without a mesh _mesh stays null, and the dent and repair methods then do nothing.
    if (!holder || !holder->mesh) return;
    const Mesh& shared = *holder->mesh;
    // Other objects may show the shared mesh, so its data is copied and only the copy is deformed.
    _mesh = std::make_unique<Mesh>();
    _mesh->SetName(shared.Name() + " (damaged)");
    _mesh->vertices = shared.vertices;
    _mesh->normals = shared.normals;
    _mesh->uv = shared.uv;
    _mesh->colors = shared.colors;
    _mesh->triangles = shared.triangles;
    _undamaged = shared.vertices;
    _meshRef = Ref<Mesh>(_mesh.get());
    holder->mesh = _meshRef;
}

void MeshDamage::OnDestroy() {
    // The holder may outlive this component; it must not show a mesh that is about to go.
    if (Ref<MeshHolder> holder = GetComponent<MeshHolder>(); holder && holder->mesh == _meshRef) {
        holder->mesh = {};
    }
}

void MeshDamage::OnCollisionBegin(const Collision& collision) {
    const float impulse = std::max(collision.impulse.Length(), EstimatedImpulse(collision));
    if (impulse < minImpulse) return;
    // With dentPerImpulse 0.01 and maxDent 0.2, an impulse of 10 dents by 0.1 and one of 50 is
    // capped at 0.2.
    Dent(collision.point, collision.normal, std::min(maxDent, impulse * dentPerImpulse));
}

float MeshDamage::EstimatedImpulse(const Collision& collision) const {
    // A contact found before the solver has pushed the two apart reports no impulse yet; the approach speed
    // times the moving mass stands in for it.
    const float approach = std::abs(Vec3::Dot(collision.relativeVelocity, collision.normal));
    // The collision's rigidbody is preferred, then the object's own, then a mass of 1. Approaching
    // at 5 with mass 2 gives 10.
    float mass = 1;
    if (collision.rigidbody)
        mass = collision.rigidbody->mass;
    else if (Ref<Rigidbody> own = GetComponent<Rigidbody>())
        mass = own->mass;
    return approach * mass;
}

void MeshDamage::Dent(Vec3 worldPoint, Vec3 worldDirection, float depth) {
    if (!_mesh || radius <= 0 || depth <= 0) return;
    // Vertices are in local space, so the hit is brought there too. radius and maxTotalDent are
    // compared with local distances.
    const Vec3 centre = transform().InverseTransformPoint(worldPoint);
    const Vec3 push = transform().InverseTransformVector(worldDirection.Normalized() * depth);
    bool moved = false;
    for (size_t i = 0; i < _mesh->vertices.size(); ++i) {
        Vec3& vertex = _mesh->vertices[i];
        const float away = Vec3::Distance(vertex, centre);
        if (away >= radius) continue;
        // The push fades linearly to nothing at the radius: with radius 1 and depth 0.2, a vertex
        // 0.25 away moves 0.15.
        const Vec3 dented = vertex + push * (1 - away / radius);
        // Limiting the offset from the original position, not this push, stops repeated hits from
        // adding up beyond maxTotalDent.
        vertex = _undamaged[i] + Vec3::ClampMagnitude(dented - _undamaged[i], maxTotalDent);
        moved = true;
    }
    if (moved) Changed();
}

void MeshDamage::Repair(float speed) {
    if (!_mesh || speed <= 0) return;
    // One frame's share of the movement, so a lasting repair calls this every frame. Speed 0.5 at
    // 0.02 seconds per frame moves each vertex up to 0.01.
    const float step = speed * Time::DeltaTime();
    bool moved = false;
    for (size_t i = 0; i < _mesh->vertices.size(); ++i) {
        Vec3& vertex = _mesh->vertices[i];
        if (vertex == _undamaged[i]) continue;
        // MoveTowards stops at its target, so a repaired vertex is skipped from then on and
        // normals are not recomputed once all are back.
        vertex = Vec3::MoveTowards(vertex, _undamaged[i], step);
        moved = true;
    }
    if (moved) Changed();
}

bool MeshDamage::IsDamaged() const {
    return LargestDent() > 0;
}

// Scans every vertex on each call, and IsDamaged does too through it. Without a mesh the result is
// 0.
float MeshDamage::LargestDent() const {
    float largest = 0;
    if (_mesh)
        for (size_t i = 0; i < _mesh->vertices.size(); ++i)
            largest = std::max(largest, Vec3::Distance(_mesh->vertices[i], _undamaged[i]));
    return largest;
}

// Call after editing vertices, once per batch, since it recomputes the normals of the whole mesh.
void MeshDamage::Changed() {
    _mesh->RecalculateNormals(); // marks the mesh changed for the renderer too
}

VELMORA_REGISTER(MeshDamage) {
    type.Base<ScriptComponent>()
        .Field("radius", &MeshDamage::radius)
        .Field("dentPerImpulse", &MeshDamage::dentPerImpulse)
        .Field("minImpulse", &MeshDamage::minImpulse)
        .Field("maxDent", &MeshDamage::maxDent)
        .Field("maxTotalDent", &MeshDamage::maxTotalDent)
        .Method<&MeshDamage::Repair>("Repair");
}

} // namespace Engine
