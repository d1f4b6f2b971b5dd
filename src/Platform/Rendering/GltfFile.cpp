// The one translation unit that compiles tinygltf. Images inside glTF files are not decoded: meshes take
// their textures from materials.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "Platform/Rendering/GltfFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "Platform/Math/Matrix4x4.h"
#include "Platform/Rendering/Mesh.h"

namespace Engine {
namespace {

constexpr uintmax_t MaximumFileSize = 64u << 20;
constexpr int Triangles = TINYGLTF_MODE_TRIANGLES;

bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// A view of one accessor's elements, bounds-checked against its buffer once.
struct AccessorView {
    const unsigned char* data = nullptr;
    size_t count = 0;
    size_t stride = 0;
    size_t componentSize = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    // A component as a number: floats as they are, integers as they are or, when normalized, mapped to
    // [0, 1] (unsigned) or [-1, 1] (signed), as quantised meshes store them.
    float Number(size_t element, int component) const {
        const unsigned char* at = data + element * stride + static_cast<size_t>(component) * componentSize;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return Integer<int8_t>(at, 127.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Integer<uint8_t>(at, 255.0f);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return Integer<int16_t>(at, 32767.0f);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Integer<uint16_t>(at, 65535.0f);
        default: {
            float value;
            std::memcpy(&value, at, 4);
            return value;
        }
        }
    }
    uint32_t Index(size_t element) const {
        const unsigned char* at = data + element * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return *at;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            return v;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, at, 4);
            return v;
        }
        }
    }

private:
    template <typename T> float Integer(const unsigned char* at, float largest) const {
        T value;
        std::memcpy(&value, at, sizeof value);
        if (!normalized) return static_cast<float>(value);
        // The most negative signed value means -1 too, as the format says.
        return std::max(static_cast<float>(value) / largest, -1.0f);
    }
};

// The element types each attribute may have: floats, or integers as quantised meshes store them (normals and
// colours only normalized, since they are fractions).
constexpr std::initializer_list<int> AnyComponent = {
    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
    TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};
constexpr std::initializer_list<int> NormalComponent = {
    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_SHORT};
constexpr std::initializer_list<int> ColorComponent = {
    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};

class Reader {
public:
    Reader(const tinygltf::Model& model, Mesh& out) : _model(model), _out(out) {}
    std::string problem;

    bool View(int accessorIndex, AccessorView& view, std::initializer_list<int> componentTypes, int components,
              bool integersNormalized = false) {
        if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= _model.accessors.size())
            return Fail("accessor " + std::to_string(accessorIndex) + " does not exist");
        const tinygltf::Accessor& accessor = _model.accessors[static_cast<size_t>(accessorIndex)];
        bool typeKnown = false;
        for (int type : componentTypes)
            typeKnown |= accessor.componentType == type;
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        const int count = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        const bool fractionsFit = !integersNormalized || accessor.normalized ||
                                  accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
        if (!typeKnown || size <= 0 || count != components || !fractionsFit)
            return Fail("accessor " + std::to_string(accessorIndex) + " has an unsupported element type");
        if (accessor.sparse.isSparse) return Fail("sparse accessors are not supported");
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= _model.bufferViews.size())
            return Fail("accessor " + std::to_string(accessorIndex) + " has no buffer view");
        const tinygltf::BufferView& bufferView = _model.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= _model.buffers.size())
            return Fail("buffer view " + std::to_string(accessor.bufferView) + " has no buffer");
        const std::vector<unsigned char>& buffer =
            _model.buffers[static_cast<size_t>(bufferView.buffer)].data;
        const size_t elementSize = static_cast<size_t>(size) * static_cast<size_t>(count);
        view.stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
        view.count = accessor.count;
        view.componentType = accessor.componentType;
        view.componentSize = static_cast<size_t>(size);
        view.components = count;
        view.normalized = accessor.normalized;
        // Everything in size_t, and each sum checked before it is used, so a hostile file cannot wrap around.
        const size_t viewEnd = bufferView.byteOffset + bufferView.byteLength;
        const bool viewFits = bufferView.byteOffset <= buffer.size() &&
                              bufferView.byteLength <= buffer.size() && viewEnd <= buffer.size();
        const size_t span = view.count == 0 ? 0 : (view.count - 1) * view.stride + elementSize;
        const bool spanOverflows = view.count != 0 && (view.count - 1) > SIZE_MAX / 2 / view.stride;
        if (!viewFits || view.stride < elementSize || spanOverflows ||
            accessor.byteOffset > bufferView.byteLength || span > bufferView.byteLength - accessor.byteOffset)
            return Fail("accessor " + std::to_string(accessorIndex) + " reaches past its buffer");
        view.data = buffer.data() + bufferView.byteOffset + accessor.byteOffset;
        return true;
    }

    bool Primitive(const tinygltf::Primitive& primitive, const Matrix4x4& toWorld) {
        if (primitive.mode != Triangles) return true; // points and lines have no place in a mesh
        auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return Fail("a primitive has no POSITION");
        AccessorView positions;
        if (!View(position->second, positions, AnyComponent, 3)) return false;
        const size_t base = _out.vertices.size();
        const Matrix4x4 normalMatrix = toWorld.Inverse().Transpose();
        for (size_t i = 0; i < positions.count; ++i) {
            Vec3 p = toWorld.MultiplyPoint3x4(
                {positions.Number(i, 0), positions.Number(i, 1), positions.Number(i, 2)});
            _out.vertices.push_back({-p.x, p.y, p.z});
        }
        if (!Normals(primitive, normalMatrix, positions.count) || !Uv(primitive, positions.count) ||
            !Colors(primitive, positions.count))
            return false;
        return Indices(primitive, base, positions.count);
    }

    bool sawNormals = false, sawUv = false, sawColors = false;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;

private:
    bool Fail(std::string message) {
        problem = std::move(message);
        return false;
    }

    // Vertices of primitives without an attribute get a neutral value, so the arrays stay parallel.
    bool Normals(const tinygltf::Primitive& primitive, const Matrix4x4& normalMatrix, size_t count) {
        auto it = primitive.attributes.find("NORMAL");
        normals.resize(_out.vertices.size() - count, Vec3::Zero());
        if (it == primitive.attributes.end()) {
            normals.resize(_out.vertices.size(), Vec3::Zero());
            return true;
        }
        AccessorView view;
        if (!View(it->second, view, NormalComponent, 3, true)) return false;
        if (view.count != count) return Fail("NORMAL and POSITION differ in count");
        sawNormals = true;
        for (size_t i = 0; i < count; ++i) {
            Vec3 n = normalMatrix.MultiplyVector({view.Number(i, 0), view.Number(i, 1), view.Number(i, 2)})
                         .Normalized();
            normals.push_back({-n.x, n.y, n.z});
        }
        return true;
    }

    bool Uv(const tinygltf::Primitive& primitive, size_t count) {
        auto it = primitive.attributes.find("TEXCOORD_0");
        uv.resize(_out.vertices.size() - count, Vec2{});
        if (it == primitive.attributes.end()) {
            uv.resize(_out.vertices.size(), Vec2{});
            return true;
        }
        AccessorView view;
        if (!View(it->second, view, AnyComponent, 2)) return false;
        if (view.count != count) return Fail("TEXCOORD_0 and POSITION differ in count");
        sawUv = true;
        // glTF puts the uv origin at the top-left of an image, GL at the bottom-left.
        for (size_t i = 0; i < count; ++i)
            uv.push_back({view.Number(i, 0), 1.0f - view.Number(i, 1)});
        return true;
    }

    bool Colors(const tinygltf::Primitive& primitive, size_t count) {
        auto it = primitive.attributes.find("COLOR_0");
        colors.resize(_out.vertices.size() - count, Color::White());
        if (it == primitive.attributes.end()) {
            colors.resize(_out.vertices.size(), Color::White());
            return true;
        }
        const int accessor = it->second;
        const bool rgba = accessor >= 0 && static_cast<size_t>(accessor) < _model.accessors.size() &&
                          _model.accessors[static_cast<size_t>(accessor)].type == TINYGLTF_TYPE_VEC4;
        AccessorView view;
        if (!View(accessor, view, ColorComponent, rgba ? 4 : 3, true)) return false;
        if (view.count != count) return Fail("COLOR_0 and POSITION differ in count");
        sawColors = true;
        for (size_t i = 0; i < count; ++i)
            colors.push_back(
                {view.Number(i, 0), view.Number(i, 1), view.Number(i, 2), rgba ? view.Number(i, 3) : 1.0f});
        return true;
    }

    bool Indices(const tinygltf::Primitive& primitive, size_t base, size_t count) {
        std::vector<uint32_t> local;
        if (primitive.indices < 0) {
            for (size_t i = 0; i < count; ++i)
                local.push_back(static_cast<uint32_t>(i));
        } else {
            AccessorView view;
            if (!View(primitive.indices, view,
                      {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                       TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT},
                      1))
                return false;
            for (size_t i = 0; i < view.count; ++i)
                local.push_back(view.Index(i));
        }
        if (local.size() % 3 != 0)
            return Fail("a triangle list has " + std::to_string(local.size()) + " indices");
        for (uint32_t index : local)
            if (index >= count) return Fail("an index points past the vertices of its primitive");
        // Mirroring X turns clockwise into anticlockwise; swapping two corners turns it back.
        for (size_t i = 0; i < local.size(); i += 3)
            for (uint32_t index : {local[i], local[i + 2], local[i + 1]})
                _out.triangles.push_back(static_cast<uint32_t>(base) + index);
        return true;
    }

    const tinygltf::Model& _model;
    Mesh& _out;
};

Matrix4x4 NodeMatrix(const tinygltf::Node& node) {
    Matrix4x4 matrix = Matrix4x4::Identity();
    if (node.matrix.size() == 16) {
        for (int i = 0; i < 16; ++i)
            matrix.m[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return matrix;
    }
    Vec3 t, s = Vec3::One();
    Quat r = Quat::Identity();
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    if (node.rotation.size() == 4)
        r = {static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
             static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
             static_cast<float>(node.scale[2])};
    // The same algebra in either handedness: the mirror is applied to the results.
    return Matrix4x4::TRS(t, r, s);
}

bool ReadNode(const tinygltf::Model& model, int index, const Matrix4x4& parent, Reader& reader, int depth) {
    if (index < 0 || static_cast<size_t>(index) >= model.nodes.size()) {
        reader.problem = "node " + std::to_string(index) + " does not exist";
        return false;
    }
    // Node graphs must be trees; a cycle in a damaged file would recurse forever.
    if (depth > 64) {
        reader.problem = "the node hierarchy is deeper than 64 levels (or loops)";
        return false;
    }
    const tinygltf::Node& node = model.nodes[static_cast<size_t>(index)];
    const Matrix4x4 toWorld = parent * NodeMatrix(node);
    if (node.mesh >= 0) {
        if (static_cast<size_t>(node.mesh) >= model.meshes.size()) {
            reader.problem = "node " + std::to_string(index) + " names a missing mesh";
            return false;
        }
        for (const tinygltf::Primitive& primitive : model.meshes[static_cast<size_t>(node.mesh)].primitives)
            if (!reader.Primitive(primitive, toWorld)) return false;
    }
    for (int child : node.children)
        if (!ReadNode(model, child, toWorld, reader, depth + 1)) return false;
    return true;
}

template <typename T>
int AddView(tinygltf::Model& model, const std::vector<T>& values, int target, size_t stride = 0) {
    tinygltf::Buffer& buffer = model.buffers[0];
    tinygltf::BufferView view;
    view.buffer = 0;
    view.byteOffset = buffer.data.size();
    view.byteLength = values.size() * sizeof(T);
    view.byteStride = stride;
    view.target = target;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.data());
    buffer.data.insert(buffer.data.end(), bytes, bytes + view.byteLength);
    // Keep every view 4-byte aligned, as the format asks.
    buffer.data.resize((buffer.data.size() + 3) & ~size_t{3});
    model.bufferViews.push_back(view);
    return static_cast<int>(model.bufferViews.size() - 1);
}

int AddAccessor(tinygltf::Model& model, int view, size_t count, int componentType, int type,
                bool normalized = false) {
    tinygltf::Accessor accessor;
    accessor.bufferView = view;
    accessor.count = count;
    accessor.componentType = componentType;
    accessor.type = type;
    accessor.normalized = normalized;
    model.accessors.push_back(accessor);
    return static_cast<int>(model.accessors.size() - 1);
}

// A mesh's arrays in glTF's right-handed space, with the positions' bounds.
struct Attributes {
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    Vec3 low, high;
};

void AddFloatAttributes(tinygltf::Model& model, tinygltf::Primitive& primitive, const Attributes& mesh) {
    const int vertexTarget = TINYGLTF_TARGET_ARRAY_BUFFER;
    const int positionAccessor =
        AddAccessor(model, AddView(model, mesh.positions, vertexTarget), mesh.positions.size(),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    model.accessors[static_cast<size_t>(positionAccessor)].minValues = {mesh.low.x, mesh.low.y, mesh.low.z};
    model.accessors[static_cast<size_t>(positionAccessor)].maxValues = {mesh.high.x, mesh.high.y, mesh.high.z};
    primitive.attributes["POSITION"] = positionAccessor;
    if (!mesh.normals.empty())
        primitive.attributes["NORMAL"] =
            AddAccessor(model, AddView(model, mesh.normals, vertexTarget), mesh.normals.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    if (!mesh.uv.empty())
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(model, AddView(model, mesh.uv, vertexTarget), mesh.uv.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC2);
    if (!mesh.colors.empty())
        primitive.attributes["COLOR_0"] =
            AddAccessor(model, AddView(model, mesh.colors, vertexTarget), mesh.colors.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
}

template <typename T> T Quantum(float fraction, float largest) {
    return static_cast<T>(std::lround(std::clamp(fraction, -1.0f, 1.0f) * largest));
}

// Three-component integer elements padded to four, since vertex elements start on 4-byte boundaries.
template <typename T> struct Padded3 {
    T value[4] = {};
};

// The arrays as 16-bit positions (dequantised by the node's scale and offset), 8-bit normals and colours and
// 16-bit texture coordinates where they lie in [0, 1]: under half the bytes of floats, and all the precision
// the meshes are made with.
void AddQuantisedAttributes(tinygltf::Model& model, tinygltf::Primitive& primitive, tinygltf::Node& node,
                            const Attributes& mesh) {
    const int vertexTarget = TINYGLTF_TARGET_ARRAY_BUFFER;
    const Vec3 extent = mesh.high - mesh.low;
    // One scale for every axis, so the normals need no correction for it.
    float scale = std::max({extent.x, extent.y, extent.z});
    if (!(scale > 0)) scale = 1;
    node.translation = {mesh.low.x, mesh.low.y, mesh.low.z};
    node.scale = {scale, scale, scale};
    std::vector<Padded3<uint16_t>> positions;
    std::vector<double> low(3, 65535), high(3, 0);
    for (Vec3 p : mesh.positions) {
        const Vec3 fraction = (p - mesh.low) / scale;
        Padded3<uint16_t>& q = positions.emplace_back();
        const float axes[3] = {fraction.x, fraction.y, fraction.z};
        for (int axis = 0; axis < 3; ++axis) {
            q.value[axis] = Quantum<uint16_t>(axes[axis], 65535);
            low[axis] = std::min<double>(low[axis], q.value[axis]);
            high[axis] = std::max<double>(high[axis], q.value[axis]);
        }
    }
    const int positionAccessor =
        AddAccessor(model, AddView(model, positions, vertexTarget, sizeof(Padded3<uint16_t>)), positions.size(),
                    TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC3, true);
    model.accessors[static_cast<size_t>(positionAccessor)].minValues = low;
    model.accessors[static_cast<size_t>(positionAccessor)].maxValues = high;
    primitive.attributes["POSITION"] = positionAccessor;
    if (!mesh.normals.empty()) {
        std::vector<Padded3<int8_t>> normals;
        for (Vec3 n : mesh.normals)
            normals.push_back({{Quantum<int8_t>(n.x, 127), Quantum<int8_t>(n.y, 127), Quantum<int8_t>(n.z, 127), 0}});
        primitive.attributes["NORMAL"] =
            AddAccessor(model, AddView(model, normals, vertexTarget, sizeof(Padded3<int8_t>)), normals.size(),
                        TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_TYPE_VEC3, true);
    }
    const bool uvFits = std::all_of(mesh.uv.begin(), mesh.uv.end(), [](Vec2 t) {
        return t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1;
    });
    if (!mesh.uv.empty() && uvFits) {
        std::vector<uint16_t> uv;
        for (Vec2 t : mesh.uv)
            uv.insert(uv.end(), {Quantum<uint16_t>(t.x, 65535), Quantum<uint16_t>(t.y, 65535)});
        primitive.attributes["TEXCOORD_0"] = AddAccessor(model, AddView(model, uv, vertexTarget), mesh.uv.size(),
                                                         TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                                         TINYGLTF_TYPE_VEC2, true);
    } else if (!mesh.uv.empty()) {
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(model, AddView(model, mesh.uv, vertexTarget), mesh.uv.size(), TINYGLTF_COMPONENT_TYPE_FLOAT,
                        TINYGLTF_TYPE_VEC2);
    }
    if (!mesh.colors.empty()) {
        std::vector<uint8_t> colors;
        for (const Color& c : mesh.colors)
            colors.insert(colors.end(), {Quantum<uint8_t>(c.r, 255), Quantum<uint8_t>(c.g, 255),
                                         Quantum<uint8_t>(c.b, 255), Quantum<uint8_t>(c.a, 255)});
        primitive.attributes["COLOR_0"] =
            AddAccessor(model, AddView(model, colors, vertexTarget), mesh.colors.size(),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
    }
    model.extensionsUsed.push_back("KHR_mesh_quantization");
    model.extensionsRequired.push_back("KHR_mesh_quantization");
}

} // namespace

bool GltfFile::Read(const std::filesystem::path& file, Mesh& mesh, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "Mesh file " + file.string() + ": " + message;
        return false;
    };
    std::error_code code;
    const uintmax_t size = std::filesystem::file_size(file, code);
    if (code) return fail("cannot be read (" + code.message() + ")");
    if (size > MaximumFileSize) return fail("is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return fail("cannot be read");
    return ReadBytes(bytes, file.extension() == ".glb", file.parent_path(), file.string(), mesh, error);
}

bool GltfFile::ReadBytes(std::string_view bytes, bool binary, const std::filesystem::path& folder,
                         const std::string& label, Mesh& mesh, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "Mesh file " + label + ": " + message;
        return false;
    };
    if (bytes.size() > MaximumFileSize) return fail("is larger than 64 MiB");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool loaded = false;
    const auto length = static_cast<unsigned int>(bytes.size());
    try {
        loaded = binary
                     ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                                   length, folder.string())
                     : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), length, folder.string());
    } catch (const std::exception& exception) {
        err = exception.what();
    }
    if (!loaded) return fail(err.empty() ? "is not a glTF file" : err);

    Mesh scratch;
    Reader reader(model, scratch);
    bool ok = true;
    if (!model.scenes.empty()) {
        const size_t sceneIndex = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (sceneIndex >= model.scenes.size()) return fail("the default scene does not exist");
        for (int node : model.scenes[sceneIndex].nodes)
            if (!(ok = ReadNode(model, node, Matrix4x4::Identity(), reader, 0))) break;
    } else {
        for (const tinygltf::Mesh& each : model.meshes)
            for (const tinygltf::Primitive& primitive : each.primitives)
                if (!(ok = reader.Primitive(primitive, Matrix4x4::Identity()))) break;
    }
    if (!ok) return fail(reader.problem);
    if (scratch.triangles.empty()) return fail("holds no triangles");

    mesh.Clear();
    mesh.vertices = std::move(scratch.vertices);
    mesh.triangles = std::move(scratch.triangles);
    if (reader.sawNormals) mesh.normals = std::move(reader.normals);
    if (reader.sawUv) mesh.uv = std::move(reader.uv);
    if (reader.sawColors) mesh.colors = std::move(reader.colors);
    if (mesh.normals.empty()) mesh.RecalculateNormals();
    mesh.MarkChanged();
    return true;
}

bool GltfFile::Write(const std::filesystem::path& file, const Mesh& mesh, std::string* error, Encoding encoding) {
    if (std::string problem = mesh.Problem(); !problem.empty() || mesh.vertices.empty()) {
        if (error)
            *error = "Mesh file " + file.string() + ": " + (problem.empty() ? "the mesh is empty" : problem);
        return false;
    }
    Attributes attributes;
    attributes.low = attributes.high = {-mesh.vertices.front().x, mesh.vertices.front().y, mesh.vertices.front().z};
    for (Vec3 p : mesh.vertices) {
        attributes.positions.push_back({-p.x, p.y, p.z});
        attributes.low = Vec3::Min(attributes.low, attributes.positions.back());
        attributes.high = Vec3::Max(attributes.high, attributes.positions.back());
    }
    for (Vec3 n : mesh.normals)
        attributes.normals.push_back({-n.x, n.y, n.z});
    for (Vec2 t : mesh.uv)
        attributes.uv.push_back({t.x, 1.0f - t.y});
    attributes.colors = mesh.colors;
    std::vector<uint32_t> indices;
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        indices.insert(indices.end(), {mesh.triangles[i], mesh.triangles[i + 2], mesh.triangles[i + 1]});

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "velmora";
    model.buffers.emplace_back();
    tinygltf::Primitive primitive;
    primitive.mode = Triangles;
    tinygltf::Node node;
    const bool quantised = encoding == Encoding::Quantised;
    if (quantised)
        AddQuantisedAttributes(model, primitive, node, attributes);
    else
        AddFloatAttributes(model, primitive, attributes);
    if (quantised && mesh.vertices.size() <= 65536) {
        const std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
        primitive.indices = AddAccessor(model, AddView(model, shortIndices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                                        shortIndices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                                        TINYGLTF_TYPE_SCALAR);
    } else {
        primitive.indices =
            AddAccessor(model, AddView(model, indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), indices.size(),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
    }
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = mesh.Name();
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);
    node.mesh = 0;
    node.name = mesh.Name();
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    if (!writer.WriteGltfSceneToFile(&model, file.string(), false, true, true, file.extension() == ".glb")) {
        if (error) *error = "Mesh file " + file.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace Engine
