#pragma once
// Maps the objects of an original tree to their copies while a tree is cloned, so that references inside the
// tree point at the copies and references out of it stay as they were.
#include <unordered_map>

#include "Platform/Objects/Ref.h"

namespace Engine {

class CloneContext {
public:
    void Map(const Object* original, Object* copy) { _copies[original] = copy; }
    Object* Find(const Object* original) const {
        auto it = _copies.find(original);
        return it == _copies.end() ? nullptr : it->second;
    }
    template <typename T> Ref<T> Remap(const Ref<T>& original) const {
        T* object = original.TryGet();
        if (!object) return original;
        Object* copy = Find(object);
        return copy ? Ref<T>(dynamic_cast<T*>(copy)) : original;
    }

private:
    std::unordered_map<const Object*, Object*> _copies;
};

} // namespace Engine
