#pragma once

namespace Velmora::EventBroadcastSystem::Listeners {

// What an event calls when it is raised.
template <typename T> class IGameEventListener {
public:
    virtual void OnEventRaised(T item) = 0;

protected:
    ~IGameEventListener() = default;
};

} // namespace Velmora::EventBroadcastSystem::Listeners
