#pragma once
// Base of everything that code and content refer to through a Ref: scene objects, components, data assets.
#include <string>
#include <string_view>
#include <typeinfo>

#include "Platform/Objects/ObjectId.h"

namespace Engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return _id; }
    // The registered type name ("GameEvent", "Transform"); falls back to the demangled C++ name.
    std::string TypeName() const;

protected:
    // Called by the owner just before the memory goes, so that handles read as absent from then on.
    void ReleaseId();

private:
    ObjectId _id;
};

std::string Demangle(const char* mangledName);

template <typename T> std::string TypeNameOf() {
    return Demangle(typeid(T).name());
}

} // namespace Engine
