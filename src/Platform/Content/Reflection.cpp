#include "Platform/Content/Reflection.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "Platform/Content/FormerNames.h"
#include "Platform/Log/QuotedText.h"

namespace Engine {

void ReadRecord(const TypeInfo& type, void* self, const Json& value, LoadContext& context) {
    if (!context.Expect(value, JsonKind::Object, ("a " + type.name + " object").c_str())) return;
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
    out = Json::object();
    for (const FieldInfo& field : type.fields)
        field.write.into(self, out[field.name]);
}

void CopyRecord(const TypeInfo& type, const void* from, void* to, CloneContext& context) {
    for (const FieldInfo& field : type.fields)
        field.copy(from, to, context);
}

void WriteResponseList(const ResponseListBase& list, Json& out) { out = list.Write(); }

const TypeInfo& RecordType(std::type_index type) {
    const TypeInfo* info = TypeRegistry::Find(type);
    if (!info) throw std::logic_error("Record type " + Demangle(type.name()) + " is not registered");
    return *info;
}

} // namespace Engine
