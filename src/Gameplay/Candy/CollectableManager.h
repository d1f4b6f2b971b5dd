#pragma once
// A broadcast point for collected items: whatever collects something reports its kind here, and every
// subscribed listener hears it, in subscription order. The game using it defines the kinds.
#include <cstdint>
#include <vector>

#include "Framework/Singletons/Singleton.h"
#include "Platform/Objects/Ref.h"

// Any 32-bit value is a valid kind; the game names its own.
enum class CollectableType : int32_t {};

class CollectableManager : public Velmora::Utilities::Singleton<CollectableManager> {
public:
    // A subscriber: the object it belongs to and the operation to call on it. Two are equal when both match,
    // which is what unsubscribing looks for.
    struct Collect {
        Engine::Ref<Engine::Object> target;
        void (*operation)(Engine::Object& target, CollectableType collectableType) = nullptr;
        bool operator==(const Collect& other) const {
            return target == other.target && operation == other.operation;
        }
    };

    // Wraps a member operation `void T::Method(CollectableType)` of `target` as a callback.
    template <auto Method, typename T> static Collect Callback(T& target) {
        return {Engine::Ref<Engine::Object>(&target),
                [](Engine::Object& self, CollectableType collectableType) {
                    (static_cast<T&>(self).*Method)(collectableType);
                }};
    }

    // Calls every subscribed callback with the kind. A callback whose object was destroyed without
    // unsubscribing is skipped, not called.
    void Collected(CollectableType _collectableType);

    void SubscribeOnChange(const Collect& callback);
    // Removes the last entry equal to `callback`; nothing when there is none.
    void UnsubscribeOnChange(const Collect& callback);
    size_t SubscriberCount() const { return _onChange.size(); }

private:
    std::vector<Collect> _onChange;
};
