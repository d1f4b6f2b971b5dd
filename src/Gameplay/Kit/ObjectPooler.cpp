#include "Gameplay/Kit/ObjectPooler.h"

#include <algorithm>
#include <vector>

#include "Platform/Content/Reflection.h"
#include "Platform/Log/Log.h"
#include "Platform/Runtime/World.h"

namespace {

// Objects in the tree under `root`, itself included.
int CountObjects(const Engine::SceneObject& root) {
    int count = 0;
    std::vector<const Engine::SceneObject*> stack{&root};
    while (!stack.empty()) {
        const Engine::SceneObject* object = stack.back();
        stack.pop_back();
        ++count;
        for (const auto& child : object->Children())
            stack.push_back(child.get());
    }
    return count;
}

} // namespace

void ObjectPooler::OnFirstFrame() {
    pooledObjects.clear();
    int budget = MaxFilledObjects;
    for (size_t index = 0; index < itemsToPool.size(); ++index) {
        const ObjectPoolItem& item = itemsToPool[index];
        // One item without a template must not leave the whole pool unfilled: the first frame never comes
        // back.
        if (!item.objectToPool) {
            Engine::Log::Error("{}: item {} of itemsToPool has no objectToPool; it is skipped", Describe(),
                               index);
            continue;
        }
        const int objectsPerCopy = CountObjects(*item.objectToPool);
        const int wanted = std::max(0, item.amountToPool);
        const int amount = std::min(wanted, budget / objectsPerCopy);
        if (amount < wanted)
            Engine::Log::Error("{}: item {} of itemsToPool asks for {} copies of {} objects each; {} are made, "
                               "since one fill makes at most {} objects",
                               Describe(), index, item.amountToPool, objectsPerCopy, amount, MaxFilledObjects);
        budget -= amount * objectsPerCopy;
        for (int i = 0; i < amount; ++i)
            if (!MakeCopy(*item.objectToPool)) break; // every further copy would do the same
    }
    _filled = true;
}

void ObjectPooler::OnValidate() {
    for (size_t index = 0; index < itemsToPool.size(); ++index) {
        const ObjectPoolItem& item = itemsToPool[index];
        if (!item.objectToPool)
            Engine::Log::Warning("{}: item {} of itemsToPool has no objectToPool; it will be skipped",
                                 Describe(), index);
        else if (static_cast<long long>(item.amountToPool) * CountObjects(*item.objectToPool) > MaxFilledObjects)
            Engine::Log::Warning("{}: item {} of itemsToPool asks for more than the {} objects one fill makes; "
                                 "it will be cut",
                                 Describe(), index, MaxFilledObjects);
    }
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
    // A copy can destroy itself while it is created (a template holding another pool, which is a singleton).
    if (!copy) {
        Engine::Log::Error("{}: the copy of {} destroyed itself while it was created; it is not pooled",
                           Describe(), original.Name());
        return {};
    }
    copy->SetActive(false);
    pooledObjects.push_back(copy);
    return copy;
}

VELMORA_REGISTER(ObjectPooler) {
    type.Base<Engine::ScriptComponent>()
        .Field("itemsToPool", &ObjectPooler::itemsToPool)
        .Field("pooledObjects", &ObjectPooler::pooledObjects);
}
