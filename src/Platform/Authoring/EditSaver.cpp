/*
 * Turns remembered component edits into changes of content files. Edited queues object ids and
 * field names; Save looks each object up, reads the field's present value, finds its origin, and
 * either hands the value to a redirect or groups it with the other edits of the same file.
 * WriteFile then takes a whole group through read, splice, check and replace. Problems are caught
 * per edit and per file, so one failure does not stop the rest.
 */
#include "Platform/Authoring/EditSaver.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "Platform/Authoring/JsonSplicer.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Content/FieldTraits.h"
#include "Platform/Content/TypeRegistry.h"
#include "Platform/Log/Log.h"
#include "Platform/Objects/ObjectTable.h"
#include "Platform/Scene/Component.h"
#include "Platform/Scene/Transform.h"
#include "Platform/Storage/AtomicFile.h"

namespace Engine {
namespace {

using Json = nlohmann::json;

// A transform's field as content writes it: position, rotation (Euler degrees) or scale.
std::optional<Json> TransformValue(const Transform& transform, const std::string& name) {
    Json value;
    if (name == "position")
        FieldTraits<Vec3>::Write(transform.LocalPosition(), value);
    else if (name == "rotation")
        FieldTraits<Quat>::Write(transform.LocalRotation(), value);
    else if (name == "scale")
        FieldTraits<Vec3>::Write(transform.LocalScale(), value);
    else
        return std::nullopt;
    return value;
}

// The field's value as content writes it.
std::optional<Json> CurrentValue(Component& component, const std::string& name) {
    // Transforms do not reach the registry lookup below: a name other than the three above gives
    // no value, which Save reports as a problem.
    if (const auto* transform = dynamic_cast<const Transform*>(&component)) return TransformValue(*transform, name);
    const TypeInfo* type = TypeRegistry::Find(typeid(component));
    std::optional<Json> value;
    if (type)
        type->ForEachField([&](const TypeInfo& owner, const FieldInfo& field) {
            // A field without a writer, or whose owner has no conversion from the object, leaves
            // the value empty. The visit has no early exit, so if two fields share the name, the
            // one visited later wins.
            if (field.name == name && field.write && owner.fromObject)
                value = field.write(owner.fromObject(&component));
        });
    return value;
}

} // namespace

void EditSaver::AddRedirect(Redirect redirect) {
    _redirects.push_back(std::move(redirect));
}

void EditSaver::Edited(const Component& component, const std::string& field) {
    // An id is kept instead of a pointer, so an object destroyed before Save is noticed there. No
    // value is kept: changing a field from 1 to 2 to 3 leaves one entry, and Save writes 3.
    Key key{component.Id(), field};
    if (std::find(_edits.begin(), _edits.end(), key) == _edits.end()) _edits.push_back(std::move(key));
}

std::vector<std::string> EditSaver::Save() {
    std::vector<std::string> problems;
    // What could not be written stays remembered, so a later Save tries it again.
    std::vector<Key> kept;
    std::map<std::string, std::vector<Edit>> byFile;
    for (const Key& key : _edits) {
        const auto& [id, field] = key;
        auto* component = dynamic_cast<Component*>(ObjectTable::Lookup(id));
        if (!component) {
            // Dropped, not kept: without the object a later Save has no value to read.
            problems.push_back("Not saved " + field + ": its object is gone");
            continue;
        }
        const std::string describe = component->Describe() + "." + field;
        const std::optional<Json> value = CurrentValue(*component, field);
        const std::optional<ContentOrigin> origin = ContentOrigin::Of(*component, field);
        if (!value || !origin) {
            problems.push_back("Not saved " + describe + ": no loaded scene or template holds it");
            kept.push_back(key);
            continue;
        }
        try {
            std::string what;
            bool redirected = false;
            // Redirects are asked in the order added, and the first that returns true ends the
            // search and keeps the field out of byFile. One that throws ends in the catch below,
            // which keeps the edit.
            for (const Redirect& redirect : _redirects)
                if ((redirected = redirect(*origin, *value, what))) break;
            if (redirected)
                Log::Info("Saved {}: {}", describe, what);
            else
                byFile[origin->file.generic_string()].push_back({key, describe, *value, *origin});
        } catch (const std::exception& problem) {
            problems.push_back("Not saved " + describe + ": " + problem.what());
            kept.push_back(key);
        }
    }
    for (const auto& [file, edits] : byFile) {
        try {
            WriteFile(file, edits);
        } catch (const std::exception& problem) {
            problems.push_back("Not saved " + file + ": " + problem.what());
            // The whole group is kept, because the edits of a file are written together or not at
            // all.
            for (const Edit& edit : edits)
                kept.push_back(edit.key);
        }
    }
    for (const std::string& problem : problems)
        Log::Error("{}", problem);
    _edits = std::move(kept);
    return problems;
}

void EditSaver::WriteFile(const std::string& file, const std::vector<Edit>& edits) {
    const std::filesystem::path path = ContentPaths::AssetsRoot() / file;
    std::string text;
    if (const FileStatus read = FileSystem::Default().ReadFile(path, text, ContentLoader::MaxFileBytes); !read)
        throw std::runtime_error(read.Message());
    // Each splice works on the text left by the one before. Edits name their place by pointer, not
    // by offset, so a change in length does not misplace the next one.
    for (const Edit& edit : edits)
        text = JsonSplicer::Set(text, edit.origin.pointer, edit.value);
    // Checked as the game will read it next time, before the old file is touched.
    const LoadedContent content = ContentLoader::LoadText(text, file, edits.front().origin.templatePath);
    if (!content.Ok()) throw std::runtime_error(content.errors.front());
    if (!WriteFileAtomically(path, text)) throw std::runtime_error("the file could not be written");
    Log::Info("Saved {}: {} field{} ({})", file, edits.size(), edits.size() == 1 ? "" : "s",
              edits.front().describe + (edits.size() > 1 ? ", ..." : ""));
}

} // namespace Engine
