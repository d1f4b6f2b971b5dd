/*
 * Registers a pool entry's template, copy count and growth switch as fields for content.
 */
#include "Gameplay/Kit/ObjectPoolItem.h"

#include "Platform/Content/Reflection.h"

VELMORA_REGISTER(ObjectPoolItem) {
    type.Field("objectToPool", &ObjectPoolItem::objectToPool)
        .Field("amountToPool", &ObjectPoolItem::amountToPool)
        .Field("shouldExpand", &ObjectPoolItem::shouldExpand);
}
