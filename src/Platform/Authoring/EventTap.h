#pragma once
// A development-only tap on game events, for the inspector's event log: while a watcher is set, every raise
// tells it the event and its listeners in the order the raise calls them. While none is set, a raise pays one
// test of a pointer; builds without the inspector (players, the page) compile none of it.
#include <vector>

namespace Engine {

class DataAsset;
class Object;

struct EventTap {
    // A listener that is not an object (code listening directly) is null.
    using Watcher = void (*)(const DataAsset& event, const std::vector<const Object*>& listeners);
    static inline Watcher watcher = nullptr;
};

} // namespace Engine
