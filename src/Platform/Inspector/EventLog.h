#pragma once
// The inspector's record of game events: every event raised while it watches, in order, with the frame and
// the listeners the raise called. Holds the latest Capacity raises. Only one log watches at a time; watching
// stops when the log goes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace Engine {

class DataAsset;
class Object;

class EventLog {
public:
    static constexpr size_t Capacity = 256;
    struct Line {
        uint64_t frame = 0;
        std::string event;     // its resource path, or its type for an event made in code
        std::string listeners; // "Level0 (GameEventListener), ..." in calling order; "none" when nobody listens
    };

    EventLog() = default;
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    void Watch(bool watching);
    bool Watching() const { return _watching == this; }
    const std::deque<Line>& Lines() const { return _lines; }
    void Clear() { _lines.clear(); }

private:
    static void Raised(const DataAsset& event, const std::vector<const Object*>& listeners);

    static inline EventLog* _watching = nullptr;
    std::deque<Line> _lines;
};

} // namespace Engine
