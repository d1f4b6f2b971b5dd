/*
 * Ties an object's lifetime to its slot in ObjectTable: construction takes an id, and ReleaseId or
 * the destructor gives it up, after which handles carrying that id test as absent. The rest turns
 * C++ types into readable names and words the null reference errors.
 */
#include "Platform/Objects/Object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

#include "Platform/Content/TypeRegistry.h"
#include "Platform/Objects/ObjectTable.h"
#include "Platform/Objects/Ref.h"

namespace Engine {

Object::Object() : _id(ObjectTable::Register(this)) {}

Object::~Object() {
    ReleaseId();
}

// _id keeps its value, so the destructor's call after an early release finds the id dead in the
// table and does nothing.
void Object::ReleaseId() {
    ObjectTable::Release(_id);
}

std::string Object::TypeName() const {
    if (const TypeInfo* info = TypeRegistry::Find(typeid(*this))) return info->name;
    return Demangle(typeid(*this).name());
}

std::string Demangle(const char* mangledName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangledName;
    // Keep the simple name: "Velmora::Managers::LevelManager" reads as "LevelManager".
    size_t lastColon = name.rfind("::");
    // Template names stay whole, since the last "::" may sit inside the arguments: cutting
    // "A::Box<B::C>" there would leave "C>".
    if (lastColon != std::string::npos && name.find('<') == std::string::npos)
        name = name.substr(lastColon + 2);
    return name;
}

} // namespace Engine

namespace Engine {

void ThrowNullReference(const std::string& typeName, bool wasSet) {
    throw NullReferenceError(wasSet ? "Null reference: the " + typeName + " this refers to has been destroyed"
                                    : "Null reference: no " + typeName + " is assigned");
}

} // namespace Engine
