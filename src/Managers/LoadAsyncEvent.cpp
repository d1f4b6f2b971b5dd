#include "Managers/LoadAsyncEvent.h"

#include <algorithm>

namespace Velmora::Managers {
namespace {

// Ids are unique for the run, so an id kept from a replaced value never removes a newer target.
uint64_t NextId() {
    static uint64_t next = 1;
    return next++;
}

} // namespace

LoadAsyncEvent::LoadAsyncEvent(Target target) {
    if (target) Add(std::move(target));
}

uint64_t LoadAsyncEvent::Add(Target target) {
    const uint64_t id = NextId();
    _targets.emplace_back(id, std::move(target));
    return id;
}

bool LoadAsyncEvent::Remove(uint64_t id) {
    return std::erase_if(_targets, [&](const auto& entry) { return entry.first == id; }) > 0;
}

void LoadAsyncEvent::Invoke(float progress, bool isDone,
                            const std::optional<Engine::SceneHandle>& loadedScene) const {
    // A copy, so that a target may subscribe or unsubscribe from inside its call.
    const auto targets = _targets;
    for (const auto& [id, target] : targets)
        target(progress, isDone, loadedScene);
}

} // namespace Velmora::Managers
