/*
 * Reads, writes and copies records by walking the fields of a TypeInfo, and puts response lists
 * into words. Each field function gets the address of the whole struct and finds its own member
 * there. Reading follows the keys of the JSON object, while writing and copying follow the
 * registered fields.
 */
#include "Platform/Content/Reflection.h"

#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "Platform/Content/FormerNames.h"
#include "Platform/Log/QuotedText.h"

namespace Engine {

void ReadRecord(const TypeInfo& type, void* self, const Json& value, LoadContext& context) {
    if (!context.Expect(value, JsonKind::Object, ("a " + type.name + " object").c_str())) return;
    // Walking the content's keys means a field that the content leaves out keeps the value it
    // already had. An unknown key costs an error, and the remaining keys are still read.
    for (const auto& item : value.items()) {
        const FieldInfo* field = type.FindField(item.key());
        if (!field) {
            context.Error("unknown field '" + QuotedText::Of(item.key()) + "' on " + type.name +
                          FormerNames::FieldHint(type, item.key()));
            continue;
        }
        FieldScope scope(context, item.key());
        field->read(self, item.value(), context);
    }
}

void WriteRecord(const TypeInfo& type, const void* self, Json& out) {
    // Starting from an object makes a record without fields write {} and not null.
    out = Json::object();
    for (const FieldInfo& field : type.fields)
        field.write.into(self, out[field.name]);
}

void CopyRecord(const TypeInfo& type, const void* from, void* to, CloneContext& context) {
    for (const FieldInfo& field : type.fields)
        field.copy(from, to, context);
}

void WriteResponseList(const ResponseListBase& list, Json& out) { out = list.Write(); }

namespace {

std::string DescribeConstant(const Argument& constant) {
    switch (constant.kind) {
    case ArgumentKind::None: return "";
    case ArgumentKind::Int: return std::to_string(constant.intValue);
    case ArgumentKind::Float: return fmt::format("{}", constant.floatValue);
    case ArgumentKind::Bool: return constant.boolValue ? "true" : "false";
    case ArgumentKind::String: return QuotedText::Of(constant.stringValue);
    case ArgumentKind::Object: return DescribeReference(constant.objectValue.TryGet());
    }
    return "";
}

} // namespace

std::string DescribeResponseList(const ResponseListBase& list) {
    std::string text;
    for (const ResponseTarget& wired : list.Targets()) {
        if (!text.empty()) text += '\n';
        text += DescribeReference(wired.target.TryGet()) + "." + (wired.method ? wired.method->name : "?");
        // Kind None is described as empty text, so a target without a constant gets no
        // parentheses.
        if (const std::string constant = DescribeConstant(wired.constant); !constant.empty())
            text += "(" + constant + ")";
    }
    return text.empty() ? "no targets" : text;
}

const TypeInfo& RecordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    // A record type used but never registered is a mistake in the program, not in content, so it
    // throws and is not collected.
    if (!info) throw std::logic_error("Record type " + Demangle(type.name()) + " is not registered");
    return *info;
}

} // namespace Engine
