/*
 * Merges hand-tuned field values into a freshly generated level and works out where such values
 * are kept. Apply reads the tuning file beside a shape file, follows each entry from object path
 * to component to field, and overwrites the field in the level's JSON. PointerOf builds the same
 * three-step key for a writer, so what is saved through it is found again by Apply. FileFor and
 * ShapeFileOf convert between the two file names.
 */
#include "LevelTuning.h"

#include <charconv>
#include <optional>

#include "Gameplay/Candy/Shapes/ShapeFile.h"
#include "Platform/Content/ContentLoader.h"

namespace Velmora::LevelGen {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

namespace {

constexpr std::string_view Suffix = ".tuning.json";

// The `index`-th element of `nodes` whose `key` is `value`.
OrderedJson* Nth(OrderedJson& nodes, const char* key, const std::string& value, int index) {
    if (!nodes.is_array()) return nullptr;
    // The countdown runs only on nodes that match, because && stops before index-- otherwise. With
    // index 2, two matches are passed over and the third is returned.
    for (OrderedJson& node : nodes)
        if (node.is_object() && node.value(key, std::string()) == value && index-- == 0) return &node;
    return nullptr;
}

// "Type" or "Type[2]".
std::pair<std::string, int> TypeAndIndex(const std::string& key) {
    const size_t open = key.find('[');
    if (open == std::string::npos || key.back() != ']') return {key, 0};
    int index = -1;
    // The whole text between the brackets must be a number: "Type[2]" gives 2, while "Type[]" and
    // "Type[2x]" give -1, which Apply reports as a missing component.
    const auto parsed = std::from_chars(key.data() + open + 1, key.data() + key.size() - 1, index);
    if (parsed.ec != std::errc() || parsed.ptr != key.data() + key.size() - 1) return {key, -1};
    return {key.substr(0, open), index};
}

// Walks down one "children" array per path segment and takes the first child of that name. For
// "Needle/Holder" the slash is at 6, so "Needle" is looked up, then from = 7 yields "Holder", and
// from = 14 passes the size of 13 and ends the loop. A missing segment makes node null, which also
// ends it.
OrderedJson* ObjectAt(OrderedJson& root, const std::string& path) {
    OrderedJson* node = &root;
    if (path == LevelTuning::RootKey) return node;
    for (size_t from = 0; node && from <= path.size();) {
        const size_t slash = std::min(path.find('/', from), path.size());
        node = node->contains("children") ? Nth((*node)["children"], "name", path.substr(from, slash - from), 0)
                                          : nullptr;
        from = slash + 1;
    }
    return node;
}

} // namespace

fs::path LevelTuning::FileFor(const fs::path& shapeFile) {
    fs::path file = shapeFile;
    // Only the last extension is replaced: "05-house.json" becomes "05-house.tuning.json".
    return file.replace_extension(Suffix);
}

fs::path LevelTuning::ShapeFileOf(const fs::path& file) {
    const std::string name = file.filename().string();
    if (name.size() <= Suffix.size() || name.compare(name.size() - Suffix.size(), Suffix.size(), Suffix) != 0)
        return {};
    return file.parent_path() / (name.substr(0, name.size() - Suffix.size()) + ".json");
}

Json::json_pointer LevelTuning::PointerOf(const std::string& objectPath, const std::string& componentType,
                                          int componentIndex, const std::string& field) {
    const std::string type =
        componentIndex == 0 ? componentType : componentType + "[" + std::to_string(componentIndex) + "]";
    // Each / appends one key, so the slashes inside an object path do not split it:
    // "Needle/Holder" stays a single key, as Apply expects. Index 0 is written without brackets,
    // so a component has one spelling here.
    return Json::json_pointer() / (objectPath.empty() ? RootKey : objectPath) / type / field;
}

void LevelTuning::Apply(const fs::path& tuningFile, OrderedJson& level) {
    std::error_code missing;
    // A level without a tuning file is normal and keeps its generated values.
    if (!fs::exists(tuningFile, missing)) return;
    std::string problem;
    const std::optional<Json> tuning = Engine::ContentLoader::ReadJson(tuningFile, problem);
    if (!tuning) throw ShapeError(tuningFile.string() + ": " + problem);
    if (!tuning->is_object()) throw ShapeError(tuningFile.string() + ": holds no object of tuned objects");
    const auto where = [&](const std::string& entry) { return tuningFile.string() + ": \"" + entry + "\": "; };
    for (const auto& [path, components] : tuning->items()) {
        OrderedJson* object = ObjectAt(level["template"], path);
        if (!object) throw ShapeError(where(path) + "the level has no such object");
        if (!components.is_object()) throw ShapeError(where(path) + "expected components by type");
        for (const auto& [key, fields] : components.items()) {
            const auto [type, index] = TypeAndIndex(key);
            OrderedJson* component =
                index < 0 || !object->contains("components") ? nullptr : Nth((*object)["components"], "type", type, index);
            if (!component) throw ShapeError(where(path + "/" + key) + "the object has no such component");
            if (!fields.is_object()) throw ShapeError(where(path + "/" + key) + "expected fields by name");
            for (const auto& [field, value] : fields.items())
                (*component)["fields"][field] = OrderedJson::parse(value.dump());
        }
    }
}

} // namespace Velmora::LevelGen
