#pragma once
// A chase camera: after every frame it closes on the target plus a fixed world offset (all the way at a
// speed of 1 or more) and looks at the target; `finish` also eases it towards the finish pose.
//   {"type": "Follower", "fields": {"target": {"ref": 2}, "offset": [0, 2, -10], "speed": 10}}
#include "Platform/Math/Vec3.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::Play {

class Follower : public Engine::ScriptComponent {
public:
    Engine::Ref<Engine::Transform> target;

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<Follower>& type);

protected:
    void OnAfterFrame() override;

private:
    Engine::Vec3 offset{0, 2, -10};
    // The share of the gap closed per frame, clamped to 0..1 when used.
    float speed = 10;
    bool lookTarget = true;
    bool finish = false;
};

} // namespace Game::Scripts::Play
