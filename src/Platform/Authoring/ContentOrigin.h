#pragma once
// Where a running component's field is written in content: the scene file or the loaded template its object
// came from, and the JSON pointer of the field there. Found by the object's place (names from the file's root
// down, the n-th child of a name, the n-th component of a type), so instances of a template lead back to the
// template. A field the file leaves at its default gets the pointer it would have. An object's transform has
// the fields "position", "rotation" and "scale", under the object's "transform" key.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Engine {

class Component;
class SceneObject;

struct ContentOrigin {
    std::filesystem::path file;           // relative to the assets folder, '/'-separated
    std::string templatePath;             // the resource path when the file is a template ("Levels/Level3")
    std::string objectPath;               // a template's: below its root ("" for the root); a scene's: from its top
    std::string componentType;            // "Crack"
    int componentIndex = 0;               // among the object's components of that type
    std::string field;
    nlohmann::json::json_pointer pointer; // of the field in the file

    // Null when no loaded scene or template holds the component's object.
    static std::optional<ContentOrigin> Of(const Component& component, const std::string& field);
};

} // namespace Engine
