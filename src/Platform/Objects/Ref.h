#pragma once
// Ref<T>: the handle through which code and content hold engine objects. `if (ref)` is the existence test:
// false when empty and once the object has been destroyed. Using an absent object throws NullReferenceError.
#include <cstddef>
#include <string>
#include <type_traits>

#include "Platform/Objects/NullReferenceError.h"
#include "Platform/Objects/Object.h"
#include "Platform/Objects/ObjectTable.h"

namespace Engine {

[[noreturn]] void ThrowNullReference(const std::string& typeName, bool wasSet);

template <typename T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : _object(object), _id(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}
    template <typename U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.TryGet()) {
        if (!other) _id = other.RawId();
    }

    explicit operator bool() const { return _object != nullptr && ObjectTable::IsAlive(_id); }

    // nullptr when absent; never throws.
    T* TryGet() const { return *this ? _object : nullptr; }
    T* Get() const {
        if (!*this) ThrowNullReference(TypeNameOf<T>(), !_id.IsNone());
        return _object;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // A handle to an object whose type this code sees only declared (a type of a layer above, found through
    // the reflection registry): `typed` is the registry's pointer to that type, `object` the same object.
    static Ref FromRegistered(T* typed, const Object& object) {
        Ref found;
        found._object = typed;
        found._id = typed ? object.Id() : ObjectId{};
        return found;
    }

    ObjectId RawId() const { return _id; }
    void Reset() { *this = Ref(); }

    // Two handles are equal when they name the same live object, or when both are absent.
    template <typename U> bool operator==(const Ref<U>& other) const {
        const bool alive = static_cast<bool>(*this), otherAlive = static_cast<bool>(other);
        if (!alive || !otherAlive) return alive == otherAlive;
        return _id == other.RawId();
    }
    bool operator==(std::nullptr_t) const { return !*this; }
    bool operator==(const T* object) const { return TryGet() == object; }

private:
    T* _object = nullptr;
    ObjectId _id;
};

// A checked downcast: empty when the object is absent or of another type.
template <typename To, typename From> Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.TryGet()));
}

} // namespace Engine
