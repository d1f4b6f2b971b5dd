#pragma once
// The callback of an asynchronous scene load: (progress 0..1, done, the loaded scene or nothing). A value may
// hold several targets, called in the order added; each Add returns an id that Remove takes back. An empty
// value does nothing when invoked.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Content/SceneManager.h"

namespace Velmora::Managers {

class LoadAsyncEvent {
public:
    using Target =
        std::function<void(float progress, bool isDone, std::optional<Engine::SceneHandle> loadedScene)>;

    LoadAsyncEvent() = default;
    // One target (the usual way a caller passes its callback).
    LoadAsyncEvent(Target target);

    uint64_t Add(Target target);
    // False when no target has that id.
    bool Remove(uint64_t id);
    bool Empty() const { return _targets.empty(); }

    // Targets added or removed by a target take effect from the next invocation.
    void Invoke(float progress, bool isDone, const std::optional<Engine::SceneHandle>& loadedScene) const;

private:
    std::vector<std::pair<uint64_t, Target>> _targets;
};

} // namespace Velmora::Managers
