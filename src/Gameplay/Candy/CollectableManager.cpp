/*
 * Hands each reported kind to the subscriber list and keeps nothing itself, so a listener that
 * wants totals has to count them.
 */
#include "Gameplay/Candy/CollectableManager.h"

#include "Platform/Content/Reflection.h"

void CollectableManager::Collected(CollectableType _collectableType) {
    _onChange.Broadcast(_collectableType);
}

void CollectableManager::SubscribeOnChange(const Collect& callback) {
    _onChange.Add(callback);
}

void CollectableManager::UnsubscribeOnChange(const Collect& callback) {
    _onChange.Remove(callback);
}

VELMORA_REGISTER(CollectableManager) {
    type.Base<Engine::ScriptComponent>();
}
