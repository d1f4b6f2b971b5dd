#pragma once
// Keeps inactive copies of templates ready so level scripts take a copy by tag instead of creating and
// destroying objects during play. A copy is free while it is inactive in the hierarchy: the caller activates
// it to use it and deactivates it to give it back. The copies live in the scene; the pool never destroys
// them.
//   {"type": "ObjectPooler", "fields": {"itemsToPool": [{"objectToPool": {"asset": "Pool/Coin"},
//     "amountToPool": 10, "shouldExpand": true}]}}
#include <string_view>
#include <vector>

#include "Framework/Singletons/Singleton.h"
#include "Gameplay/Kit/ObjectPoolItem.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

class ObjectPooler : public Velmora::Utilities::Singleton<ObjectPooler> {
public:
    // Scene objects (every object of every copy) one fill may make. The amounts come from content and the
    // fill happens in one frame, so an amount of millions is cut here (with an error naming the item)
    // instead of stalling the frame and exhausting memory.
    static constexpr int MaxFilledObjects = 10000;

    // In list order: copies of earlier items are handed out first, and growth uses the first expandable
    // item of a tag.
    std::vector<ObjectPoolItem> itemsToPool;
    // Every copy made so far, in creation order. Empty until the pool's first frame.
    std::vector<Engine::Ref<Engine::SceneObject>> pooledObjects;

    // A free copy tagged `tag`, still inactive, or none. Before the pool's first frame there are no copies
    // and nothing may grow yet, so every request returns none.
    Engine::Ref<Engine::SceneObject> GetPooledObject(std::string_view tag);

    void OnFirstFrame() override;
    void OnValidate() override;

private:
    Engine::Ref<Engine::SceneObject> FindFreeCopy(std::string_view tag) const;
    Engine::Ref<Engine::SceneObject> GrowFor(std::string_view tag);
    Engine::Ref<Engine::SceneObject> MakeCopy(const Engine::SceneObject& original);

    bool _filled = false;
};
