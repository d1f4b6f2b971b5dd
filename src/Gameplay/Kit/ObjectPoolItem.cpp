/*
 * Makes a pool item's template, amount and growth rule settable from content.
 */
#include "Gameplay/Kit/ObjectPoolItem.h"

VELMORA_REGISTER(ObjectPoolItem) {
    type.Field("objectToPool", &ObjectPoolItem::objectToPool)
        .Field("amountToPool", &ObjectPoolItem::amountToPool)
        .Field("shouldExpand", &ObjectPoolItem::shouldExpand);
}
