#pragma once
// The cracked-piece broadcaster: the candy controller hands it the scene object of the piece the player
// broke, and it passes that object on to every subscribed callback, in subscription order. It outlives
// levels, so subscribers remove themselves when they go away.
#include <vector>

#include "Framework/Singletons/Singleton.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

class CrackManager : public Velmora::Utilities::Singleton<CrackManager> {
public:
    // A subscriber: the object it belongs to and the operation to call on it. Two are equal when both match,
    // which is what unsubscribing looks for.
    struct CrackIt {
        Engine::Ref<Engine::Object> target;
        void (*operation)(Engine::Object& target, const Engine::Ref<Engine::SceneObject>& piece) = nullptr;
        bool operator==(const CrackIt& other) const {
            return target == other.target && operation == other.operation;
        }
    };

    // Wraps a member operation `void T::Method(const Ref<SceneObject>&)` of `target` as a callback.
    template <auto Method, typename T> static CrackIt Callback(T& target) {
        return {Engine::Ref<Engine::Object>(&target),
                [](Engine::Object& self, const Engine::Ref<Engine::SceneObject>& piece) {
                    (static_cast<T&>(self).*Method)(piece);
                }};
    }

    // Calls every subscribed callback with `_piece`. A callback whose object was destroyed without
    // unsubscribing is skipped, not called.
    void Cracked(const Engine::Ref<Engine::SceneObject>& _piece);

    void SubscribeOnChange(const CrackIt& callback);
    // Removes the last entry equal to `callback`; nothing when there is none.
    void UnsubscribeOnChange(const CrackIt& callback);
    size_t SubscriberCount() const { return _onChange.size(); }

private:
    std::vector<CrackIt> _onChange;
};
