#pragma once
#include "Platform/UI/PointerEventData.h"

namespace Engine {

// A component that takes pointers. The event system sends a press to the first enabled handler on the hit
// element or above it; the same handler then gets the drags and the release of that pointer, and a click when
// the release lands on it again.
class IPointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}

protected:
    ~IPointerHandler() = default;
};

} // namespace Engine
