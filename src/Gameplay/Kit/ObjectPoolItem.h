#pragma once
// One template of the pool and how many copies of it to keep ready. Copies are handed out under the
// template's tag.
#include "Platform/Content/Record.h"
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/SceneObject.h"

struct ObjectPoolItem {
    VELMORA_RECORD;
    Engine::Ref<Engine::SceneObject> objectToPool;
    int amountToPool = 0;
    // Whether a request that finds no free copy may make one more.
    bool shouldExpand = false;
};
