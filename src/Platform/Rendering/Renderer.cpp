/*
 * Draws a frame with OpenGL ES 3: meshes, then particles, then the canvas, with debug lines added
 * by a separate call. Render settles the view, Gather turns the world's active objects into sorted
 * lists, and DescribeScene feeds those lists to the still-scene cache, whose plan tells DrawScene
 * whether to draw the meshes, keep their picture or copy the kept one. Meshes and textures reach
 * the GPU on first use and again when their version changes; SceneChanged prunes these copies.
 * Particles, canvas quads and debug lines share one vertex buffer and the _sprites list, so a user
 * fills, uploads and draws before the next one starts. The GL calls need a current context, and a
 * renderer whose programs failed to build draws nothing.
 */
#include "Platform/Rendering/Renderer.h"

#include <GLES3/gl3.h>

#include "Platform/Debug/DebugDrawService.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Sprite.h"

#include <algorithm>
#include <cmath>

#include "Platform/Log/Log.h"
#include "Platform/Objects/ObjectTable.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/Mesh.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/Shader.h"
#include "Platform/Rendering/Texture.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine {
namespace {

// The mesh shaders' bodies, made into two programs: with TEXTURED (a texture is sampled) and without.
// Lighting is worked out at the vertices and blended across each triangle: a software rasteriser (phones
// without a GPU, the test machines) pays for every instruction of the fragment shader at every pixel, and runs
// all of it whatever a uniform says, so the fragment shader stays a product of colours and samples only where
// the material has a texture. What a material asks of the light (u_lit: the diffuse term; u_glossy, with it:
// a Blinn-Phong highlight and a rim term) is a uniform of the vertex stage, paid per vertex: fewer programs to
// build, and fewer for the driver to make its code for at the first frames. Meshes that want a sharp
// highlight carry enough vertices for it.
constexpr const char* MeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_viewProjection;
uniform mat4 u_model;
uniform vec4 u_color;
uniform bool u_lit;
uniform bool u_glossy;
uniform mat3 u_normalMatrix;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_eye;
uniform vec3 u_specular;
uniform float u_shininess;
uniform vec3 u_rim;
out vec4 v_color;
#ifdef TEXTURED
out vec2 v_uv;
#endif
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    vec4 color = u_color * a_color;
    if (u_lit) {
        vec3 normal = normalize(u_normalMatrix * a_normal);
        float facing = max(dot(normal, u_lightDirection), 0.0);
        color.rgb *= u_ambient + u_lightColor * facing;
        if (u_glossy) {
            vec3 toEye = normalize(u_eye - world.xyz);
            // No highlight on a face the light is behind (where the halfway vector may also be undefined).
            vec3 halfway = normalize(u_lightDirection + toEye);
            float highlight = facing > 0.0 ? pow(max(dot(normal, halfway), 0.0), u_shininess) : 0.0;
            float edge = 1.0 - max(dot(normal, toEye), 0.0);
            color.rgb += u_specular * u_lightColor * highlight + u_rim * (edge * edge * edge);
        }
    }
    v_color = color;
#ifdef TEXTURED
    v_uv = a_uv;
#endif
    gl_Position = u_viewProjection * world;
}
)";

// The colour arrives already lit from the vertex stage. The precision statement is required: GLSL
// ES gives fragment shaders no default precision for floats. The #version line is put in front by
// BuildMeshProgram, because it has to come first in the source.
constexpr const char* MeshFragment = R"(
precision mediump float;
in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
    o_color = v_color * texture(u_texture, v_uv);
#else
    o_color = v_color;
#endif
}
)";

// Particles, the canvas and debug lines: coloured, optionally textured; with ROUND (particles) faded to a soft
// round disc.
constexpr const char* SpriteVertexSource = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProjection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// This samples whether or not the caller has a picture, so plain colours need a white texture
// bound. With ROUND, v_uv is mapped from 0..1 to -1..1 and its length is the distance from the
// centre: alpha stays full up to 0.5, is halved at 0.75 ((1 - 0.75) * 2 = 0.5) and reaches zero at
// 1, which clears the quad's corners.
constexpr const char* SpriteFragment = R"(
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    vec4 color = v_color * texture(u_texture, v_uv);
#ifdef ROUND
    color.a *= clamp((1.0 - length(v_uv * 2.0 - 1.0)) * 2.0, 0.0, 1.0);
#endif
    o_color = color;
}
)";

// Position 3, normal 3, texture coordinates 2 and colour 4. The sizes table in Upload and the
// attribute locations in MeshVertex have to agree with this layout.
constexpr int FloatsPerVertex = 12;

// Puts the index in the high 32 bits and the generation in the low 32, so ids that share an index
// but differ in generation get separate entries: index 2, generation 5 gives 0x200000005.
// SceneChanged takes the key apart again, so both must change together.
uint64_t Key(ObjectId id) {
    return (static_cast<uint64_t>(id.index) << 32) | id.generation;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// The 3x3 that carries normals: the inverse transpose of the model matrix, so non-uniform scale keeps them
// perpendicular.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
    // Transposing the inverse moves its translation into the fourth row, outside the 3x3 copied
    // below, so the object's position does not disturb normals. A scale of (2, 1, 1) gives factors
    // (0.5, 1, 1); the vertex shader normalises the result. The output is column by column, as
    // glUniformMatrix3fv reads it without transposing.
    const Matrix4x4 inverseTranspose = model.Inverse().Transpose();
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row)
            out[col * 3 + row] = inverseTranspose(row, col);
}

} // namespace

// Builds the programs first and the shared GL objects after them. If a program fails, the error is
// logged and the constructor returns before making the buffers, with _ready false; Render,
// DrawDebugLines, Warm, SceneChanged and the destructor test that flag before touching GL.
Renderer::Renderer(int surfaceWidth, int surfaceHeight)
    : _surfaceWidth(surfaceWidth), _surfaceHeight(surfaceHeight) {
    _ready = BuildShaders();
    glReleaseShaderCompiler(); // every program is built: a software driver frees megabytes of compiler tables
    if (!_ready) {
        Log::Error("Renderer: {}", _error);
        return;
    }
    glGenVertexArrays(1, &_spriteArray);
    glGenBuffers(1, &_spriteBuffer);
    // The vertex array remembers, for each attribute, the buffer bound when its pointer is set, so
    // both must be bound before the pointers below. Later draws then bind just the array.
    glBindVertexArray(_spriteArray);
    glBindBuffer(GL_ARRAY_BUFFER, _spriteBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(SpriteVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes; GL_TRUE makes the shader see them as 0..1, with 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(SpriteVertex, rgba)));
    glBindVertexArray(0);
    // While bound to a texture unit, a sampler object overrides the texture's own filter and wrap.
    // A tiled material can therefore repeat a texture that another material clamps, with one GPU
    // copy between them.
    glGenSamplers(1, &_tiledSampler);
    glSamplerParameteri(_tiledSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(_tiledSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_tiledSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glSamplerParameteri(_tiledSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // MeshFor hands this box out for broken meshes, so it has to be on the GPU before the first
    // frame.
    Upload(PlaceholderSource(), _placeholderMesh);
}

// Deletes GL names, so the context they were made in must still be current. After a failed
// construction there are none of these to delete.
Renderer::~Renderer() {
    if (!_ready) return;
    for (auto& [key, mesh] : _meshes)
        DeleteMesh(mesh);
    DeleteMesh(_placeholderMesh);
    for (auto& [key, texture] : _textures)
        glDeleteTextures(1, &texture.id);
    glDeleteBuffers(1, &_spriteBuffer);
    glDeleteVertexArrays(1, &_spriteArray);
    glDeleteSamplers(1, &_tiledSampler);
}

// Puts the same first lines before both stages, so they agree on whether v_uv exists. On failure
// it returns false and _error carries the message from Shader::Create.
bool Renderer::BuildMeshProgram(MeshProgram& program, const char* name, const char* firstLines) {
    const std::string vertex = std::string(firstLines) + MeshVertex, fragment = std::string(firstLines) + MeshFragment;
    program.shader = Shader::Create(name, vertex.c_str(), fragment.c_str(), &_error);
    if (!program.shader) return false;
    const Shader& shader = *program.shader;
    // These fill MeshUniforms by position, so a new uniform must take the same place here as in
    // the struct.
    program.uniforms = {
        shader.Uniform("u_viewProjection"), shader.Uniform("u_model"),      shader.Uniform("u_normalMatrix"),
        shader.Uniform("u_color"),          shader.Uniform("u_texture"),
        shader.Uniform("u_lightDirection"), shader.Uniform("u_lightColor"), shader.Uniform("u_ambient"),
        shader.Uniform("u_eye"),            shader.Uniform("u_specular"),   shader.Uniform("u_shininess"),
        shader.Uniform("u_rim"),            shader.Uniform("u_lit"),        shader.Uniform("u_glossy")};
    return true;
}

// Stops at the first program that fails, so _error describes that one. The #version line has to
// stay ahead of the #define.
bool Renderer::BuildShaders() {
    return BuildMeshProgram(_plainMeshes, "mesh", "#version 300 es\n") &&
           BuildMeshProgram(_texturedMeshes, "textured mesh", "#version 300 es\n#define TEXTURED\n") &&
           BuildSpriteProgram(_flatSprites, "sprite", "#version 300 es\n") &&
           BuildSpriteProgram(_roundSprites, "round sprite", "#version 300 es\n#define ROUND\n");
}

// ROUND matters to the fragment stage alone, so the two sprite programs share their vertex code
// and the vertex layout set up in the constructor.
bool Renderer::BuildSpriteProgram(SpriteProgram& program, const char* name, const char* firstLines) {
    const std::string vertex = std::string(firstLines) + SpriteVertexSource,
                      fragment = std::string(firstLines) + SpriteFragment;
    program.shader = Shader::Create(name, vertex.c_str(), fragment.c_str(), &_error);
    if (!program.shader) return false;
    program.viewProjection = program.shader->Uniform("u_viewProjection");
    program.texture = program.shader->Uniform("u_texture");
    return true;
}

// Leaves texture unit 0 active, which is where u_texture reads, so the glBindTexture a caller
// makes next lands in the right place. Blending and depth state are the caller's to set. Matrices
// go up untransposed because they are stored by columns, with the translation in m[12] to m[14].
void Renderer::UseSprites(const SpriteProgram& program, const Matrix4x4& viewProjection) {
    program.shader->Use();
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(program.texture, 0);
    glActiveTexture(GL_TEXTURE0);
}

// Packs into flags what a material asks of the shaders. DrawMeshes picks the program and the
// uniforms from them, and DescribeMesh records them. Glossy may be set without lit, but the shader
// looks at u_glossy only inside the lit branch.
int Renderer::VariantOf(const Material& material) {
    return (material.lit ? LitVariant : 0) | (material.texture.empty() ? 0 : TexturedVariant) |
           (material.Glossy() ? GlossyVariant : 0);
}

// Keeps both sides at least 1, so a window shrunk to 0 by 0 counts as 1 by 1 and the canvas
// projection never spans an empty range.
void Renderer::SetSurfaceSize(int width, int height) {
    _surfaceWidth = std::max(width, 1);
    _surfaceHeight = std::max(height, 1);
}

// Tries the main Camera component, then the tagged object's pose, then the origin looking along
// +Z; the last two use a 60 degree field of view. The height is raised to at least 1 for the
// division, and 1920 by 1080 gives an aspect of about 1.78.
RenderView Renderer::MainCameraView(int surfaceWidth, int surfaceHeight) {
    const float aspect = static_cast<float>(surfaceWidth) / static_cast<float>(std::max(surfaceHeight, 1));
    if (World::Exists())
        if (Ref<Camera> camera = Camera::Main()) {
            // Both matrices are replaced just below; the viewport, clear colour and clear flag
            // keep RenderView's defaults.
            RenderView view = RenderView::Perspective({}, Quat::Identity(), 60, aspect);
            view.view = camera->WorldToCameraMatrix();
            view.projection = camera->ProjectionMatrix();
            return view;
        }
    // No camera component: the pose of the object tagged "MainCamera", else the origin.
    Vec3 position;
    Quat rotation = Quat::Identity();
    if (World::Exists())
        if (SceneObject* tagged = World::Current().FindWithTag("MainCamera")) {
            position = tagged->transform().Position();
            rotation = tagged->transform().Rotation();
        }
    return RenderView::Perspective(position, rotation, 60, aspect);
}

// ---- the frame
// -----------------------------------------------------------------------------------------------

void Renderer::Render() {
    // Counted even when nothing can be drawn. TextureFor stamps textures with this number and
    // SceneChanged compares against it to find the unused ones.
    ++_frame;
    // The counts cover one frame: they start again here, and debug lines drawn after Render add to
    // the same frame's figures.
    _stats = {};
    if (!_ready) return;
    _view = _viewSource ? _viewSource(_surfaceWidth, _surfaceHeight)
                        : MainCameraView(_surfaceWidth, _surfaceHeight);
    // The view is applied first, then the projection. It has to be settled before Gather, which
    // measures mesh depth with _view.
    _viewProjection = _view.projection * _view.view;
    Gather();
    const Lighting lighting = SceneLighting();
    DrawScene(lighting, DescribeScene(lighting));

    // A camera's right and up in world space are the first two rows of its view matrix.
    const Vec4 right = _view.view.GetRow(0), up = _view.view.GetRow(1);
    // Drawn after both mesh lists, since particles are tested against the depth the meshes left
    // and blend over their colours.
    for (const ParticleSystem* system : _particleSystems)
        DrawParticles(*system, {right.x, right.y, right.z}, {up.x, up.y, up.z});
    // Last, and without a depth test, so the canvas covers the scene.
    DrawCanvas();
    // Particles turn depth writes off, and glClear obeys that mask, so it is switched back on
    // before anyone clears again.
    glDepthMask(GL_TRUE);
}

// Carries out the cache's plan: draw straight to the surface, draw into a kept picture and copy it
// out, or just copy the picture kept earlier. A plan that is not whole covers some of the opaque
// meshes; the moving ones and the transparent ones are then drawn over the copy.
void Renderer::DrawScene(const Lighting& lighting, const StillScene::Plan& plan) {
    const std::span<const DrawItem> opaque(_opaque), transparent(_transparent);
    if (plan.use == StillScene::Use::Draw) {
        DrawPass(lighting, opaque, transparent, true, false);
        return;
    }
    // A part's picture: its opaque meshes, and those drawn over it (in the lists' order, near first).
    _stillItems.clear();
    _movingItems.clear();
    // DescribeScene lists the opaque meshes from last to first, so item i here is number size - 1
    // - i there: of five meshes, item 0 is asked about as number 4. Going through _opaque forwards
    // keeps both new lists near first.
    if (!plan.whole)
        for (size_t i = 0; i < _opaque.size(); ++i)
            (_stillScene.Still(_opaque.size() - 1 - i) ? _stillItems : _movingItems).push_back(_opaque[i]);
    const std::span<const DrawItem> still = plan.whole ? opaque : std::span<const DrawItem>(_stillItems);
    if (plan.use == StillScene::Use::DrawAndKeep) {
        // If the picture cannot be started, the frame falls back to a plain draw of everything.
        if (!_stillScene.BeginKeeping(_surfaceWidth, _surfaceHeight)) {
            DrawPass(lighting, opaque, transparent, true, false);
            return;
        }
        // In a partial picture transparent.first(0) passes no transparent meshes: they must blend
        // over the moving meshes too, and those are not drawn yet. The pass is mirrored top to
        // bottom, which the last argument asks for.
        DrawPass(lighting, still, plan.whole ? transparent : transparent.first(0), true, true);
        // When the copy fails, the surface lacks the picture just made, so the whole scene is
        // drawn again directly.
        if (!_stillScene.CopyOut(_view.viewport)) {
            DrawPass(lighting, opaque, transparent, true, false);
            return;
        }
    } else {
        _stillScene.CopyOut(_view.viewport);
        // Counts the meshes that the copy stands in for: both lists for a whole picture, otherwise
        // the still opaque ones.
        _stats.meshesCopied = static_cast<int>(plan.whole ? opaque.size() + transparent.size() : plan.stillOpaque);
    }
    // No clear here, as it would wipe out the picture and depth just copied.
    if (!plan.whole) DrawPass(lighting, _movingItems, transparent, false, false);
}

// Draws one opaque and one transparent list, with an optional clear and an optional mirroring. The
// mirrored matrix and the _upsideDown flag hold for this pass alone; both are put back at the end
// because particles and debug lines use _viewProjection later.
void Renderer::DrawPass(const Lighting& lighting, std::span<const DrawItem> opaque,
                        std::span<const DrawItem> transparent, bool clear, bool upsideDown) {
    _upsideDown = upsideDown;
    const Matrix4x4 viewProjection = _viewProjection;
    // Storage is by columns, so column * 4 + 1 is the y row. Negating it turns clip y into -y,
    // which also reverses the winding of triangles; UseMeshState makes up for that through
    // _upsideDown.
    if (upsideDown) // the rows' y turned over: the same pixels, mirrored exactly
        for (int column = 0; column < 4; ++column)
            _viewProjection.m[column * 4 + 1] = -_viewProjection.m[column * 4 + 1];
    // Comes before the clear, since the scissor box set here confines glClear to the camera's
    // viewport.
    ApplyViewport();
    // glClear skips the depth buffer while depth writes are off.
    glDepthMask(GL_TRUE);
    if (clear && _view.clear) {
        glClearColor(_view.clearColor.r, _view.clearColor.g, _view.clearColor.b, _view.clearColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawMeshes(opaque, false, lighting);
    DrawMeshes(transparent, true, lighting);
    _upsideDown = false;
    _viewProjection = viewProjection;
}

// Without a light in the scene, a fixed white one from above keeps meshes visible. A light shines
// along its forward axis, while the shader wants the direction towards it, hence the minus sign.
// Intensity is multiplied into the colour here, so the shader needs no separate uniform.
Renderer::Lighting Renderer::SceneLighting() const {
    if (!_light) return {Vec3{-0.3f, 0.8f, -0.5f}.Normalized(), Color::White(), {0.35f, 0.35f, 0.4f, 1}};
    return {-_light->transform().Forward(), _light->color * _light->intensity, _light->ambient};
}

// Everything the meshes' picture depends on: a frame with the same description as the last one would draw the
// same picture, and a mesh with the same words as in the last frame the same pixels.
StillScene::Plan Renderer::DescribeScene(const Lighting& lighting) {
    StillScene& still = _stillScene;
    // With the cache disabled the default plan is returned and no words are gathered.
    if (!still.Enabled()) return {};
    // The order is fixed: Begin, the words for the frame, EndFrameWords, a group for each mesh
    // closed by EndMesh, then Decide. Words are compared with the previous frame's, so they have
    // to be added in the same sequence from frame to frame.
    still.Begin();
    still.Add(static_cast<uint32_t>(_surfaceWidth)), still.Add(static_cast<uint32_t>(_surfaceHeight));
    const Viewport& v = _view.viewport;
    for (int value : {v.x, v.y, v.width, v.height})
        still.Add(static_cast<uint32_t>(value));
    still.Add(_view.view.m, 16), still.Add(_view.projection.m, 16);
    const Color& sky = _view.clearColor;
    // The sky's alpha is included because glClearColor uses it; the light and ambient alphas are
    // left out because the shader takes just their red, green and blue.
    for (float value : {sky.r, sky.g, sky.b, sky.a, lighting.towardLight.x, lighting.towardLight.y,
                        lighting.towardLight.z, lighting.color.r, lighting.color.g, lighting.color.b,
                        lighting.ambient.r, lighting.ambient.g, lighting.ambient.b})
        still.Add(value);
    // Both counts are needed: three opaque and two transparent meshes must not look like two and
    // three.
    still.Add(static_cast<uint32_t>(_opaque.size())), still.Add(static_cast<uint32_t>(_transparent.size()));
    still.EndFrameWords();
    // Opaque meshes go from far to near, the reverse of drawing order. DrawScene turns the numbers
    // back when it asks which are still.
    for (auto item = _opaque.rbegin(); item != _opaque.rend(); ++item)
        DescribeMesh(*item);
    for (const DrawItem& item : _transparent)
        DescribeMesh(item);
    // Particles move and are drawn against the meshes' depth, which only a part's picture brings; a frame
    // without meshes is only cleared, which costs less than a copy.
    const bool hasMeshes = !_opaque.empty() || !_transparent.empty();
    // Both flags require the view to clear. Otherwise the picture would also depend on what the
    // surface held before, which the words do not describe.
    return still.Decide(_opaque.size(), _view.clear && hasMeshes && _particleSystems.empty(), _view.clear);
}

// Adds what decides this mesh's pixels apart from the view and the lights. A new material property
// that DrawMeshes uses has to be added here too, or a kept picture would go on showing the old
// value.
void Renderer::DescribeMesh(const DrawItem& item) {
    StillScene& still = _stillScene;
    const Material& m = *item.material;
    // The address tells GPU copies apart and the version tells uploads apart. A broken mesh
    // carries the placeholder's address, so its words change once it is repaired.
    still.Add(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(item.mesh))), still.Add(item.mesh->version);
    still.Add(item.model.m, 16);
    const Texture& texture = m.MainTexture();
    // Tiling is mixed in because it changes the sampler, and with it the pixels, while the variant
    // stays the same.
    still.Add(static_cast<uint32_t>(VariantOf(m) | (m.tiled ? MeshVariants : 0)));
    // The same pair by which TextureFor recognises a texture and its current contents.
    still.Add(texture.Serial()), still.Add(texture.Version());
    for (float value : {m.color.r, m.color.g, m.color.b, m.color.a, m.specular.r, m.specular.g, m.specular.b,
                        m.shininess, m.rim.r, m.rim.g, m.rim.b})
        still.Add(value);
    still.EndMesh();
}

// Sets the drawn area and, for a partial viewport, the scissor box as well, because glViewport
// alone does not limit glClear. A zero width or height selects the whole surface.
void Renderer::ApplyViewport() {
    Viewport v = _view.viewport;
    // Mirrors the rectangle along with the picture: on a surface 100 high, y 10 with height 30
    // becomes 100 - 10 - 30 = 60.
    if (_upsideDown) v.y = _surfaceHeight - v.y - v.height;
    if (v.width > 0 && v.height > 0) {
        glViewport(v.x, v.y, v.width, v.height);
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.x, v.y, v.width, v.height);
    } else {
        glViewport(0, 0, _surfaceWidth, _surfaceHeight);
        glDisable(GL_SCISSOR_TEST);
    }
}

// Rebuilds the frame's lists from the active objects. They hold plain pointers to components and
// materials, so they are meant for the frame being drawn and are emptied at the start of the next
// gathering, even when there is no world.
void Renderer::Gather() {
    _opaque.clear();
    _transparent.clear();
    _particleSystems.clear();
    _light = nullptr;
    if (!World::Exists()) return;
    World::Current().VisitActiveObjects([this](SceneObject& object) {
        for (const auto& owned : object.Components()) {
            const Component* component = owned.get();
            // Disabled components are passed over. Of the lights, the first one visited is kept,
            // and a particle system counts while it has particles, even if it has stopped playing.
            if (!component->IsActiveAndEnabled()) continue;
            if (const auto* renderer = dynamic_cast<const MeshRenderer*>(component))
                Collect(*renderer, object);
            else if (const auto* light = dynamic_cast<const Light*>(component))
                _light = _light ? _light : light;
            else if (const auto* particles = dynamic_cast<const ParticleSystem*>(component))
                if (particles->ParticleCount() > 0) _particleSystems.push_back(particles);
        }
        return false;
    });
    // Opaque near first, so that the depth test turns away hidden pixels before they are shaded: the
    // software rasteriser of phones without a GPU and of the test machines pays for every shaded pixel.
    std::sort(_opaque.begin(), _opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        // std::sort may reorder equal items, so gathering order settles ties. Without it, meshes
        // at the same depth could trade places between frames and make a still scene look changed.
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    // Transparent far first, so nearer surfaces blend over farther ones.
    std::sort(_transparent.begin(), _transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The tie rule matters more here: two blended surfaces at equal depth give different
        // colours when their order flips.
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
}

// Adds one draw item, or nothing when the object has no mesh holder or its mesh is gone. MeshFor
// may upload at this point, before the passes have set any state.
void Renderer::Collect(const MeshRenderer& renderer, const SceneObject& object) {
    Ref<MeshHolder> holder = object.GetComponent<MeshHolder>();
    const Mesh* mesh = holder ? holder->mesh.TryGet() : nullptr;
    if (!mesh) return;
    const GpuMesh* gpu = MeshFor(*mesh);
    const Material& material = renderer.EffectiveMaterial();
    // The order is the number of items in both lists so far: after three opaque and one
    // transparent it is 4. Depth is filled in below.
    DrawItem item{gpu, &material, object.transform().LocalToWorldMatrix(), 0,
                  static_cast<uint32_t>(_opaque.size() + _transparent.size())};
    // The translation column of the model matrix, so depth is measured at the object's origin, not
    // at the middle of its geometry.
    const Vec3 center{item.model.m[12], item.model.m[13], item.model.m[14]};
    item.depth = _view.view.MultiplyPoint3x4(center).z;
    (material.transparent ? _transparent : _opaque).push_back(item);
}

// Shared by DrawMeshes and Warm, so the warm-up draws use the same state as real frames. GL_LEQUAL
// lets a surface at exactly the stored depth draw over the earlier one.
void Renderer::UseMeshState(bool transparent) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Mirroring y reverses the winding on screen; without the swap the upside-down pass would
    // discard front faces and show back ones.
    glFrontFace(_upsideDown ? GL_CCW : GL_CW); // our triangles wind clockwise seen from the front
    // Transparent meshes are still hidden by nearer opaque ones, but they leave no depth, so they
    // do not block what is drawn after them.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
}

// Draws a sorted list in the order given, switching programs when textured and plain meshes meet.
// It leaves the vertex array, the sampler and face culling reset for the sprite drawing that
// follows.
void Renderer::DrawMeshes(std::span<const DrawItem> items, bool transparent, const Lighting& lighting) {
    if (items.empty()) return;
    UseMeshState(transparent);
    const Vec3 towardLight = lighting.towardLight;
    const Color lightColor = lighting.color, ambient = lighting.ambient;
    // Taking the view-space origin back to world space gives the camera's position, which the
    // highlight and rim terms need.
    const Vec3 eye = _view.view.Inverse().MultiplyPoint3x4(Vec3::Zero());
    // Uniform values belong to a program and last until they are changed, so both programs receive
    // the shared ones once, and the loop below can switch between them freely.
    for (MeshProgram* program : {&_plainMeshes, &_texturedMeshes}) {
        const MeshUniforms& u = program->uniforms;
        program->shader->Use();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, _viewProjection.m);
        // The plain program has no u_texture. GL reports such a uniform as location -1 and ignores
        // a write to it.
        glUniform1i(u.texture, 0);
        glUniform3f(u.lightDirection, towardLight.x, towardLight.y, towardLight.z);
        glUniform3f(u.lightColor, lightColor.r, lightColor.g, lightColor.b);
        glUniform3f(u.ambient, ambient.r, ambient.g, ambient.b);
        glUniform3f(u.eye, eye.x, eye.y, eye.z);
    }
    glActiveTexture(GL_TEXTURE0);
    float normalMatrix[9];
    // Starts empty so that the first item selects its own program, whichever one the loop above
    // left in use.
    const MeshProgram* current = nullptr;
    for (const DrawItem& item : items) {
        const Material& material = *item.material;
        const int variant = VariantOf(material);
        if (const MeshProgram* wanted = (variant & TexturedVariant) ? &_texturedMeshes : &_plainMeshes;
            wanted != current) {
            wanted->shader->Use();
            current = wanted;
        }
        const MeshUniforms& u = current->uniforms;
        glUniformMatrix4fv(u.model, 1, GL_FALSE, item.model.m);
        glUniform1i(u.lit, variant & LitVariant ? 1 : 0);
        glUniform1i(u.glossy, variant & GlossyVariant ? 1 : 0);
        // The normal matrix costs a matrix inverse per mesh, so unlit meshes skip it; their shader
        // path does not read it.
        if (variant & LitVariant) {
            NormalMatrix(item.model, normalMatrix);
            glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, normalMatrix);
        }
        glUniform4f(u.color, material.color.r, material.color.g, material.color.b, material.color.a);
        if (variant & GlossyVariant) {
            glUniform3f(u.specular, material.specular.r, material.specular.g, material.specular.b);
            // GLSL leaves pow undefined for a base of 0 with an exponent of 0 or less, and the
            // highlight's base can be 0. A lower bound of 1 keeps the exponent positive.
            glUniform1f(u.shininess, std::clamp(material.shininess, 1.0f, 256.0f));
            glUniform3f(u.rim, material.rim.r, material.rim.g, material.rim.b);
        }
        if (variant & TexturedVariant) {
            glBindTexture(GL_TEXTURE_2D, TextureFor(material.MainTexture()));
            // Sampler 0 means none, so the texture's own filter and wrap apply again after a tiled
            // material.
            glBindSampler(0, material.tiled ? _tiledSampler : 0);
        }
        glBindVertexArray(item.mesh->vertexArray);
        // The null pointer is an offset of zero into the index buffer that the vertex array
        // remembers from Upload.
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++_stats.drawCalls;
        ++_stats.meshes;
        _stats.triangles += item.mesh->indexCount / 3;
    }
    glBindVertexArray(0);
    // A sampler left on unit 0 would override the filter and wrap of the textures that particles
    // and the canvas bind there.
    glBindSampler(0, 0);
    glDisable(GL_CULL_FACE);
}

// Particles are tested against the scene's depth without writing their own, so overlapping discs
// do not cut into each other. Additive blending adds the colour scaled by alpha to what is behind.
void Renderer::UseParticleState(bool additive) {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

// Turns each particle into two triangles spread along the camera's right and up axes, so the disc
// faces the viewer. The corners carry 0..1 coordinates because the round program shapes the disc
// from them. One upload and one draw call serve the whole system.
void Renderer::DrawParticles(const ParticleSystem& system, Vec3 right, Vec3 up) {
    _sprites.clear();
    for (const ParticleSystem::Particle& particle : system.Particles()) {
        // The size is the full width, so the corners lie half of it from the centre: size 0.25
        // reaches 0.125 each way.
        const float half = system.SizeAt(particle) * 0.5f;
        const Color color = system.ColorAt(particle);
        const Vec3 r = right * half, u = up * half, p = particle.position;
        PushSprite(p - r - u, {0, 0}, color);
        PushSprite(p - r + u, {0, 1}, color);
        PushSprite(p + r + u, {1, 1}, color);
        PushSprite(p - r - u, {0, 0}, color);
        PushSprite(p + r + u, {1, 1}, color);
        PushSprite(p + r - u, {1, 0}, color);
    }
    _stats.particles += system.ParticleCount();
    UseParticleState(system.additive);
    UseSprites(_roundSprites, _viewProjection);
    // The program multiplies by a texture sample, and white leaves the particle's colour as it is.
    glBindTexture(GL_TEXTURE_2D, TextureFor(*Texture::White()));
    UploadSprites();
    DrawSprites(GL_TRIANGLES, 0, _sprites.size());
}

// Picks a quad's texture in a fixed order: its own, then its sprite's, then its font's atlas. A
// null result means plain colour, for which DrawCanvas binds white. Sprite and font textures are
// cached by pointer, so repeated frames do not load or build them again.
const Texture* Renderer::TextureOf(const UIQuad& quad) {
    if (quad.texture) return quad.texture;
    if (quad.sprite) {
        auto& texture = _spriteTextures[quad.sprite];
        if (!texture) texture = TextureCache::Shared().Load(quad.sprite->texture);
        return texture.get();
    }
    if (quad.font) {
        // These names refer to the cached entry itself, so the assignments below update the cache.
        // The atlas is rebuilt when the font reports a new generation.
        auto& [generation, texture] = _fontTextures[quad.font];
        if (!texture || generation != quad.font->Generation()) {
            generation = quad.font->Generation();
            // Atlas rows come top first; textures keep the bottom row first, as loaded images do.
            const int width = quad.font->AtlasWidth(), height = quad.font->AtlasHeight();
            // One channel, which sends the atlas through UploadCoverage. With a height of 4, row 0
            // lands in row 3.
            Bitmap atlas(width, height, 1);
            const auto& pixels = quad.font->AtlasPixels();
            for (int y = 0; y < height; ++y)
                std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(y) * width, width,
                            atlas.pixels.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
            texture = std::make_unique<Texture>(std::move(atlas), "font atlas");
        }
        return texture.get();
    }
    return nullptr;
}

// With the depth test off, the order of drawing alone decides which quad covers which, and depth
// is not written either.
void Renderer::UseCanvasState() {
    // The canvas covers the whole surface whatever the camera's viewport.
    glViewport(0, 0, _surfaceWidth, _surfaceHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void Renderer::DrawCanvas() {
    _canvasList.Clear();
    // A canvas source, when set, takes the place of building the list from the scene.
    if (_canvasSource)
        _canvasSource(_canvasList);
    else
        _canvasList.BuildAll();
    const std::vector<UIQuad>& quads = _canvasList.Quads();
    if (quads.empty()) return;
    _sprites.clear();
    _canvasTextures.clear();
    for (const UIQuad& quad : quads) {
        // Keeps one entry for each quad, null included, so that the loop further down can compare
        // neighbours by index.
        _canvasTextures.push_back(TextureOf(quad));
        // UI texture coordinates run down the rows; textures keep the bottom row first.
        auto corner = [&](int i) {
            PushSprite({quad.corners[i].x, quad.corners[i].y, 0}, {quad.uvs[i].x, 1 - quad.uvs[i].y},
                       quad.color);
        };
        // Two triangles along the 0-2 diagonal. Quad i thus starts at vertex i * 6, which the
        // draws below rely on.
        corner(0), corner(1), corner(2), corner(0), corner(2), corner(3);
    }
    _stats.canvasQuads = static_cast<int>(quads.size());
    UseCanvasState();
    // Maps pixels to clip space, with (0, 0) at the bottom-left of the surface.
    const Matrix4x4 pixels = Matrix4x4::Orthographic(0, static_cast<float>(_surfaceWidth), 0,
                                                     static_cast<float>(_surfaceHeight), -1, 1);
    UseSprites(_flatSprites, pixels);
    UploadSprites();
    // One draw per run of quads sharing a texture, in list order so later quads stay on top.
    size_t runStart = 0;
    // Runs one step past the last quad so that the final run is drawn too; the size test comes
    // first and guards the index. Textures A, A, B give two draws: 12 vertices from 0, then 6 from
    // 12. Neighbouring untextured quads are both null and so share a draw.
    for (size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && _canvasTextures[i] == _canvasTextures[runStart]) continue;
        const Texture* texture = _canvasTextures[runStart];
        glBindTexture(GL_TEXTURE_2D, TextureFor(texture ? *texture : *Texture::White()));
        DrawSprites(GL_TRIANGLES, runStart * 6, (i - runStart) * 6);
        runStart = i;
    }
}

// Breaks the debug service's shapes into single lines and passes them to DrawDebugLines. A sphere
// becomes 3 * 16 = 48 lines and a box 12.
void Renderer::DebugDraw() {
    const DebugDrawService* service = World::Current().FindService<DebugDrawService>();
    if (!service || service->Shapes().empty()) return;
    _debugLines.clear();
    auto line = [&](Vec3 from, Vec3 to, Color color) { _debugLines.push_back({from, to, color}); };
    for (const DebugShape& shape : service->Shapes()) {
        switch (shape.kind) {
        case DebugShape::Kind::Line:
            line(shape.from, shape.to, shape.color);
            break;
        case DebugShape::Kind::Sphere: {
            // Three great circles.
            constexpr int segments = 16;
            for (int axis = 0; axis < 3; ++axis)
                for (int i = 0; i < segments; ++i) {
                    auto point = [&](int k) {
                        // At k = 16 the angle is a full turn, so the last segment closes the
                        // circle.
                        const float angle = Scalar::Pi * 2 * static_cast<float>(k) / segments;
                        const float c = std::cos(angle) * shape.radius, s = std::sin(angle) * shape.radius;
                        // The circle lies in the plane across the chosen axis: axis 0 leaves x at
                        // zero.
                        Vec3 offset = axis == 0 ? Vec3{0, c, s} : axis == 1 ? Vec3{c, 0, s} : Vec3{c, s, 0};
                        return shape.center + offset;
                    };
                    line(point(i), point(i + 1), shape.color);
                }
            break;
        }
        case DebugShape::Kind::Box: {
            const Vec3 half = shape.size * 0.5f;
            auto corner = [&](int i) {
                // The three bits of i choose the side along x, y and z: corner 5 is binary 101, so
                // +x, -y, +z.
                Vec3 local{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                           (i & 4) ? half.z : -half.z};
                return shape.center + shape.rotation * local;
            };
            // Joins a corner to those that differ from it in one bit, starting from the end where
            // that bit is clear. This gives each edge once: 8 corners * 3 bits / 2 = 12 lines.
            for (int i = 0; i < 8; ++i)
                for (int bit : {1, 2, 4})
                    if (!(i & bit)) line(corner(i), corner(i | bit), shape.color);
            break;
        }
        }
    }
    DrawDebugLines(_debugLines);
}

// Draws with the view of the latest Render, so it belongs after that call. The texture coordinates
// do not matter, since the lines sample white.
void Renderer::DrawDebugLines(std::span<const DebugLine> lines) {
    if (!_ready || lines.empty()) return;
    _sprites.clear();
    for (const DebugLine& line : lines) {
        PushSprite(line.from, {0, 0}, line.color);
        PushSprite(line.to, {0, 0}, line.color);
    }
    // The canvas leaves the viewport covering the whole surface, so the camera's own is set again.
    // With the depth test off, lines show through meshes.
    ApplyViewport();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    UseSprites(_flatSprites, _viewProjection);
    glBindTexture(GL_TEXTURE_2D, TextureFor(*Texture::White()));
    UploadSprites();
    DrawSprites(GL_LINES, 0, _sprites.size());
    _stats.debugLines += static_cast<int>(lines.size());
}

// Colours are packed into bytes here, so components beyond 0..1 are cut off. The values follow the
// field order of SpriteVertex.
void Renderer::PushSprite(Vec3 position, Vec2 uv, Color color) {
    _sprites.push_back({position.x,
                        position.y,
                        position.z,
                        uv.x,
                        uv.y,
                        {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)}});
}

// Copies _sprites to the start of the shared buffer, replacing the previous batch, so that batch's
// draws must be issued first.
void Renderer::UploadSprites() {
    glBindBuffer(GL_ARRAY_BUFFER, _spriteBuffer);
    const size_t bytes = _sprites.size() * sizeof(SpriteVertex);
    if (bytes > _spriteCapacity) {
        // Grows to at least double, so slowly rising counts do not reallocate each time: with room
        // for 1000 bytes, 1200 asks for 2000 and 5000 asks for 5000. The buffer keeps its name, so
        // the vertex array's pointers still hold.
        _spriteCapacity = std::max(bytes, _spriteCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_spriteCapacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _sprites.data());
}

// Both first and count are in vertices, not quads or lines.
void Renderer::DrawSprites(GLenum mode, size_t first, size_t count) {
    if (count == 0) return;
    glBindVertexArray(_spriteArray);
    glDrawArrays(mode, static_cast<GLint>(first), static_cast<GLsizei>(count));
    glBindVertexArray(0);
    ++_stats.drawCalls;
}

// ---- warming the driver up
// -----------------------------------------------------------------------------------------------

void Renderer::Warm() {
#ifdef __EMSCRIPTEN__
    // The page has no thread to hide this on, and a browser compiles its programs when they are linked: the
    // same draws would only add to the first frames' time on a phone.
    return;
#endif
    if (!_ready) return;
    glViewport(0, 0, _surfaceWidth, _surfaceHeight);
    glDisable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    // The kinds of texture the frames upload, for which a driver's code differs: colour images (the
    // materials' with sides of powers of two, the canvas's pictures with either side a power of two or not)
    // and glyph atlases (squares of a power of two).
    const Texture& white = *Texture::White();
    const Texture colour(Bitmap(2, 2, 4), "warm-up"), tall(Bitmap(2, 3, 4), "warm-up"),
        wide(Bitmap(3, 2, 4), "warm-up"), odd(Bitmap(3, 3, 4), "warm-up"), glyphs(Bitmap(2, 2, 1), "warm-up");
    const Texture* made[] = {&colour, &tall, &wide, &odd, &glyphs};
    // The placeholder box, a few pixels across in a corner, from every mesh program opaque and transparent;
    // textured ones sampling as a texture does on its own and as a tiled material does.
    const Matrix4x4 identity = Matrix4x4::Identity(),
                    model = Matrix4x4::TRS({-0.98f, -0.98f, 0}, Quat::Identity(), Vec3::One() * 0.02f);
    glBindVertexArray(_placeholderMesh.vertexArray);
    for (bool transparent : {false, true}) {
        UseMeshState(transparent);
        for (const MeshProgram* program : {&_plainMeshes, &_texturedMeshes}) {
            // Uniforms not yet set hold zero in GL, so u_texture already reads unit 0 and u_lit is
            // off.
            program->shader->Use();
            glUniformMatrix4fv(program->uniforms.viewProjection, 1, GL_FALSE, identity.m);
            glUniformMatrix4fv(program->uniforms.model, 1, GL_FALSE, model.m);
            const bool textured = program == &_texturedMeshes;
            for (GLuint sampler : {GLuint{0}, _tiledSampler}) {
                if (textured) glBindTexture(GL_TEXTURE_2D, TextureFor(colour));
                glBindSampler(0, sampler);
                glDrawElements(GL_TRIANGLES, _placeholderMesh.indexCount, GL_UNSIGNED_INT, nullptr);
                // The plain program samples nothing, so a second draw with another sampler would
                // repeat the first.
                if (!textured) break;
            }
        }
    }
    glBindVertexArray(0);
    glBindSampler(0, 0);
    glDisable(GL_CULL_FACE);
    // A corner triangle from the sprite programs: the canvas's with each kind of texture, particles' both blends.
    _sprites.clear();
    // The identity matrix makes these clip coordinates. Each leg is 0.04 of a range of 2, or 2
    // percent of the surface: 20 pixels on a side of 1000.
    PushSprite({-1, -1, 0}, {0, 0}, Color::White());
    PushSprite({-1, -0.96f, 0}, {0, 1}, Color::White());
    PushSprite({-0.96f, -1, 0}, {1, 0}, Color::White());
    // One upload serves the draws below, so _sprites must not change between them.
    UploadSprites();
    UseCanvasState();
    UseSprites(_flatSprites, identity);
    for (const Texture* texture : {&white, &tall, &wide, &odd, &glyphs}) {
        glBindTexture(GL_TEXTURE_2D, TextureFor(*texture));
        DrawSprites(GL_TRIANGLES, 0, _sprites.size());
    }
    for (bool additive : {true, false}) {
        UseParticleState(additive);
        UseSprites(_roundSprites, identity);
        glBindTexture(GL_TEXTURE_2D, TextureFor(white));
        DrawSprites(GL_TRIANGLES, 0, _sprites.size());
    }
    // Nothing of it stays: not the pixels, nor the textures, nor the counts.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // The particle state turned depth writes off, which would make the clear skip the depth
    // buffer.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // These textures are local to this call, so their GPU copies are dropped before they go out of
    // scope. White is not in the list and stays uploaded for the frames to come.
    for (const Texture* texture : made)
        ForgetTexture(*texture);
    _stats = {};
    // The driver's drawing threads run these draws now too, rather than with the first frame.
    glFlush();
}

// ---- GPU copies
// ----------------------------------------------------------------------------------------------

const Renderer::GpuMesh* Renderer::MeshFor(const Mesh& mesh) {
    // A mesh seen for the first time gets an empty entry here. The entry remembers the last
    // version tried, good or bad, so a broken mesh is logged once per version and not in every
    // frame.
    GpuMesh& gpu = _meshes[Key(mesh.Id())];
    if (gpu.version == mesh.Version()) return gpu.indexCount > 0 ? &gpu : &_placeholderMesh;
    gpu.version = mesh.Version();
    if (std::string problem = mesh.Problem(); !problem.empty() || mesh.triangles.empty()) {
        Log::Error("Mesh '{}': {}; showing a placeholder box", mesh.Name(),
                   problem.empty() ? "it has no triangles" : problem);
        // A count of zero marks the entry as broken for the early return above. Buffers from an
        // earlier good version are kept, and Upload refills them once the mesh is valid again.
        gpu.indexCount = 0;
        return &_placeholderMesh;
    }
    Upload(mesh, gpu);
    return &gpu;
}

const Mesh& Renderer::PlaceholderSource() {
    // Kept for the process: every renderer uploads it, and one may be built on a thread that makes no engine
    // objects.
    static const Mesh* const box = [] {
        // A local static is initialised once even if two threads arrive together. The mesh is not
        // deleted, so the returned reference stays good until the process ends.
        auto* mesh = new Mesh();
        mesh->MakePlaceholder();
        return mesh;
    }();
    return *box;
}

// Weaves the mesh's separate arrays into one buffer of FloatsPerVertex floats per vertex and sends
// it up with the indices. Used for a first upload and for later versions alike. The scratch
// vectors are members, so their memory serves the next mesh too.
void Renderer::Upload(const Mesh& mesh, GpuMesh& gpu) {
    const size_t count = mesh.vertices.size();
    const std::vector<Vec3>* normals = &mesh.normals;
    if (normals->size() != count) {
        // Flat-looking geometry from code often comes without normals; derive them rather than light it
        // black.
        _normalScratch.assign(count, Vec3::Zero());
        // Leftover indices that do not make a full triangle are ignored.
        for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
            const uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            // The cross product's length is twice the triangle's area, so larger faces count for
            // more at a shared vertex. For (0,0,0), (0,1,0), (1,0,0) it is (0,0,-1), towards the
            // side from which they run clockwise.
            const Vec3 face =
                Vec3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
            _normalScratch[a] += face, _normalScratch[b] += face, _normalScratch[c] += face;
        }
        for (Vec3& n : _normalScratch)
            n = n.Normalized();
        normals = &_normalScratch;
    }
    _vertexScratch.resize(count * FloatsPerVertex);
    for (size_t i = 0; i < count; ++i) {
        float* v = &_vertexScratch[i * FloatsPerVertex];
        const Vec3 p = mesh.vertices[i], n = (*normals)[i];
        // Arrays shorter than the vertex list are filled up: zero texture coordinates, and white,
        // which leaves the material's colour unchanged.
        const Vec2 t = i < mesh.uv.size() ? mesh.uv[i] : Vec2{};
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
        const float values[FloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y, c.r, c.g, c.b, c.a};
        std::copy(values, values + FloatsPerVertex, v);
    }
    // The three names are made together on the first upload; later versions refill the same
    // buffers.
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    // Bound first because the index buffer binding is stored in whichever vertex array is bound at
    // the time.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertexScratch.size() * sizeof(float)),
                 _vertexScratch.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                 mesh.triangles.data(), GL_STATIC_DRAW);
    const GLsizei stride = FloatsPerVertex * sizeof(float);
    // The parts add up to FloatsPerVertex and start at floats 0, 3, 6 and 8. Their positions in
    // the table are the shader's attribute locations 0 to 3.
    const int sizes[4] = {3, 3, 2, 4};
    size_t offset = 0;
    for (GLuint attribute = 0; attribute < 4; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribPointer(attribute, sizes[attribute], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(sizes[attribute]);
    }
    glBindVertexArray(0);
    // Counts indices, not triangles, as glDrawElements expects.
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
    gpu.version = mesh.Version();
}

// Returns the GL name for a texture, uploading it if it is new or its version has changed. An
// upload leaves the texture bound on the active unit, while the short path binds nothing, so
// callers bind the result themselves.
GLuint Renderer::TextureFor(const Texture& texture) {
    GpuTexture& gpu = _textures[texture.Serial()];
    // Stamped before the early return, so a texture that is merely reused also counts as in use
    // for SceneChanged.
    gpu.lastFrame = _frame;
    if (gpu.id && gpu.version == texture.Version()) return gpu.id;
    if (!gpu.id) glGenTextures(1, &gpu.id);
    gpu.version = texture.Version();
    const Bitmap& image = texture.GetImage();
    glBindTexture(GL_TEXTURE_2D, gpu.id);
    // GL assumes rows padded to 4 bytes by default. Coverage rows are 2 bytes per pixel, so a
    // width of 3 gives 6 bytes where GL would otherwise step 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.channels == 1) {
        UploadCoverage(image);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.pixels.data());
    }
    // No mipmaps are made, and GL's default minifying filter needs them, so a plain filter has to
    // be set. Smooth and repeat are read only here, during an upload.
    const GLint filter = texture.smooth ? GL_LINEAR : GL_NEAREST;
    const GLint wrap = texture.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return gpu.id;
}

// Glyph atlases: one byte of coverage, read as white with that alpha: a luminance-alpha texture (half an RGBA
// one in the driver) samples as (L, L, L, A) in every shader, where a swizzle of a one-channel texture is not to
// be had on WebGL 2. Expanded a band of rows at a time through one small buffer, kept for the next atlas, rather
// than as a whole copy twice the atlas's size that a large atlas's first frame would have to allocate and touch.
void Renderer::UploadCoverage(const Bitmap& image) {
    // Reserves the storage without data; the bands below fill it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, image.width, image.height, 0, GL_LUMINANCE_ALPHA,
                 GL_UNSIGNED_BYTE, nullptr);
    constexpr size_t BandBytes = 64 * 1024;
    const size_t width = static_cast<size_t>(image.width), rowBytes = width * 2;
    // A width of 1024 takes 2048 bytes per row, so a band has 32 rows. The outer limit keeps at
    // least one row for very wide images, and the inner one avoids dividing by zero.
    const int bandRows = static_cast<int>(std::max<size_t>(1, BandBytes / std::max<size_t>(rowBytes, 1)));
    _coverageBand.resize(rowBytes * static_cast<size_t>(std::min(bandRows, image.height)));
    for (int y = 0; y < image.height; y += bandRows) {
        // The last band may be shorter: 100 rows in bands of 32 go as 32, 32, 32 and 4.
        const int rows = std::min(bandRows, image.height - y);
        const uint8_t* coverage = image.pixels.data() + static_cast<size_t>(y) * width;
        for (size_t i = 0; i < static_cast<size_t>(rows) * width; ++i) {
            _coverageBand[i * 2] = 255;
            _coverageBand[i * 2 + 1] = coverage[i];
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y, image.width, rows, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                        _coverageBand.data());
    }
}

// Drops the GPU copy and its entry, and does nothing for a texture that was not uploaded. Using
// the texture again simply uploads it anew.
void Renderer::ForgetTexture(const Texture& texture) {
    const auto found = _textures.find(texture.Serial());
    if (found == _textures.end()) return;
    glDeleteTextures(1, &found->second.id);
    _textures.erase(found);
}

// The vertex array and both buffers are made together, so testing one covers all three. Resetting
// the entry makes a second call harmless.
void Renderer::DeleteMesh(GpuMesh& mesh) {
    if (!mesh.vertexArray) return;
    glDeleteVertexArrays(1, &mesh.vertexArray);
    glDeleteBuffers(1, &mesh.vertexBuffer);
    glDeleteBuffers(1, &mesh.indexBuffer);
    mesh = {};
}

// Frees GPU copies that are no longer wanted: meshes whose object has died and textures that
// recent frames did not use. The placeholder box is held outside _meshes and is not touched.
void Renderer::SceneChanged() {
    if (!_ready) return;
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        // Undoes Key: the shift recovers the index, and the narrowing cast keeps the generation.
        const ObjectId id{static_cast<uint32_t>(it->first >> 32), static_cast<uint32_t>(it->first)};
        if (ObjectTable::IsAlive(id)) {
            ++it;
            continue;
        }
        DeleteMesh(it->second);
        // Erasing returns the following entry, so the loop steps forward itself only when it keeps
        // one.
        it = _meshes.erase(it);
    }
    for (auto it = _textures.begin(); it != _textures.end();) {
        // Keeps textures used in the current or the previous frame: at frame 10, stamps 9 and 10
        // stay and 8 goes. A dropped texture that is needed later is uploaded again by TextureFor.
        if (it->second.lastFrame + 1 >= _frame) {
            ++it;
            continue;
        }
        glDeleteTextures(1, &it->second.id);
        it = _textures.erase(it);
    }
}

} // namespace Engine
