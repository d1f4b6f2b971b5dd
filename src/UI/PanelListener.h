#pragma once
// The one object a panel reports its taps to. It holds the listener through a handle when the listener is an
// engine object, so a listener destroyed before a tap reads as absent (a null-reference error at the tap)
// instead of a call into freed memory.
#include "Platform/Objects/Object.h"
#include "Platform/Objects/Ref.h"

namespace Game::Scripts::UI {

template <typename Listener> class PanelListener {
public:
    PanelListener() = default;
    PanelListener(Listener* listener)
        : _listener(listener), _owner(dynamic_cast<Engine::Object*>(listener)), _tracked(_owner.TryGet()) {}

    explicit operator bool() const { return _listener && (!_tracked || _owner); }
    Listener* TryGet() const { return *this ? _listener : nullptr; }
    Listener* operator->() const {
        if (!*this) Engine::ThrowNullReference(Engine::TypeNameOf<Listener>(), _listener != nullptr);
        return _listener;
    }
    bool operator==(const Listener* listener) const { return TryGet() == listener; }

private:
    Listener* _listener = nullptr;
    Engine::Ref<Engine::Object> _owner;
    bool _tracked = false;
};

} // namespace Game::Scripts::UI
