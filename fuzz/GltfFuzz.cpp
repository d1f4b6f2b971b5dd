// glTF meshes from outside: any bytes, as a .gltf and as a .glb, must be refused or read, never crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (bool binary : {false, true}) {
        Engine::Mesh mesh;
        std::string error;
        // Side buffers resolve in a folder that does not exist, so the fuzzer reads no files.
        Engine::GltfFile::ReadBytes(bytes, binary, "/nonexistent-velmora-fuzz", "fuzz", mesh, &error);
    }
    return 0;
}
