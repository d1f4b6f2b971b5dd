#pragma once
// Process-wide table of live engine objects. Generations only ever grow, so a handle to a destroyed object
// never comes back to life, even across worlds.
#include <cstddef>
#include <vector>

#include "Platform/Objects/ObjectId.h"

namespace Engine {

class Object;

class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Release(ObjectId id);

    static bool IsAlive(ObjectId id) {
        const auto& slots = Slots();
        return id.index != 0 && id.index < slots.size() && slots[id.index].generation == id.generation &&
               slots[id.index].object != nullptr;
    }
    static Object* Lookup(ObjectId id) { return IsAlive(id) ? Slots()[id.index].object : nullptr; }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
};

} // namespace Engine
