/*
 * Records raised events as lines of text through one global hook, which Watch points at the static
 * Raised and which writes to whichever log watched last.
 */
#include "Platform/Inspector/EventLog.h"

#include "Platform/Authoring/EventTap.h"
#include "Platform/Content/DataAsset.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Scene/Component.h"

namespace Engine {

EventLog::~EventLog() {
    Watch(false);
}

void EventLog::Watch(bool watching) {
    if (watching) {
        _watching = this;
        EventTap::watcher = &EventLog::Raised;
    } else if (Watching()) {
        // Only the current watcher clears the hook, so a log that was replaced can be destroyed
        // without stopping its successor.
        _watching = nullptr;
        EventTap::watcher = nullptr;
    }
}

void EventLog::Raised(const DataAsset& event, const std::vector<const Object*>& listeners) {
    Line line;
    line.frame = Time::FrameCount();
    line.event = event.ResourcePath().empty() ? event.TypeName() : event.ResourcePath();
    for (const Object* listener : listeners) {
        const auto* component = dynamic_cast<const Component*>(listener);
        // A listener that is no component shows its type name, and a null one "code".
        line.listeners += (line.listeners.empty() ? "" : ", ") +
                          (component ? component->Describe() : listener ? listener->TypeName() : "code");
    }
    if (line.listeners.empty()) line.listeners = "none";
    std::deque<Line>& lines = _watching->_lines;
    // Makes room first, so the 257th raise drops the oldest line.
    if (lines.size() == Capacity) lines.pop_front();
    lines.push_back(std::move(line));
}

} // namespace Engine
