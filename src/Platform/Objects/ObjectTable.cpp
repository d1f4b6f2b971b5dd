/*
 * Hands out ids made of a slot index and a generation, and recycles slots through a free list.
 * Register and Release both bump the generation, so a released id stops matching its slot, which
 * the inline IsAlive checks through the mirrored pointer and count.
 */
#include "Platform/Objects/ObjectTable.h"

namespace Engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> freeList;
    return freeList;
}

ObjectId ObjectTable::Register(Object* object) {
    auto& slots = Slots();
    auto& freeList = FreeList();
    uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
        // Growing may move the storage, so the mirror is refreshed here; reusing a free slot
        // changes neither address nor size.
        _slotData = slots.data();
        _slotCount = slots.size();
    }
    Slot& slot = slots[index];
    slot.object = object;
    // A new slot's first object gets generation 1, its release makes that 2, and the next occupant
    // gets 3.
    ++slot.generation;
    return {index, slot.generation};
}

void ObjectTable::Release(ObjectId id) {
    // A repeated release would otherwise list the index twice, and two objects would end up
    // sharing one slot.
    if (!IsAlive(id)) return;
    Slot& slot = Slots()[id.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
    size_t count = 0;
    for (const Slot& slot : Slots())
        if (slot.object) ++count;
    return count;
}

} // namespace Engine
