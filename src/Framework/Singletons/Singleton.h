#pragma once
// The base of every manager: one live copy per type, reached from anywhere as T::Instance(). The first copy
// whose creation step runs registers itself; any later copy removes its whole SceneObject at once.
#include <string>
#include <type_traits>

#include "Platform/Objects/Ref.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::Utilities {

template <typename T> class Singleton : public Engine::ScriptComponent {
public:
    // Finds the registered manager, else one on an active object, else creates one on a new SceneObject named
    // after the type. Never empty.
    static T& Instance() {
        static_assert(std::is_base_of_v<Singleton<T>, T>, "a manager derives from Singleton of its own type");
        if (!_instance) _instance = Engine::FindComponent<T>();
        if (!_instance) {
            Engine::Ref<Engine::SceneObject> holder = Engine::SceneObject::Create(SimpleTypeName());
            // Attaching runs the creation step, which fills the slot.
            holder->AddComponent<T>();
        }
        return *_instance;
    }

protected:
    Singleton() = default;

    // Derived managers with creation work of their own override this and call it.
    void OnCreate() override {
        // A lookup made before this copy's creation step may already have stored this very copy; it must not
        // take itself for a duplicate.
        if (_instance && _instance != static_cast<T*>(this)) {
            Engine::DestroyImmediate(Engine::Ref<Engine::SceneObject>(&sceneObject()));
            return;
        }
        _instance = static_cast<T*>(this);
        if (dontDestroy) Engine::KeepAcrossLoads(sceneObject());
    }

    // Whether the registered copy survives scene loads; a manager that lives and dies with its scene clears
    // it before calling the base creation step.
    bool dontDestroy = true;

private:
    static std::string SimpleTypeName() {
        std::string name = Engine::TypeNameOf<T>();
        const size_t separator = name.rfind("::", name.find('<'));
        return separator == std::string::npos ? name : name.substr(separator + 2);
    }

    // A destroyed manager's handle reads as absent, so the slot empties itself.
    inline static Engine::Ref<T> _instance;
};

} // namespace Velmora::Utilities
