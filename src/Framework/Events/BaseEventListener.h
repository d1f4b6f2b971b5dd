#pragma once
// A component that follows one event asset while it is enabled and answers each raise with its wired
// response list. Its place in the event's list, and so the order of calls, is the order in which listeners
// became enabled.
#include <type_traits>

#include "Framework/Events/BaseEvent.h"
#include "Framework/Events/IGameEventListener.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::EventBroadcastSystem::Listeners {

template <typename T, typename E, typename UER>
class BaseEventListener : public Engine::ScriptComponent, public IGameEventListener<T> {
    static_assert(std::is_base_of_v<Events::BaseEvent<T>, E>,
                  "the event asset must carry the listener's payload");
    static_assert(std::is_base_of_v<Engine::ResponseList<T>, UER>,
                  "the response must take the event's payload");

public:
    // Editor tooltip: "Event to register with."
    Engine::Ref<E> gameEvent;
    // Editor tooltip: "Response to invoke when Event is raised."
    // A list with no targets stands for a listener without a response: invoking it does nothing.
    UER eventResponse;

    // The event invokes eventResponse directly (RaisedResponse); this is the same answer for other callers.
    void OnEventRaised(T item) final { eventResponse.Invoke(item); }

    void OnEnable() override {
        if (!GameEvent()) return;
        GameEvent()->RegisterListener(this);
        _registeredWith = GameEvent();
    }
    // Leaves the event it joined even if `gameEvent` was pointed elsewhere meanwhile, so no event keeps a
    // listener that may be destroyed.
    void OnDisable() override {
        if (_registeredWith) _registeredWith->UnregisterListener(this);
        _registeredWith.Reset();
    }

protected:
    BaseEventListener() { this->_raisedResponse = &eventResponse; }

private:
    Engine::Ref<E>& GameEvent() { return gameEvent; }

    Engine::Ref<E> _registeredWith;
};

} // namespace Velmora::EventBroadcastSystem::Listeners
