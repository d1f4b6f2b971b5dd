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
    // How the vertex data is stored: 32-bit floats, or quantised to 16-bit positions (the node's transform
    // restores their scale) and 8-bit normals and colours, which takes less than half the bytes.
    enum class Encoding { Float, Quantised };
    // One mesh, one node, buffers embedded in the file (.glb: binary, after the JSON).
    static bool Write(const std::filesystem::path& file, const Mesh& mesh, std::string* error,
                      Encoding encoding = Encoding::Float);
};

} // namespace Engine
