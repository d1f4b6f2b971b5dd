#pragma once
// An event held in a data asset: raisers call Raise, listener components register while they are enabled.
//
// Raise walks the list from the last registered listener down to the first, reading the live list at each
// step (no copy, no allocation), so a listener may register or unregister listeners from inside its response:
// - one registered during the walk lands behind it and is first called by the next raise;
// - one removed before its turn is not called;
// - every other listener is called exactly once, even when a response removes entries below the walk's
//   position: while any walk runs, a removed listener only leaves an empty place, so no entry moves under a
//   walk's cursor; the places are closed when the outermost walk ends.
// A response that throws ends the walk; the exception goes on to the raiser.
#include <algorithm>
#include <cstddef>
#include <cstdint>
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
        if (_walks == 0) {
            _eventListeners.erase(entry);
            return;
        }
        *entry = Entry{};
        ++_emptyPlaces;
    }

    size_t ListenerCount() const { return _eventListeners.size() - _emptyPlaces; }

protected:
    BaseEvent() { _eventListeners.reserve(16); }

private:
    // A registered listener and, when it answers with a response list alone, that list: a raise then calls
    // the list inline instead of the listener. When the list has exactly one live target, the entry also
    // keeps a copy of what calling it takes, so that a raise is one pass over this array (the common case:
    // one listener, one method). An entry without a listener is the empty place of one removed mid-walk.
    struct Entry {
        void (*invoke)(Engine::Object&, const Engine::Argument&) = nullptr;
        Engine::Object* object = nullptr;
        Engine::ObjectId id;
        const Engine::Argument* constant = nullptr; // null: the target takes the raise's payload
        Listener* listener = nullptr;
        const Engine::ResponseList<T>* response = nullptr;
    };

    // One pass over the list: per listener a check of the copied targets and one plain call of its method,
    // all at the one level of response nesting the raise enters. Every step but the last runs inside a marked
    // walk, so that removals leave empty places; the last step reads nothing after its call, so it needs no
    // mark (a raise of one listener, the common case, is just that step).
    void RaiseWith(const T& item, const Engine::Argument& payload) {
        if (_eventListeners.size() == 1) [[likely]] {
            const Engine::ResponseListBase::NestedPass nesting;
            return Respond(0, item, payload, nesting);
        }
        if (_eventListeners.empty()) return;
        const Engine::ResponseListBase::NestedPass nesting;
        bool firstStays;
        {
            const Walk walk(*this);
            for (size_t position = _eventListeners.size() - 1; position > 0; --position)
                Respond(position, item, payload, nesting);
            firstStays = _eventListeners.front().listener != nullptr; // read before the places close
        }
        if (firstStays) Respond(0, item, payload, nesting);
    }

    // A response that rewired any list makes this step copy the targets again first, which calls what
    // invoking the lists themselves would call.
    [[gnu::always_inline]] void Respond(size_t position, const T& item, const Engine::Argument& payload,
                                        const Engine::ResponseListBase::NestedPass& nesting) {
        if (Engine::ResponseListBase::WiringVersion() != _flattenedAt) [[unlikely]]
            Flatten(Engine::ResponseListBase::WiringVersion());
        const Entry& entry = _eventListeners[position];
        // Otherwise the list itself is invoked, which also raises the error of a destroyed target.
        if (!entry.invoke || !Engine::ObjectTable::StillAlive(entry.id)) [[unlikely]]
            return RespondUncopied(entry, item);
        // The shortcut counts as a response list too: a cycle through it is stopped like any other.
        nesting.Check();
        if constexpr (Engine::PayloadKind<T>() == Engine::ArgumentKind::None)
            entry.invoke(*entry.object, *entry.constant);
        else
            entry.invoke(*entry.object, entry.constant ? *entry.constant : payload);
    }

    // Out of line, so that the common pass stays small. The list invoked counts its own nesting, and a
    // listener answering in its own code does not count.
    [[gnu::noinline]] static void RespondUncopied(const Entry& entry, const T& item) {
        const Engine::ResponseListBase::NestedPass::Outside outside;
        if (entry.response)
            entry.response->Invoke(item);
        else if (entry.listener)
            entry.listener->OnEventRaised(item);
    }

#ifdef VELMORA_INSPECTOR
    // The inspector's event log is watching: it hears of this raise and its listeners, in calling order.
    void Tap() const {
        std::vector<const Engine::Object*> listeners;
        for (size_t i = _eventListeners.size(); i-- > 0;)
            if (_eventListeners[i].listener)
                listeners.push_back(dynamic_cast<const Engine::Object*>(_eventListeners[i].listener));
        Engine::EventTap::watcher(*this, listeners);
    }
#endif

    // Valid until the next change of any response list's targets (WiringVersion) or the target's end. A
    // target already destroyed is not copied, so StillAlive only needs to see its generation unchanged.
    static void CopyTarget(Entry& entry) {
        entry.invoke = nullptr;
        if (!entry.response || entry.response->TargetCount() != 1) return;
        const Engine::ResponseTarget& wired = entry.response->Targets().front();
        entry.object = wired.target.TryGet();
        if (!entry.object) return;
        entry.id = wired.target.RawId();
        entry.invoke = wired.method->invoke;
        if (!wired.passesPayload)
            entry.constant = &wired.constant;
        else if constexpr (Engine::PayloadKind<T>() == Engine::ArgumentKind::None)
            entry.constant = &Engine::ResponseList<T>::NoPayload; // what every raise passes
        else
            entry.constant = nullptr;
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

    // Counts the walks in progress (a response may raise the same event again); the last to end, however it
    // ends (an exception from a response included), closes the places left by listeners removed meanwhile.
    class Walk {
    public:
        explicit Walk(BaseEvent& event) : _event(event) { ++event._walks; }
        ~Walk() {
            if (--_event._walks == 0 && _event._emptyPlaces != 0) _event.CloseEmptyPlaces();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        BaseEvent& _event;
    };
    void CloseEmptyPlaces() {
        std::erase_if(_eventListeners, [](const Entry& entry) { return !entry.listener; });
        _emptyPlaces = 0;
    }

    // Runtime state only: never read from or written to the asset file.
    std::vector<Entry> _eventListeners;
    uint64_t _flattenedAt = 0;
    uint32_t _walks = 0;
    uint32_t _emptyPlaces = 0;
};

} // namespace Velmora::EventBroadcastSystem::Events
