/*
 * Relays the broken piece's object during the call itself, so the subscribers have run before the
 * caller goes on.
 */
#include "Gameplay/Candy/CrackManager.h"

#include "Platform/Content/Reflection.h"

void CrackManager::Cracked(const Engine::Ref<Engine::SceneObject>& _piece) {
    _onChange.Broadcast(_piece);
}

void CrackManager::SubscribeOnChange(const CrackIt& callback) {
    _onChange.Add(callback);
}

void CrackManager::UnsubscribeOnChange(const CrackIt& callback) {
    _onChange.Remove(callback);
}

VELMORA_REGISTER(CrackManager) {
    type.Base<Engine::ScriptComponent>();
}
