#include "Gameplay/Candy/CollectableManager.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"

void CollectableManager::Collected(CollectableType _collectableType) {
    // A listener may unsubscribe while it hears the report, so the broadcast walks a copy of the list.
    const std::vector<Collect> callbacks = _onChange;
    for (const Collect& callback : callbacks)
        if (Engine::Object* target = callback.target.TryGet()) callback.operation(*target, _collectableType);
}

void CollectableManager::SubscribeOnChange(const Collect& callback) {
    _onChange.push_back(callback);
}

void CollectableManager::UnsubscribeOnChange(const Collect& callback) {
    auto last = std::find(_onChange.rbegin(), _onChange.rend(), callback);
    if (last != _onChange.rend()) _onChange.erase(std::next(last).base());
}

VELMORA_REGISTER(CollectableManager) {
    type.Base<Engine::ScriptComponent>();
}
