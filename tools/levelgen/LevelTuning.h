#pragma once
// A level's tuning: field values kept beside its shape file ("LevelShapes/05-house.tuning.json") and laid
// over the template after every generation, so values tuned in the running game (the inspector's Save writes
// them here) survive `make levels`:
//   {"Needle/Holder": {"Animation": {"speed": 1.2}},   object path below the level's root
//    "(root)": {"GameEventListener[2]": {...}}}        the root itself; [n]: the n-th of that type, from 0
// The shape file stays the source of the level's shape; this file, of the values a designer tuned.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace Velmora::LevelGen {

class LevelTuning {
public:
    static constexpr const char* RootKey = "(root)";

    static std::filesystem::path FileFor(const std::filesystem::path& shapeFile);
    // The shape file a tuning file belongs to; empty when `file` is not a tuning file.
    static std::filesystem::path ShapeFileOf(const std::filesystem::path& file);
    static bool IsTuningFile(const std::filesystem::path& file) { return !ShapeFileOf(file).empty(); }
    // Where a field's value goes in the tuning file.
    static nlohmann::json::json_pointer PointerOf(const std::string& objectPath, const std::string& componentType,
                                                  int componentIndex, const std::string& field);
    // Sets the tuned values of `tuningFile` (when there is one) into a generated template. Throws ShapeError
    // naming the file and the entry when it is not JSON or names an object or component the level lacks.
    static void Apply(const std::filesystem::path& tuningFile, nlohmann::ordered_json& level);
};

} // namespace Velmora::LevelGen
