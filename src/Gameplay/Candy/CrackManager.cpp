#include "Gameplay/Candy/CrackManager.h"

#include <algorithm>

#include "Platform/Content/Reflection.h"

void CrackManager::Cracked(const Engine::Ref<Engine::SceneObject>& _piece) {
    // A callback may unsubscribe (a piece hidden at once), so the broadcast walks a copy of the list.
    const std::vector<CrackIt> callbacks = _onChange;
    for (const CrackIt& callback : callbacks)
        if (Engine::Object* target = callback.target.TryGet()) callback.operation(*target, _piece);
}

void CrackManager::SubscribeOnChange(const CrackIt& callback) {
    _onChange.push_back(callback);
}

void CrackManager::UnsubscribeOnChange(const CrackIt& callback) {
    auto last = std::find(_onChange.rbegin(), _onChange.rend(), callback);
    if (last != _onChange.rend()) _onChange.erase(std::next(last).base());
}

VELMORA_REGISTER(CrackManager) {
    type.Base<Engine::ScriptComponent>();
}
