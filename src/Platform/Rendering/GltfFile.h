#pragma once
// glTF 2.0 meshes in and out (.gltf with embedded or side buffers, .glb). glTF is right-handed; reading
// mirrors X into our left-handed world and flips the winding, writing does the reverse, so a mesh survives
// the round trip unchanged.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class Mesh;

class GltfFile {
public:
    // Every triangle primitive of the default scene, with node transforms applied, merged into `mesh`.
    // On failure `mesh` is untouched and `error` names the file and what is wrong.
    static bool Read(const std::filesystem::path& file, Mesh& mesh, std::string* error);
    // The same from bytes in memory (`binary` for .glb); side buffers are looked up in `folder`, and `label`
    // names the content in errors.
    static bool ReadBytes(std::string_view bytes, bool binary, const std::filesystem::path& folder,
                          const std::string& label, Mesh& mesh, std::string* error);
    // One mesh, one node, buffers embedded in the file.
    static bool Write(const std::filesystem::path& file, const Mesh& mesh, std::string* error);
};

} // namespace Engine
