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

    // Inline and without a function-local static, since every handle use asks it.
    static bool IsAlive(ObjectId id) {
        return id.index != 0 && id.index < _slotCount && _slotData[id.index].generation == id.generation &&
               _slotData[id.index].object != nullptr;
    }
    // The same answer in one read, for an id that was alive when it was kept: a slot's generation changes
    // when its object goes, and slots are never given back.
    static bool StillAlive(ObjectId wasAlive) {
        return _slotData[wasAlive.index].generation == wasAlive.generation;
    }
    static Object* Lookup(ObjectId id) { return IsAlive(id) ? _slotData[id.index].object : nullptr; }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    static std::vector<Slot>& Slots();
    // A view of Slots() kept current by Register: constant-initialised, so it reads as empty (every id dead)
    // even before the table's own static exists.
    static inline constinit const Slot* _slotData = nullptr;
    static inline constinit size_t _slotCount = 0;
    static std::vector<uint32_t>& FreeList();
};

} // namespace Engine
