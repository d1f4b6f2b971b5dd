#pragma once
// An event held in a data asset: raisers call Raise, listener components register while they are enabled.
//
// Raise walks the list from the last registered listener down to the first, reading the live list at each
// step (no copy, no allocation), so a listener may register or unregister listeners from inside its response:
// - one registered during the walk lands behind it and is first called by the next raise;
// - one removed before its turn is not called;
// - every other listener is called exactly once, even when a response removes entries below the walk's
//   position: the walk's cursor moves down with the entries it has not reached yet, so it never repeats a
//   listener and never reads past the end.
// A response that throws ends the walk; the exception goes on to the raiser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "Framework/Events/IGameEventListener.h"
#include "Platform/Content/DataAsset.h"
#include "Platform/Content/ResponseList.h"
#include "Platform/Objects/ObjectTable.h"
#ifdef VELMORA_INSPECTOR
#include "Platform/Authoring/EventTap.h"
#endif

namespace Velmora::EventBroadcastSystem::Events {

template <typename T> class BaseEvent : public Engine::DataAsset {
public:
    using Listener = Listeners::IGameEventListener<T>;

    void Raise(T item) {
#ifdef VELMORA_INSPECTOR
        if (Engine::EventTap::watcher) [[unlikely]]
            Tap();
#endif
        if constexpr (Engine::PayloadKind<T>() == Engine::ArgumentKind::None)
            RaiseWith(item, Engine::ResponseList<T>::NoPayload);
        else
            RaiseWith(item, Engine::ResponseList<T>::PayloadArgument(item));
    }

    // Appends a listener that is not registered yet; registering twice changes nothing.
    void RegisterListener(Listener* listener) {
        if (Find(listener) != _eventListeners.end()) return;
        Entry entry;
        entry.listener = listener;
        entry.response = listener->RaisedResponse();
        _eventListeners.push_back(entry);
        CopyTarget(_eventListeners.back());
    }

    void UnregisterListener(Listener* listener) {
        auto entry = Find(listener);
        if (entry == _eventListeners.end()) return;
        const size_t position = static_cast<size_t>(entry - _eventListeners.begin());
        _eventListeners.erase(entry);
        for (Walk* walk = _innermostWalk; walk; walk = walk->outer)
            if (position < walk->next) --walk->next;
    }

    size_t ListenerCount() const { return _eventListeners.size(); }

protected:
    BaseEvent() { _eventListeners.reserve(16); }

private:
    void RaiseWith(const T& item, const Engine::Argument& payload) {
        const uint64_t wiring = Engine::ResponseListBase::WiringVersion();
        if (wiring != _flattenedAt) Flatten(wiring);
        Walk walk(*this);
        while (walk.next > 0) {
            --walk.next;
            const Entry& entry = _eventListeners[walk.next];
            // The copied target holds while nothing was rewired and its object lives; otherwise the list
            // itself is invoked, which also raises the error of a destroyed target.
            if (entry.invoke && Engine::ObjectTable::IsAlive(entry.id) &&
                Engine::ResponseListBase::WiringVersion() == _flattenedAt) {
                // The shortcut counts as a response list too: a cycle through it is stopped like any other.
                const Engine::ResponseListBase::NestedInvoke nesting;
                (*entry.invoke)(*entry.object, entry.constant ? *entry.constant : payload);
            } else if (entry.response)
                entry.response->Invoke(item);
            else
                entry.listener->OnEventRaised(item);
        }
    }

#ifdef VELMORA_INSPECTOR
    // The inspector's event log is watching: it hears of this raise and its listeners, in calling order.
    void Tap() const {
        std::vector<const Engine::Object*> listeners;
        for (size_t i = _eventListeners.size(); i-- > 0;)
            listeners.push_back(dynamic_cast<const Engine::Object*>(_eventListeners[i].listener));
        Engine::EventTap::watcher(*this, listeners);
    }
#endif

    // A registered listener and, when it answers with a response list alone, that list: a raise then calls
    // the list inline instead of the listener. When the list has exactly one target, the entry also keeps a
    // copy of what calling it takes, so that a raise is one pass over this array (the common case: one
    // listener, one method).
    struct Entry {
        Listener* listener = nullptr;
        const Engine::ResponseList<T>* response = nullptr;
        Engine::Object* object = nullptr;
        Engine::ObjectId id;
        const std::function<void(Engine::Object&, const Engine::Argument&)>* invoke = nullptr;
        const Engine::Argument* constant = nullptr; // null: the target takes the payload
    };

    // Valid until the next change of any response list's targets (WiringVersion).
    static void CopyTarget(Entry& entry) {
        entry.invoke = nullptr;
        if (!entry.response || entry.response->TargetCount() != 1) return;
        const Engine::ResponseTarget& wired = entry.response->Targets().front();
        entry.object = wired.target.TryGet();
        entry.id = wired.target.RawId();
        entry.invoke = &wired.method->invoke;
        entry.constant = wired.passesPayload ? nullptr : &wired.constant;
    }
    void Flatten(uint64_t wiring) {
        for (Entry& entry : _eventListeners)
            CopyTarget(entry);
        _flattenedAt = wiring;
    }

    typename std::vector<Entry>::iterator Find(const Listener* listener) {
        return std::find_if(_eventListeners.begin(), _eventListeners.end(),
                            [listener](const Entry& entry) { return entry.listener == listener; });
    }

    // One raise in progress; a response may raise the same event again, so walks nest on the call stack and
    // UnregisterListener moves every one of them.
    // The event holds the address of this stack object only until the destructor, which runs on every exit
    // (an exception from a response included), takes it back.
    struct Walk {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit Walk(BaseEvent& event)
            : event(event), outer(event._innermostWalk), next(event._eventListeners.size()) {
            event._innermostWalk = this;
        }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        ~Walk() {
            event._innermostWalk = outer;
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

        BaseEvent& event;
        Walk* outer;
        size_t next; // listeners at positions below this one are still to be called
    };

    // Runtime state only: never read from or written to the asset file.
    std::vector<Entry> _eventListeners;
    uint64_t _flattenedAt = 0;
    Walk* _innermostWalk = nullptr;
};

} // namespace Velmora::EventBroadcastSystem::Events
