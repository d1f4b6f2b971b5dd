#pragma once
// The cracked-piece broadcaster: the candy controller hands it the scene object of the piece the player
// broke, and it passes that object on to every subscribed callback, in subscription order. It outlives
// levels, so subscribers remove themselves when they go away.
#include "Framework/Events/SubscriberList.h"
#include "Framework/Singletons/Singleton.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

class CrackManager : public Velmora::Utilities::Singleton<CrackManager> {
public:
    using Subscribers =
        Velmora::EventBroadcastSystem::SubscriberList<const Engine::Ref<Engine::SceneObject>&>;
    // A subscriber: the object it belongs to and the operation to call on it with the cracked piece.
    using CrackIt = Subscribers::Subscriber;
    template <auto Method, typename T> static CrackIt Callback(T& target) {
        return Subscribers::Callback<Method>(target);
    }

    // Calls every subscribed callback with `_piece`. A callback whose object was destroyed without
    // unsubscribing is skipped, not called.
    void Cracked(const Engine::Ref<Engine::SceneObject>& _piece);

    void SubscribeOnChange(const CrackIt& callback);
    // Removes the last entry equal to `callback`; nothing when there is none.
    void UnsubscribeOnChange(const CrackIt& callback);
    size_t SubscriberCount() const { return _onChange.Count(); }

private:
    Subscribers _onChange;
};
