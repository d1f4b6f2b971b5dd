/*
 * Wires response lists from code or from JSON, settling at that moment which method is called and
 * with what, so that invoking needs no lookup. Both ways go through Bind, and a target it refuses
 * is not added. Code gets the problem as an exception, while content reading records it and goes
 * on with the next entry. Each change to the targets also moves on the wiring version shared by
 * all lists, which tells holders of copied targets to read them again.
 */
#include "Platform/Content/ResponseList.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Platform/Content/Reflection.h"
#include "Platform/Log/QuotedText.h"

namespace Engine {

std::string ResponseListBase::Bind(Object& target, std::string_view method, const Argument* constant,
                                   ResponseTarget& out) const {
    // typeid on the reference gives the object's actual class, so methods are looked up on that
    // class and not on Object.
    const TypeInfo* type = TypeRegistry::Find(typeid(target));
    if (!type) return "the target's type " + Demangle(typeid(target).name()) + " is not registered";
    const MethodInfo* bound = type->FindMethod(method);
    if (!bound) return "unknown method '" + QuotedText::Of(method) + "' on " + type->name;
    // The result is filled in before the argument is checked, so it may hold a half-made target
    // when a problem is returned. Callers must drop it then.
    out.target = Ref<Object>(&target);
    out.method = bound;
    out.constant = constant ? *constant : Argument{};
    out.passesPayload = false;
    if (constant) {
        // Kinds must match exactly: an Int constant is refused for a Float parameter. Read
        // converts that case beforehand, but AddTarget does not.
        if (constant->kind != bound->parameter)
            return "method '" + bound->name + "' of " + type->name + " takes " +
                   ArgumentKindName(bound->parameter) + ", the argument given is " +
                   ArgumentKindName(constant->kind);
        return {};
    }
    // A method without a parameter fits any list, and the payload is then not passed.
    if (bound->parameter == ArgumentKind::None) return {};
    // Without a constant, the list's payload has to be of the parameter's kind: a
    // ResponseList<float> can feed a float method, a ResponseList<int> cannot.
    if (bound->parameter == _payload) {
        out.passesPayload = true;
        return {};
    }
    return "method '" + bound->name + "' of " + type->name + " takes " + ArgumentKindName(bound->parameter) +
           " and no argument is given";
}

void ResponseListBase::AddTarget(Object& target, std::string_view method) {
    ResponseTarget wired;
    if (std::string problem = Bind(target, method, nullptr, wired); !problem.empty())
        throw std::invalid_argument(problem);
    // Reached only when binding succeeded, so a throw leaves the list and the wiring version as
    // they were.
    _targets.push_back(std::move(wired));
    Changed();
}

void ResponseListBase::AddTarget(Object& target, std::string_view method, Argument constant) {
    ResponseTarget wired;
    if (std::string problem = Bind(target, method, &constant, wired); !problem.empty())
        throw std::invalid_argument(problem);
    _targets.push_back(std::move(wired));
    Changed();
}

// Lists entered with 0 to 63 others around them run; one entered with 64 ends here.
void ResponseListBase::TooDeep() {
    throw std::runtime_error("Response lists call one another more than " + std::to_string(MaxNestedInvokes) +
                             " deep (does a response raise the event that called it?)");
}

namespace {
bool ReadArgument(const Json& value, Argument& out, LoadContext& context) {
    // The JSON value alone decides the kind, without regard to the method: 2 becomes an Int and
    // 2.0 a Float.
    if (value.is_boolean())
        out = Argument::Of(value.get<bool>());
    else if (value.is_number_integer())
        out = Argument::Of(static_cast<int>(value.get<int64_t>()));
    else if (value.is_number_float())
        out = Argument::Of(value.get<float>());
    else if (value.is_string())
        out = Argument::Of(value.get<std::string>());
    else {
        context.Error(std::string("an argument must be a boolean, number or string, got ") +
                      JsonKindName(value));
        return false;
    }
    return true;
}
} // namespace

void ResponseListBase::Read(const Json& value, LoadContext& context, ArgumentKind payload) {
    // Set before any entry is read, because Bind compares each method's parameter with it.
    _payload = payload;
    // Cleared before the kind check, so a value that is not an array leaves an empty list and not
    // the old targets.
    _targets.clear();
    Changed();
    if (!context.Expect(value, JsonKind::Array, "an array of targets")) return;
    for (size_t i = 0; i < value.size(); ++i) {
        FieldScope scope(context, std::to_string(i), true);
        const Json& entry = value[i];
        // Looking up a key in a const JSON object requires that it exists, so the contains tests
        // must come before entry["method"].
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("method") ||
            !entry["method"].is_string()) {
            context.Error(
                "a target is {\"target\": {\"ref\": id}, \"method\": \"Name\"[, \"argument\": value]}");
            continue;
        }
        // An unknown key is reported, but the entry is still wired if the rest of it is good.
        for (const auto& item : entry.items())
            if (item.key() != "target" && item.key() != "method" && item.key() != "argument")
                context.Error("unknown key '" + QuotedText::Of(item.key()) + "'");
        Object* target = context.ResolveObject(entry["target"]);
        if (!target) continue;
        Argument constant;
        bool hasConstant = entry.contains("argument");
        if (hasConstant && !ReadArgument(entry["argument"], constant, context)) continue;
        // A float parameter accepts a whole number written without a decimal point.
        const TypeInfo* type = TypeRegistry::Find(typeid(*target));
        // An unregistered type or unknown method gives null here without a message; Bind below
        // finds the same problem and words it.
        const MethodInfo* method = type ? type->FindMethod(entry["method"].get<std::string>()) : nullptr;
        if (hasConstant && method && method->parameter == ArgumentKind::Float &&
            constant.kind == ArgumentKind::Int)
            constant = Argument::Of(static_cast<float>(constant.intValue));
        ResponseTarget wired;
        std::string problem =
            Bind(*target, entry["method"].get<std::string>(), hasConstant ? &constant : nullptr, wired);
        if (!problem.empty()) {
            context.Error(problem);
            continue;
        }
        // Bind has succeeded by now, so both type and wired.method are set.
        if (hasConstant && wired.method->checkArgument)
            if (std::string unsuitable = wired.method->checkArgument(constant); !unsuitable.empty())
                context.Warning("method '" + wired.method->name + "' of " + type->name + ": " + unsuitable);
        _targets.push_back(std::move(wired));
        Changed();
    }
}

Json ResponseListBase::Write() const {
    return Json::array();
}

void ResponseListBase::CopyFrom(const ResponseListBase& original, CloneContext& context) {
    _payload = original._payload;
    // The copied targets still point at the original's objects until the loop passes each through
    // the context. Method, constant and payload flag are kept as bound.
    _targets = original._targets;
    for (ResponseTarget& wired : _targets)
        wired.target = context.Remap(wired.target);
    Changed();
}

} // namespace Engine
