#pragma once
// A broadcast point for collected items: whatever collects something reports its kind here, and every
// subscribed listener hears it, in subscription order. The game using it defines the kinds.
#include "Framework/Events/SubscriberList.h"
#include "Framework/Singletons/Singleton.h"
#include "Platform/Objects/Ref.h"
#include <cstdint>

// Any 32-bit value is a valid kind; the game names its own.
enum class CollectableType : int32_t {};

class CollectableManager : public Velmora::Utilities::Singleton<CollectableManager> {
public:
    using Subscribers = Velmora::EventBroadcastSystem::SubscriberList<CollectableType>;
    // A subscriber: the object it belongs to and the operation to call on it with the kind.
    using Collect = Subscribers::Subscriber;
    template <auto Method, typename T> static Collect Callback(T& target) {
        return Subscribers::Callback<Method>(target);
    }

    // Calls every subscribed callback with the kind. A callback whose object was destroyed without
    // unsubscribing is skipped, not called.
    void Collected(CollectableType _collectableType);

    void SubscribeOnChange(const Collect& callback);
    // Removes the last entry equal to `callback`; nothing when there is none.
    void UnsubscribeOnChange(const Collect& callback);
    size_t SubscriberCount() const { return _onChange.Count(); }

private:
    Subscribers _onChange;
};
