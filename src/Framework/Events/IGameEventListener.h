#pragma once
#include "Platform/Content/ResponseList.h"

namespace Velmora::EventBroadcastSystem::Listeners {

// What an event calls when it is raised.
template <typename T> class IGameEventListener {
public:
    virtual void OnEventRaised(T item) = 0;

    // A listener whose whole answer is invoking one response list names it here; the event then invokes the
    // list itself, sparing a virtual call per listener and raise. Null: the event calls OnEventRaised.
    const Engine::ResponseList<T>* RaisedResponse() const { return _raisedResponse; }

protected:
    ~IGameEventListener() = default;

    const Engine::ResponseList<T>* _raisedResponse = nullptr;
};

} // namespace Velmora::EventBroadcastSystem::Listeners
