#pragma once
// Fires copies taken from the ObjectPooler: every `interval` seconds it takes a free copy tagged `tag`,
// places it at this object, activates it with `speed` along this object's forward and gives it back to the
// pool (deactivates it) after `lifetime` seconds. Nothing is created or destroyed while it fires, as long
// as the pool holds enough copies.
//   {"type": "PooledLauncher", "fields": {"tag": "Projectile", "interval": 0.5, "speed": 12, "lifetime": 2}}
#include <string>
#include <vector>

#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/ScriptComponent.h"

class PooledLauncher : public Engine::ScriptComponent {
public:
    std::string tag;
    float interval = 1;
    float speed = 10;
    float lifetime = 2;

    // How many copies it has fired.
    int Fired() const { return _fired; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Fire();
    void ReturnSpent();

    struct Shot {
        Engine::Ref<Engine::SceneObject> copy;
        double due = 0;
    };
    std::vector<Shot> _inFlight;
    double _nextShot = 0;
    int _fired = 0;
};
