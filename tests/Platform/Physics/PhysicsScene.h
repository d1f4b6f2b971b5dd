#pragma once
// The physics test context: a headless world at one physics step per frame, and builders for the few bodies
// the tests need.
#include "Platform/Physics/BoxCollider.h"
#include "Platform/Physics/BulletConvert.h"
#include "Platform/Physics/PhysicsWorld.h"
#include "Platform/Physics/Rigidbody.h"
#include "Platform/Physics/SphereCollider.h"
#include "Support/HeadlessWorld.h"

namespace Engine::Testing {

class PhysicsScene : public HeadlessWorld {
protected:
    PhysicsScene() { backend.SetFrameTime(0.02f); }

    // A static box 20 x 1 x 20 whose top face is at y = 0.
    Ref<BoxCollider> Ground(const std::string& name = "Ground") {
        auto object = SceneObject::Create(name);
        object->transform().SetPosition({0, -0.5f, 0});
        auto box = object->AddComponent<BoxCollider>();
        box->size = {20, 1, 20};
        return box;
    }
    Ref<Rigidbody> Ball(Vec3 position, float radius = 0.5f, const std::string& name = "Ball") {
        auto object = SceneObject::Create(name);
        object->transform().SetPosition(position);
        object->AddComponent<SphereCollider>()->radius = radius;
        return object->AddComponent<Rigidbody>();
    }
    Ref<Rigidbody> Crate(Vec3 position, Vec3 size = Vec3::One(), const std::string& name = "Crate") {
        auto object = SceneObject::Create(name);
        object->transform().SetPosition(position);
        auto body = object->AddComponent<Rigidbody>();
        object->AddComponent<BoxCollider>()->size = size;
        return body;
    }
};

} // namespace Engine::Testing
