#pragma once
// The constant argument of a wired response target, or a payload passed on to one.
#include <string>

#include "Platform/Objects/Ref.h"

namespace Engine {

enum class ArgumentKind { None, Int, Float, Bool, String, Object };

struct Argument {
    ArgumentKind kind = ArgumentKind::None;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    std::string stringValue;
    Ref<Object> objectValue;

    static Argument Of(int value) { return {ArgumentKind::Int, value, 0, false, {}, {}}; }
    static Argument Of(float value) { return {ArgumentKind::Float, 0, value, false, {}, {}}; }
    static Argument Of(bool value) { return {ArgumentKind::Bool, 0, 0, value, {}, {}}; }
    static Argument Of(std::string value) {
        return {ArgumentKind::String, 0, 0, false, std::move(value), {}};
    }
};

const char* ArgumentKindName(ArgumentKind kind);

} // namespace Engine
