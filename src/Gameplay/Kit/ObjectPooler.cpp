#include "Gameplay/Kit/ObjectPooler.h"

#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

void ObjectPooler::OnFirstFrame() {
    pooledObjects.clear();
    for (size_t index = 0; index < itemsToPool.size(); ++index) {
        const ObjectPoolItem& item = itemsToPool[index];
        // One item without a template must not leave the whole pool unfilled: the first frame never comes
        // back.
        if (!item.objectToPool) {
            Engine::Log::Error("{}: item {} of itemsToPool has no objectToPool; it is skipped", Describe(),
                               index);
            continue;
        }
        for (int i = 0; i < item.amountToPool; ++i)
            MakeCopy(*item.objectToPool);
    }
    _filled = true;
}

void ObjectPooler::OnValidate() {
    for (size_t index = 0; index < itemsToPool.size(); ++index)
        if (!itemsToPool[index].objectToPool)
            Engine::Log::Warning("{}: item {} of itemsToPool has no objectToPool; it will be skipped",
                                 Describe(), index);
}

Engine::Ref<Engine::SceneObject> ObjectPooler::GetPooledObject(std::string_view tag) {
    // Growing before the first frame would put grown copies ahead of the prepared ones, which the fill
    // then throws away from the list; the list simply does not exist yet.
    if (!_filled) return {};
    if (Engine::Ref<Engine::SceneObject> free = FindFreeCopy(tag)) return free;
    return GrowFor(tag);
}

Engine::Ref<Engine::SceneObject> ObjectPooler::FindFreeCopy(std::string_view tag) const {
    for (const Engine::Ref<Engine::SceneObject>& copy : pooledObjects)
        if (copy && !copy->ActiveInHierarchy() && copy->Tag() == tag) return copy;
    return {};
}

Engine::Ref<Engine::SceneObject> ObjectPooler::GrowFor(std::string_view tag) {
    for (const ObjectPoolItem& item : itemsToPool)
        if (item.objectToPool && item.objectToPool->Tag() == tag && item.shouldExpand)
            return MakeCopy(*item.objectToPool);
    return {};
}

Engine::Ref<Engine::SceneObject> ObjectPooler::MakeCopy(const Engine::SceneObject& original) {
    Engine::Ref<Engine::SceneObject> copy = Engine::Instantiate(original);
    copy->SetActive(false);
    pooledObjects.push_back(copy);
    return copy;
}

VELMORA_REGISTER(ObjectPooler) {
    type.Base<Engine::ScriptComponent>()
        .Field("itemsToPool", &ObjectPooler::itemsToPool)
        .Field("pooledObjects", &ObjectPooler::pooledObjects);
}
