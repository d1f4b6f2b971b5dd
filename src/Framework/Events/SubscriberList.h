#pragma once
// A list of code callbacks on objects, for broadcasters that outlive their subscribers: each entry is an
// object and an operation on it; a broadcast calls them in subscription order with one argument, skips an
// entry whose object was destroyed without unsubscribing, and lets a callback unsubscribe (itself or others)
// while it is called, since it walks a copy.
#include <algorithm>
#include <vector>

#include "Platform/Objects/Object.h"
#include "Platform/Objects/Ref.h"

namespace Velmora::EventBroadcastSystem {

template <typename Argument> class SubscriberList {
public:
    // Two are equal when both the object and the operation match, which is what unsubscribing looks for.
    struct Subscriber {
        Engine::Ref<Engine::Object> target;
        void (*operation)(Engine::Object& target, Argument argument) = nullptr;
        bool operator==(const Subscriber& other) const {
            return target == other.target && operation == other.operation;
        }
    };

    // Wraps a member operation `void T::Method(Argument)` of `target`.
    template <auto Method, typename T> static Subscriber Callback(T& target) {
        return {Engine::Ref<Engine::Object>(&target),
                [](Engine::Object& self, Argument argument) { (static_cast<T&>(self).*Method)(argument); }};
    }

    void Broadcast(Argument argument) const {
        const std::vector<Subscriber> subscribers = _subscribers;
        for (const Subscriber& subscriber : subscribers)
            if (Engine::Object* target = subscriber.target.TryGet()) subscriber.operation(*target, argument);
    }
    void Add(const Subscriber& subscriber) { _subscribers.push_back(subscriber); }
    // Removes the last entry equal to `subscriber`; nothing when there is none.
    void Remove(const Subscriber& subscriber) {
        auto last = std::find(_subscribers.rbegin(), _subscribers.rend(), subscriber);
        if (last != _subscribers.rend()) _subscribers.erase(std::next(last).base());
    }
    size_t Count() const { return _subscribers.size(); }

private:
    std::vector<Subscriber> _subscribers;
};

} // namespace Velmora::EventBroadcastSystem
