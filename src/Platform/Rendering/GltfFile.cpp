// The one translation unit that compiles tinygltf. Images inside glTF files are not decoded: meshes take
// their textures from materials.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

#include "Platform/Rendering/GltfFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

#include "Platform/Log/QuotedText.h"
#include "Platform/Math/Matrix4x4.h"
#include "Platform/Rendering/Mesh.h"

namespace Engine {
namespace {

// 67,108,864 bytes. Read tests it before allocating and ReadBytes tests it again, which also keeps
// the length within the unsigned int that tinygltf takes.
constexpr uintmax_t MaximumFileSize = 64u << 20;

// Reports success without touching the image, so that a file with embedded or linked pictures
// still loads for its geometry.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int,
               void*) {
    return true;
}

// A view of one accessor's elements, bounds-checked against its buffer once.
struct AccessorView {
    // Points into the model's own buffer, so a view must not outlive the model it was made from.
    const unsigned char* data = nullptr;
    size_t count = 0;
    // Bytes from the start of one element to the start of the next; larger than the element itself
    // when attributes are interleaved or padded.
    size_t stride = 0;
    int componentType = 0;
    int components = 0;
    bool normalized = false;

    // One component as a float: integers as they are, or mapped onto 0..1 (unsigned) and -1..1 (signed)
    // when the accessor is normalised, as quantised and packed vertex data are.
    float Component(size_t element, int component) const {
        // The stride selects the element and the component size steps within it: with tightly
        // packed float triples, component 2 of element 1 lies at byte 12 + 8 = 20.
        const unsigned char* at =
            data + element * stride +
            static_cast<size_t>(component) *
                static_cast<size_t>(tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType)));
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
            return Scaled(static_cast<float>(Load<int8_t>(at)), 127.0f, true);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Scaled(static_cast<float>(Load<uint8_t>(at)), 255.0f, false);
        case TINYGLTF_COMPONENT_TYPE_SHORT:
            return Scaled(static_cast<float>(Load<int16_t>(at)), 32767.0f, true);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Scaled(static_cast<float>(Load<uint16_t>(at)), 65535.0f, false);
        // Attribute admits only the types in AttributeTypes, so what is left here is a float.
        default:
            return Load<float>(at);
        }
    }
    Vec3 Vector3(size_t element) const {
        return {Component(element, 0), Component(element, 1), Component(element, 2)};
    }
    // Stays in integers throughout, since a float holds whole numbers exactly only up to 2^24 and
    // a larger index could come out as its neighbour.
    uint32_t Index(size_t element) const {
        const unsigned char* at = data + element * stride;
        switch (componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return Load<uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return Load<uint16_t>(at);
        // Indices admits three unsigned types, so the remaining one is the 32-bit type.
        default:
            return Load<uint32_t>(at);
        }
    }

private:
    // Copies the bytes out because a file may place a value at an address not aligned for T, where
    // reading through a cast pointer is undefined.
    template <typename T> static T Load(const unsigned char* at) {
        T value;
        std::memcpy(&value, at, sizeof value);
        return value;
    }
    // For a signed byte, -127 gives -1, while -128 gives about -1.008 and is raised to -1. An
    // unsigned 255 gives exactly 1.
    float Scaled(float value, float largest, bool isSigned) const {
        if (!normalized) return value;
        // The most negative signed value and the one above it both mean -1.
        return isSigned ? std::max(value / largest, -1.0f) : value / largest;
    }
};

// Vertex attributes may be floats or, normalised or not, the four small integer types (core glTF allows
// normalised bytes and shorts for texture coordinates and colours; quantised meshes use them for positions
// and normals as well).
constexpr std::initializer_list<int> AttributeTypes = {
    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE,
    TINYGLTF_COMPONENT_TYPE_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT};

// The node's transform relative to its parent. A full matrix of 16 numbers wins; otherwise
// translation, rotation and scale are combined, and a part the node leaves out keeps its neutral
// default.
Matrix4x4 NodeMatrix(const tinygltf::Node& node) {
    Matrix4x4 matrix = Matrix4x4::Identity();
    if (node.matrix.size() == 16) {
        // Copied in file order. glTF lists a matrix column by column, so this relies on Matrix4x4
        // keeping m the same way.
        for (int i = 0; i < 16; ++i)
            matrix.m[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return matrix;
    }
    Vec3 t, s = Vec3::One();
    Quat r = Quat::Identity();
    if (node.translation.size() == 3)
        t = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
             static_cast<float>(node.translation[2])};
    // glTF orders a quaternion x, y, z, w, and the initialiser passes the four on in that order.
    if (node.rotation.size() == 4)
        r = {static_cast<float>(node.rotation[0]), static_cast<float>(node.rotation[1]),
             static_cast<float>(node.rotation[2]), static_cast<float>(node.rotation[3])};
    if (node.scale.size() == 3)
        s = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
             static_cast<float>(node.scale[2])};
    // The same algebra in either handedness: the mirror is applied to the results.
    return Matrix4x4::TRS(t, r, s);
}

bool IsTriangles(int mode) {
    return mode == TINYGLTF_MODE_TRIANGLES || mode == TINYGLTF_MODE_TRIANGLE_STRIP ||
           mode == TINYGLTF_MODE_TRIANGLE_FAN;
}

// Strips and fans as triangle lists, each triangle wound as the format defines it (every other strip
// triangle turned back, fan triangles around the first vertex).
std::vector<uint32_t> TriangleList(int mode, const std::vector<uint32_t>& vertices) {
    // A plain list passes through unchecked; Indices has already refused one whose length is not a
    // multiple of three.
    if (mode == TINYGLTF_MODE_TRIANGLES) return vertices;
    std::vector<uint32_t> list;
    // Adding 2 to i, not subtracting it from the size, keeps lists shorter than three from
    // wrapping around; they yield no triangles.
    for (size_t i = 0; i + 2 < vertices.size(); ++i) {
        // For vertices 0 1 2 3 a strip gives (0, 1, 2) and then (1, 3, 2): at odd i the last two
        // corners trade places. A fan of the same four gives (1, 2, 0) and (2, 3, 0).
        if (mode == TINYGLTF_MODE_TRIANGLE_STRIP)
            list.insert(list.end(), {vertices[i], vertices[i + 1 + i % 2], vertices[i + 2 - i % 2]});
        else
            list.insert(list.end(), {vertices[i + 1], vertices[i + 2], vertices[0]});
    }
    return list;
}

// Turns a parsed model into one mesh. Node walks the hierarchy and passes each primitive with its
// world transform to Primitive, which appends vertices and triangles to the output mesh and
// normals, uv and colours to arrays kept here, parallel to the vertices. The first failure stops
// the walk and leaves its message in `problem`; what was gathered by then is incomplete. A Reader
// serves one file, because node states and totals are not reset.
class Reader {
public:
    // What one file may make, counting a mesh again for every node that shows it: without a bound, a
    // small file of nodes that share meshes asks for unbounded time and memory.
    static constexpr size_t MaximumVertices = 4'000'000;
    // Counted after strips and fans are expanded, so this allows four million triangles.
    static constexpr size_t MaximumIndices = 12'000'000;
    // Bounds the work separately, since primitives with few or no vertices would hardly move the
    // other two totals.
    static constexpr size_t MaximumPrimitives = 100'000;
    // Bounds the recursion in Node and with it the stack. Roots are at depth 0, so a node at depth
    // 64 is still read and one at 65 is refused.
    static constexpr int MaximumDepth = 64;

    // Only references are kept, so the model and the mesh must outlive the Reader. The two tables
    // are sized here once and indexed by node and by accessor.
    Reader(const tinygltf::Model& model, Mesh& out)
        : _model(model), _out(out), _nodeState(model.nodes.size(), NodeState::Unseen),
          _finite(model.accessors.size(), false) {}
    std::string problem;

    // Each root starts from the identity, and the roots share the node states, so a node reachable
    // from two roots is read once.
    bool Scene(const tinygltf::Scene& scene) {
        for (int node : scene.nodes)
            if (!Node(node, Matrix4x4::Identity(), 0)) return false;
        return true;
    }

    // For a file without scenes: each mesh is taken once as it stands, with no node transform.
    bool AllMeshes() {
        for (const tinygltf::Mesh& each : _model.meshes)
            for (const tinygltf::Primitive& primitive : each.primitives)
                if (!Primitive(primitive, Matrix4x4::Identity())) return false;
        return true;
    }

    // Set once a primitive really carries the attribute. While a flag is false its array holds
    // nothing but neutral filler, and ReadBytes leaves it out of the mesh.
    bool sawNormals = false, sawUv = false, sawColors = false;
    std::vector<Vec3> normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;

private:
    // OnPath marks a node whose own subtree is still being read, which makes meeting it again a
    // loop. Done marks a finished one, which is merely skipped. If node 3 has child 5 and 5 lists
    // 3 again, 3 is OnPath and the file is refused.
    enum class NodeState : uint8_t { Unseen, OnPath, Done };

    // Returns false so that a check can record its message and leave in one statement.
    bool Fail(std::string message) {
        problem = std::move(message);
        return false;
    }

    // Each node is read once: node graphs are trees, and a node listed again (under a second parent, or twice
    // under one) is not read again, so shared children cost nothing more. A node that leads back to itself is
    // damage and refused.
    bool Node(int index, const Matrix4x4& parent, int depth) {
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (index < 0 || static_cast<size_t>(index) >= _model.nodes.size())
            return Fail("node " + std::to_string(index) + " does not exist");
        NodeState& state = _nodeState[static_cast<size_t>(index)];
        if (state == NodeState::OnPath)
            return Fail("the node hierarchy loops back to node " + std::to_string(index));
        if (state == NodeState::Done) return true;
        if (depth > MaximumDepth)
            return Fail("the node hierarchy is deeper than " + std::to_string(MaximumDepth) + " levels");
        // Must be set before the children are visited, or a loop would go unseen until the depth
        // limit. A failure leaves it set, which does no harm because the whole read ends there.
        state = NodeState::OnPath;
        const tinygltf::Node& node = _model.nodes[static_cast<size_t>(index)];
        // The local transform applies first and the parent's after it, so children receive the
        // product of every transform above them.
        const Matrix4x4 toWorld = parent * NodeMatrix(node);
        // tinygltf uses -1 for a node that shows no mesh; such a node still passes its transform
        // to its children.
        if (node.mesh >= 0) {
            if (static_cast<size_t>(node.mesh) >= _model.meshes.size())
                return Fail("node " + std::to_string(index) + " names a missing mesh");
            for (const tinygltf::Primitive& primitive :
                 _model.meshes[static_cast<size_t>(node.mesh)].primitives)
                if (!Primitive(primitive, toWorld)) return false;
        }
        for (int child : node.children)
            if (!Node(child, toWorld, depth + 1)) return false;
        _nodeState[static_cast<size_t>(index)] = NodeState::Done;
        return true;
    }

    // Resolves an accessor through its buffer view to bytes in a buffer and fills `view`, after
    // checking that every element lies inside both. Component and Index do no checks of their own,
    // so a view may be used only when this returned true, and only with elements below its count.
    bool View(int accessorIndex, AccessorView& view, std::initializer_list<int> componentTypes,
              int components) {
        if (accessorIndex < 0 || static_cast<size_t>(accessorIndex) >= _model.accessors.size())
            return Fail("accessor " + std::to_string(accessorIndex) + " does not exist");
        const tinygltf::Accessor& accessor = _model.accessors[static_cast<size_t>(accessorIndex)];
        bool typeKnown = false;
        for (int type : componentTypes)
            typeKnown |= accessor.componentType == type;
        // tinygltf answers -1 for a component type it does not know, which the size test below
        // turns away.
        const int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor.componentType));
        const int count = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor.type));
        if (!typeKnown || size <= 0 || count != components)
            return Fail("accessor " + std::to_string(accessorIndex) + " has an unsupported element type");
        // A sparse accessor overrides some of its elements from a second list; reading only the
        // base data would give wrong values without a word.
        if (accessor.sparse.isSparse) return Fail("sparse accessors are not supported");
        if (accessor.bufferView < 0 || static_cast<size_t>(accessor.bufferView) >= _model.bufferViews.size())
            return Fail("accessor " + std::to_string(accessorIndex) + " has no buffer view");
        const tinygltf::BufferView& bufferView = _model.bufferViews[static_cast<size_t>(accessor.bufferView)];
        if (bufferView.buffer < 0 || static_cast<size_t>(bufferView.buffer) >= _model.buffers.size())
            return Fail("buffer view " + std::to_string(accessor.bufferView) + " has no buffer");
        const std::vector<unsigned char>& buffer =
            _model.buffers[static_cast<size_t>(bufferView.buffer)].data;
        const size_t elementSize = static_cast<size_t>(size) * static_cast<size_t>(count);
        // A stride of 0 in the file means tightly packed. The element size is positive by now, so
        // the stride is never 0 and the division further down is sound.
        view.stride = bufferView.byteStride ? bufferView.byteStride : elementSize;
        view.count = accessor.count;
        view.componentType = accessor.componentType;
        view.components = count;
        view.normalized = accessor.normalized;
        // Everything in size_t, and each sum checked before it is used, so a hostile file cannot wrap around.
        const size_t viewEnd = bufferView.byteOffset + bufferView.byteLength;
        // With both parts no larger than the buffer, their sum cannot wrap, so the comparison of
        // viewEnd can be relied on.
        const bool viewFits = bufferView.byteOffset <= buffer.size() &&
                              bufferView.byteLength <= buffer.size() && viewEnd <= buffer.size();
        // The last element needs its own size, not a whole stride: three 12-byte elements at
        // stride 16 span 2 * 16 + 12 = 44 bytes, not 48.
        const size_t span = view.count == 0 ? 0 : (view.count - 1) * view.stride + elementSize;
        // The product above may already have wrapped, so it is judged by division. Half of
        // SIZE_MAX as the limit leaves room for the element size added to it.
        const bool spanOverflows = view.count != 0 && (view.count - 1) > SIZE_MAX / 2 / view.stride;
        // The offset is compared with the view's length before it is subtracted from it, because
        // the unsigned difference would wrap.
        if (!viewFits || view.stride < elementSize || spanOverflows ||
            accessor.byteOffset > bufferView.byteLength || span > bufferView.byteLength - accessor.byteOffset)
            return Fail("accessor " + std::to_string(accessorIndex) + " reaches past its buffer");
        view.data = buffer.data() + bufferView.byteOffset + accessor.byteOffset;
        return true;
    }

    // A vertex attribute's accessor, every value finite: one NaN or infinity would poison bounds, normals and
    // physics far from the file that held it.
    bool Attribute(const char* name, int accessorIndex, AccessorView& view, int components) {
        // View comes first because it proves the index valid for the lookup in _finite. It runs on
        // every call, as the caller needs its view filled even when the values were checked
        // before.
        if (!View(accessorIndex, view, AttributeTypes, components)) return false;
        // A mesh shown by many nodes is checked once.
        if (_finite[static_cast<size_t>(accessorIndex)]) return true;
        // Set before the scan. A value that fails ends the read, so the early mark is never
        // consulted.
        _finite[static_cast<size_t>(accessorIndex)] = true;
        for (size_t i = 0; i < view.count; ++i)
            for (int c = 0; c < components; ++c)
                if (!std::isfinite(view.Component(i, c)))
                    return Fail("accessor " + std::to_string(accessorIndex) + " (" + name +
                                ") holds a value that is not a finite number");
        return true;
    }

    bool Primitive(const tinygltf::Primitive& primitive, const Matrix4x4& toWorld) {
        if (!IsTriangles(primitive.mode)) return true; // points and lines have no place in a mesh
        // Counted before anything else is looked at, so that even a primitive without vertices
        // uses up the allowance.
        if (++_primitives > MaximumPrimitives)
            return Fail("holds more than " + std::to_string(MaximumPrimitives) +
                        " primitives, counting each node that shows a mesh");
        auto position = primitive.attributes.find("POSITION");
        if (position == primitive.attributes.end()) return Fail("a primitive has no POSITION");
        AccessorView positions;
        if (!Attribute("POSITION", position->second, positions, 3)) return false;
        // Written as a subtraction, which cannot wrap: this same test has kept the vertex total at
        // or below the maximum.
        if (positions.count > MaximumVertices - _out.vertices.size())
            return Fail("holds more than " + std::to_string(MaximumVertices) +
                        " vertices, counting each node that shows a mesh");
        // Where this primitive's vertices begin in the shared array; its indices count from 0 and
        // are shifted by this much.
        const size_t base = _out.vertices.size();
        // Normals need the inverse transpose to stay perpendicular under uneven scale. With x
        // scaled by 2, the normal (1, 1, 0) must lean to (0.5, 1, 0) before it is normalised, not
        // to (2, 1, 0).
        const Matrix4x4 normalMatrix = toWorld.Inverse().Transpose();
        for (size_t i = 0; i < positions.count; ++i) {
            const Vec3 p = toWorld.MultiplyPoint3x4(positions.Vector3(i));
            // Finite inputs can still overflow a float once multiplied: a coordinate of 1e30 under
            // a scale of 1e30 becomes infinite.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return Fail("accessor " + std::to_string(position->second) +
                            " (POSITION) is not finite once its node's transform is applied");
            // Negating x turns glTF's right-handed space into the engine's left-handed one.
            // Normals gets the same mirror, and Indices restores the winding.
            _out.vertices.push_back({-p.x, p.y, p.z});
        }
        // The vertices must already be appended, because each of these three works out where the
        // primitive starts as the vertex total minus its count.
        if (!Normals(primitive, normalMatrix, positions.count) || !Uv(primitive, positions.count) ||
            !Colors(primitive, positions.count))
            return false;
        return Indices(primitive, base, positions.count);
    }

    // Vertices of primitives without an attribute get a neutral value, so the arrays stay parallel.
    bool Normals(const tinygltf::Primitive& primitive, const Matrix4x4& normalMatrix, size_t count) {
        auto it = primitive.attributes.find("NORMAL");
        // Fills up to where this primitive starts, so that its first normal lands at the index of
        // its first vertex.
        normals.resize(_out.vertices.size() - count, Vec3::Zero());
        if (it == primitive.attributes.end()) {
            normals.resize(_out.vertices.size(), Vec3::Zero());
            return true;
        }
        AccessorView view;
        if (!Attribute("NORMAL", it->second, view, 3)) return false;
        // Fewer or more normals than positions would shift the normals of all later primitives
        // against their vertices.
        if (view.count != count) return Fail("NORMAL and POSITION differ in count");
        sawNormals = true;
        for (size_t i = 0; i < count; ++i) {
            // Scale in the matrix changes the length, so the normal is brought back to unit length
            // after the transform.
            Vec3 n = normalMatrix.MultiplyVector(view.Vector3(i)).Normalized();
            normals.push_back({-n.x, n.y, n.z});
        }
        return true;
    }

    // Follows the same steps as Normals: fill up to the primitive's start, then append one entry
    // per vertex, neutral ones if the attribute is absent.
    bool Uv(const tinygltf::Primitive& primitive, size_t count) {
        auto it = primitive.attributes.find("TEXCOORD_0");
        uv.resize(_out.vertices.size() - count, Vec2{});
        if (it == primitive.attributes.end()) {
            uv.resize(_out.vertices.size(), Vec2{});
            return true;
        }
        AccessorView view;
        if (!Attribute("TEXCOORD_0", it->second, view, 2)) return false;
        if (view.count != count) return Fail("TEXCOORD_0 and POSITION differ in count");
        sawUv = true;
        // glTF puts the uv origin at the top-left of an image, GL at the bottom-left.
        for (size_t i = 0; i < count; ++i)
            uv.push_back({view.Component(i, 0), 1.0f - view.Component(i, 1)});
        return true;
    }

    bool Colors(const tinygltf::Primitive& primitive, size_t count) {
        auto it = primitive.attributes.find("COLOR_0");
        // White is the filler, so that vertices from primitives without colours are not darkened
        // beside coloured ones.
        colors.resize(_out.vertices.size() - count, Color::White());
        if (it == primitive.attributes.end()) {
            colors.resize(_out.vertices.size(), Color::White());
            return true;
        }
        const int accessor = it->second;
        // COLOR_0 may have three or four components, and View has to be told which. The type is
        // therefore looked up before View has checked the index, hence the bounds test here; a bad
        // index falls through as three components and View refuses it.
        const bool rgba = accessor >= 0 && static_cast<size_t>(accessor) < _model.accessors.size() &&
                          _model.accessors[static_cast<size_t>(accessor)].type == TINYGLTF_TYPE_VEC4;
        AccessorView view;
        if (!Attribute("COLOR_0", accessor, view, rgba ? 4 : 3)) return false;
        if (view.count != count) return Fail("COLOR_0 and POSITION differ in count");
        sawColors = true;
        // Three-component colours become opaque.
        for (size_t i = 0; i < count; ++i)
            colors.push_back({view.Component(i, 0), view.Component(i, 1), view.Component(i, 2),
                              rgba ? view.Component(i, 3) : 1.0f});
        return true;
    }

    bool Indices(const tinygltf::Primitive& primitive, size_t base, size_t count) {
        std::vector<uint32_t> local;
        // Without an index accessor the vertices are used in order, 0, 1, 2 and so on, and then
        // take the same path as indexed ones.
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
        // The loop at the end reads corners in threes and would run past the end of an uneven
        // list. Strips and fans need no such test, since TriangleList gives them whole triangles.
        if (primitive.mode == TINYGLTF_MODE_TRIANGLES && local.size() % 3 != 0)
            return Fail("a triangle list has " + std::to_string(local.size()) + " indices");
        // Checked while indices are still local to the primitive; once base is added, a bad one
        // could quietly point into another primitive's vertices.
        for (uint32_t index : local)
            if (index >= count) return Fail("an index points past the vertices of its primitive");
        local = TriangleList(primitive.mode, local);
        // Tested on the expanded list, which may be almost three times the indices in the file: a
        // strip of 1000 makes 998 triangles, or 2994 corners.
        if (local.size() > MaximumIndices - _out.triangles.size())
            return Fail("holds more than " + std::to_string(MaximumIndices) +
                        " triangle corners, counting each node that shows a mesh");
        // Mirroring X turns clockwise into anticlockwise; swapping two corners turns it back.
        for (size_t i = 0; i < local.size(); i += 3)
            for (uint32_t index : {local[i], local[i + 2], local[i + 1]})
                _out.triangles.push_back(static_cast<uint32_t>(base) + index);
        return true;
    }

    const tinygltf::Model& _model;
    Mesh& _out;
    // One state per node of the model, kept across all roots of the scene.
    std::vector<NodeState> _nodeState;
    std::vector<bool> _finite; // accessors whose values were all found finite
    // Triangle primitives met so far, a mesh's counted again for each node that shows it.
    size_t _primitives = 0;
};

// Extensions that change how a file must be read and that the reader follows; any other required one is
// refused by name.
constexpr std::string_view ReadExtensions[] = {"KHR_mesh_quantization"};

// Why a parsed file cannot be read at all: another major version of the format, or a required extension
// (mesh compression, for one) that the reader does not follow. Empty when it can be read.
std::string Unreadable(const tinygltf::Model& model) {
    // Accepts "2.0" or any other "2." version and refuses "1.0". A missing version passes, so that
    // a file that did not parse at all is reported by the loader's message.
    const std::string& version = model.asset.version;
    if (!version.empty() && version.rfind("2.", 0) != 0)
        return "is glTF " + version + "; only glTF 2.0 files are read";
    // Only required extensions are tested; those merely listed as used are optional by the format
    // and may be ignored.
    for (const std::string& extension : model.extensionsRequired)
        if (std::find(std::begin(ReadExtensions), std::end(ReadExtensions), extension) ==
            std::end(ReadExtensions))
            return "needs the glTF extension " + extension + ", which is not supported";
    return {};
}

// tinygltf ends each message with a newline and may hold several; ours are one line each.
std::string TrimmedMessage(std::string message) {
    // The cast matters: isspace is undefined for negative values, which a plain char can hold for
    // bytes above 127.
    while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back())))
        message.pop_back();
    // Runs after the trim, so only line ends between messages become spaces: "a\nb\n" gives "a b".
    std::replace(message.begin(), message.end(), '\n', ' ');
    return message;
}

// Appends the values to buffer 0, which must already exist, and returns the index of a new view
// over them. The bytes go in exactly as T lies in memory, so T must be plain data laid out as the
// accessor will describe it.
template <typename T>
int AddView(tinygltf::Model& model, const std::vector<T>& values, int target, size_t stride = 0) {
    tinygltf::Buffer& buffer = model.buffers[0];
    tinygltf::BufferView view;
    view.buffer = 0;
    // Taken before the bytes are appended, when the buffer's size is still the offset at which
    // they will start.
    view.byteOffset = buffer.data.size();
    // Leaves out the padding added below: three 16-bit indices make a view of 6 bytes, while the
    // buffer grows by 8.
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

// Describes the elements of a view from its first byte on and returns the accessor's index, which
// is what primitives store. The count is in elements, not in components or bytes.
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
    // Any array but the positions may be empty, and an empty one is not written as an attribute.
    std::vector<Vec3> positions, normals;
    std::vector<Vec2> uv;
    std::vector<Color> colors;
    // Taken after x is negated, so they fit the positions as stored here, not those of the
    // engine's mesh.
    Vec3 low, high;
};

void AddFloatAttributes(tinygltf::Model& model, tinygltf::Primitive& primitive, const Attributes& mesh) {
    const int vertexTarget = TINYGLTF_TARGET_ARRAY_BUFFER;
    const int positionAccessor =
        AddAccessor(model, AddView(model, mesh.positions, vertexTarget), mesh.positions.size(),
                    TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    // The format requires bounds on POSITION.
    model.accessors[static_cast<size_t>(positionAccessor)].minValues = {mesh.low.x, mesh.low.y, mesh.low.z};
    model.accessors[static_cast<size_t>(positionAccessor)].maxValues = {mesh.high.x, mesh.high.y,
                                                                        mesh.high.z};
    primitive.attributes["POSITION"] = positionAccessor;
    if (!mesh.normals.empty())
        primitive.attributes["NORMAL"] =
            AddAccessor(model, AddView(model, mesh.normals, vertexTarget), mesh.normals.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3);
    if (!mesh.uv.empty())
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(model, AddView(model, mesh.uv, vertexTarget), mesh.uv.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    if (!mesh.colors.empty())
        primitive.attributes["COLOR_0"] =
            AddAccessor(model, AddView(model, mesh.colors, vertexTarget), mesh.colors.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC4);
}

// Clamps, scales and rounds to the nearest step: 0.5 of 65535 is 32767.5 and becomes 32768. The
// clamp reaches down to -1 for signed normals; an unsigned T needs a fraction of 0 or more.
template <typename T> T Quantum(float fraction, float largest) {
    return static_cast<T>(std::lround(std::clamp(fraction, -1.0f, 1.0f) * largest));
}

// Three-component integer elements padded to four, since vertex elements start on 4-byte boundaries.
template <typename T> struct Padded3 {
    // The fourth value stays 0 and is never described: the accessor still says three components,
    // and the view's stride carries readers over the padding.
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
    // A mesh whose points all coincide has no extent; a scale of 1 then avoids dividing by zero
    // and puts every position at 0. Written in the negative, the test also catches a NaN.
    if (!(scale > 0)) scale = 1;
    // Readers get back low + scale * q / 65535. With low.x = -2 and scale 4, x = 1 is the fraction
    // 0.75, stored as 49151, which returns as about 0.99998.
    node.translation = {mesh.low.x, mesh.low.y, mesh.low.z};
    node.scale = {scale, scale, scale};
    std::vector<Padded3<uint16_t>> positions;
    // Each starts at the opposite end of the range, so the first vertex replaces both. They hold
    // the stored integers, because the format gives an accessor's bounds before normalisation.
    std::vector<double> low(3, 65535), high(3, 0);
    for (Vec3 p : mesh.positions) {
        // Never negative, since low is the minimum on each axis. Only the longest axis reaches 1;
        // shorter ones use part of the range.
        const Vec3 fraction = (p - mesh.low) / scale;
        Padded3<uint16_t>& q = positions.emplace_back();
        const float axes[3] = {fraction.x, fraction.y, fraction.z};
        for (int axis = 0; axis < 3; ++axis) {
            q.value[axis] = Quantum<uint16_t>(axes[axis], 65535);
            low[axis] = std::min<double>(low[axis], q.value[axis]);
            high[axis] = std::max<double>(high[axis], q.value[axis]);
        }
    }
    // Each position takes 8 bytes, of which the accessor describes 6, so the stride has to be
    // given.
    const int positionAccessor =
        AddAccessor(model, AddView(model, positions, vertexTarget, sizeof(Padded3<uint16_t>)),
                    positions.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC3, true);
    model.accessors[static_cast<size_t>(positionAccessor)].minValues = low;
    model.accessors[static_cast<size_t>(positionAccessor)].maxValues = high;
    primitive.attributes["POSITION"] = positionAccessor;
    if (!mesh.normals.empty()) {
        std::vector<Padded3<int8_t>> normals;
        // Scaling by 127 makes 1 and -1 exact and symmetrical; -128 is never written.
        for (Vec3 n : mesh.normals)
            normals.push_back(
                {{Quantum<int8_t>(n.x, 127), Quantum<int8_t>(n.y, 127), Quantum<int8_t>(n.z, 127), 0}});
        primitive.attributes["NORMAL"] =
            AddAccessor(model, AddView(model, normals, vertexTarget, sizeof(Padded3<int8_t>)), normals.size(),
                        TINYGLTF_COMPONENT_TYPE_BYTE, TINYGLTF_TYPE_VEC3, true);
    }
    // A single coordinate outside 0..1, as tiling textures use, sends the whole array to floats,
    // since a normalised integer cannot express it. An empty array also passes this test, so both
    // branches ask for emptiness themselves.
    const bool uvFits = std::all_of(mesh.uv.begin(), mesh.uv.end(),
                                    [](Vec2 t) { return t.x >= 0 && t.x <= 1 && t.y >= 0 && t.y <= 1; });
    if (!mesh.uv.empty() && uvFits) {
        std::vector<uint16_t> uv;
        for (Vec2 t : mesh.uv)
            uv.insert(uv.end(), {Quantum<uint16_t>(t.x, 65535), Quantum<uint16_t>(t.y, 65535)});
        // The vector holds two numbers per vertex, so the count comes from mesh.uv. A pair takes 4
        // bytes, which is aligned without a stride.
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(model, AddView(model, uv, vertexTarget), mesh.uv.size(),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_VEC2, true);
    } else if (!mesh.uv.empty()) {
        primitive.attributes["TEXCOORD_0"] =
            AddAccessor(model, AddView(model, mesh.uv, vertexTarget), mesh.uv.size(),
                        TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC2);
    }
    if (!mesh.colors.empty()) {
        // Four bytes per vertex. Components above 1 are clamped by Quantum, so the float encoding
        // is the one that keeps them.
        std::vector<uint8_t> colors;
        for (const Color& c : mesh.colors)
            colors.insert(colors.end(), {Quantum<uint8_t>(c.r, 255), Quantum<uint8_t>(c.g, 255),
                                         Quantum<uint8_t>(c.b, 255), Quantum<uint8_t>(c.a, 255)});
        primitive.attributes["COLOR_0"] =
            AddAccessor(model, AddView(model, colors, vertexTarget), mesh.colors.size(),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_TYPE_VEC4, true);
    }
    // Integer positions are not core glTF, so the extension must be listed as required and not
    // just as used. It is the one name in ReadExtensions, so Unreadable lets these files back in.
    model.extensionsUsed.push_back("KHR_mesh_quantization");
    model.extensionsRequired.push_back("KHR_mesh_quantization");
}

} // namespace

// Loads the file whole and leaves the parsing to ReadBytes. The size is checked before the string
// is allocated, so an oversized file costs no memory.
bool GltfFile::Read(const std::filesystem::path& file, Mesh& mesh, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "Mesh file " + QuotedText::Of(file.string()) + ": " + message;
        return false;
    };
    std::error_code code;
    // The overload with an error code reports a missing file as a message and does not throw.
    const uintmax_t size = std::filesystem::file_size(file, code);
    if (code) return fail("cannot be read (" + code.message() + ")");
    if (size > MaximumFileSize) return fail("is larger than 64 MiB");
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    // Also catches a file that could not be opened or that has become shorter since its size was
    // taken.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) return fail("cannot be read");
    // The extension alone chooses between binary and text. The parent folder goes along so that
    // buffers in separate files can be found beside this one.
    return ReadBytes(bytes, file.extension() == ".glb", file.parent_path(), file.string(), mesh, error);
}

// Parses the bytes, rules out unreadable versions and extensions, gathers the geometry in a
// scratch mesh and only then replaces the contents of `mesh`. On each failure it returns false
// with `mesh` untouched; `error` may be null.
bool GltfFile::ReadBytes(std::string_view bytes, bool binary, const std::filesystem::path& folder,
                         const std::string& label, Mesh& mesh, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = "Mesh file " + QuotedText::Of(label) + ": " + message;
        return false;
    };
    if (bytes.size() > MaximumFileSize) return fail("is larger than 64 MiB");
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(SkipImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    bool loaded = false;
    const auto length = static_cast<unsigned int>(bytes.size());
    // An exception out of the parser counts as a failed load: `loaded` stays false and its text
    // takes the place of the loader's message.
    try {
        loaded = binary
                     ? loader.LoadBinaryFromMemory(&model, &err, &warn,
                                                   reinterpret_cast<const unsigned char*>(bytes.data()),
                                                   length, folder.string())
                     : loader.LoadASCIIFromString(&model, &err, &warn, bytes.data(), length, folder.string());
    } catch (const std::exception& exception) {
        err = exception.what();
    }
    // tinygltf takes the version and the required extensions before the buffers, so even a file it then
    // refuses is named for its version or for the extension it needs, not for what follows from them.
    if (std::string problem = Unreadable(model); !problem.empty()) return fail(problem);
    if (!loaded) return fail(err.empty() ? "is not a glTF file" : QuotedText::Of(TrimmedMessage(err)));

    // Collects the result apart from the caller's mesh, so that a file that fails halfway changes
    // nothing there.
    Mesh scratch;
    Reader reader(model, scratch);
    bool ok = true;
    if (!model.scenes.empty()) {
        // The default scene is optional and negative when absent; the first scene then stands in.
        const size_t sceneIndex = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (sceneIndex >= model.scenes.size()) return fail("the default scene does not exist");
        ok = reader.Scene(model.scenes[sceneIndex]);
    } else {
        ok = reader.AllMeshes();
    }
    if (!ok) return fail(reader.problem);
    // Reached, for example, by a file that holds only points or lines, which Primitive skips
    // without an error.
    if (scratch.triangles.empty()) return fail("holds no triangles");

    // From here on nothing is refused. Clearing first matters because the optional arrays below
    // are assigned only if the file had them, and old ones must not remain beside new vertices.
    mesh.Clear();
    mesh.vertices = std::move(scratch.vertices);
    mesh.triangles = std::move(scratch.triangles);
    if (reader.sawNormals) mesh.normals = std::move(reader.normals);
    if (reader.sawUv) mesh.uv = std::move(reader.uv);
    if (reader.sawColors) mesh.colors = std::move(reader.colors);
    // Needs the vertices and triangles in place, so it follows the moves.
    if (mesh.normals.empty()) mesh.RecalculateNormals();
    // Comes last, once every array has its final contents.
    mesh.MarkChanged();
    return true;
}

// Converts the mesh to glTF's space, packs its arrays into one buffer in the chosen encoding, and
// wraps them in a single mesh, node and scene. ReadBytes undoes each conversion, so the engine's
// axes and winding come back.
bool GltfFile::Write(const std::filesystem::path& file, const Mesh& mesh, std::string* error,
                     Encoding encoding) {
    // Also guarantees a first vertex, which the bounds below start from.
    if (std::string problem = mesh.Problem(); !problem.empty() || mesh.vertices.empty()) {
        if (error)
            *error = "Mesh file " + file.string() + ": " + (problem.empty() ? "the mesh is empty" : problem);
        return false;
    }
    Attributes attributes;
    attributes.low =
        attributes.high = {-mesh.vertices.front().x, mesh.vertices.front().y, mesh.vertices.front().z};
    for (Vec3 p : mesh.vertices) {
        attributes.positions.push_back({-p.x, p.y, p.z});
        attributes.low = Vec3::Min(attributes.low, attributes.positions.back());
        attributes.high = Vec3::Max(attributes.high, attributes.positions.back());
    }
    for (Vec3 n : mesh.normals)
        attributes.normals.push_back({-n.x, n.y, n.z});
    // The flip is its own inverse, so the same formula serves for reading and writing.
    for (Vec2 t : mesh.uv)
        attributes.uv.push_back({t.x, 1.0f - t.y});
    attributes.colors = mesh.colors;
    std::vector<uint32_t> indices;
    // Mirroring x reverses the winding, so (a, b, c) is written as (a, c, b). The reader makes the
    // same swap, which restores the original order.
    for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3)
        indices.insert(indices.end(), {mesh.triangles[i], mesh.triangles[i + 2], mesh.triangles[i + 1]});

    tinygltf::Model model;
    model.asset.version = "2.0";
    model.asset.generator = "velmora";
    // AddView writes into buffer 0, so it has to exist before any attribute is added.
    model.buffers.emplace_back();
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    tinygltf::Node node;
    const bool quantised = encoding == Encoding::Quantised;
    // The quantised form also sets the node's translation and scale, without which its positions
    // would be mere fractions of the bounds. Float positions need no transform, so the node stays
    // plain.
    if (quantised)
        AddQuantisedAttributes(model, primitive, node, attributes);
    else
        AddFloatAttributes(model, primitive, attributes);
    if (quantised && mesh.vertices.size() <= 65536) {
        const std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
        primitive.indices =
            AddAccessor(model, AddView(model, shortIndices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER),
                        shortIndices.size(), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_TYPE_SCALAR);
    } else {
        primitive.indices =
            AddAccessor(model, AddView(model, indices, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER), indices.size(),
                        TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, TINYGLTF_TYPE_SCALAR);
    }
    tinygltf::Mesh gltfMesh;
    gltfMesh.name = mesh.Name();
    // Stores a copy, so the attributes and indices must be complete by now; the same holds for the
    // node when it is added below.
    gltfMesh.primitives.push_back(primitive);
    model.meshes.push_back(gltfMesh);
    node.mesh = 0;
    node.name = mesh.Name();
    model.nodes.push_back(node);
    tinygltf::Scene scene;
    scene.nodes.push_back(0);
    model.scenes.push_back(scene);
    // Names the scene to show, which is the one ReadBytes then picks.
    model.defaultScene = 0;

    tinygltf::TinyGLTF writer;
    // The library reports a binary file that could not be opened as written, so the file itself is checked.
    std::error_code missing;
    // The flags leave images out, embed the buffer so that the file stands alone, and indent the
    // text form. The size is queried before `missing` is looked at, because that call is what sets
    // it.
    if (!writer.WriteGltfSceneToFile(&model, file.string(), false, true, true, file.extension() == ".glb") ||
        std::filesystem::file_size(file, missing) == 0 || missing) {
        if (error) *error = "Mesh file " + file.string() + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace Engine
