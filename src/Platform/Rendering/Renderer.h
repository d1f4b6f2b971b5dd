#pragma once
// The forward renderer (OpenGL ES 3.0), an engine service drawing in step 9 of the frame: opaque meshes, then
// transparent ones back to front, then particles, then the canvas pass on top. Debug lines are drawn over
// that by DrawDebugLines from the debug-draw phase. It needs the backend's GL context to be current for its
// whole life and keeps GPU copies of meshes and textures, refreshed when their version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Rendering/DebugLine.h"
#include "Platform/Rendering/GlTypes.h"
#include "Platform/Rendering/RenderView.h"
#include "Platform/Rendering/StillScene.h"
#include "Platform/Runtime/EngineService.h"
#include "Platform/UI/UIDrawList.h"

namespace Engine {

struct Bitmap;
class Font;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;
class SceneObject;
class Sprite;
class Shader;
class Texture;

// What the last frame cost the GPU driver, for benchmarks and tests.
struct RenderStats {
    int drawCalls = 0;
    int meshes = 0;
    int triangles = 0;
    int particles = 0;
    int canvasQuads = 0;
    int debugLines = 0;
    // Meshes whose picture was copied in from the last frames (meshes, triangles and draw calls leave them out).
    int meshesCopied = 0;
};

class Renderer : public EngineService {
public:
    // Builds the shaders in the current context; on failure Ready() is false, Error() says why and frames are
    // not drawn.
    Renderer(int surfaceWidth, int surfaceHeight);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Ready() const { return _ready; }
    // The box shown for a mesh that cannot be: made once, on first use. A renderer built on a thread other
    // than the world's (BackendOpening) finds it made there beforehand, so that thread makes no engine object.
    static const Mesh& PlaceholderSource();
    const std::string& Error() const { return _error; }

    // The backend reports the drawable size in pixels (it changes when the window is resized).
    void SetSurfaceSize(int width, int height);
    int SurfaceWidth() const { return _surfaceWidth; }
    int SurfaceHeight() const { return _surfaceHeight; }

    // Where each frame's view comes from; without a source, MainCameraView.
    using ViewSource = std::function<RenderView(int surfaceWidth, int surfaceHeight)>;
    void SetViewSource(ViewSource source) { _viewSource = std::move(source); }
    // The main camera's view and projection (aspect from the surface); without a camera component, a
    // 60-degree view from the pose of the object tagged "MainCamera" (or the origin).
    static RenderView MainCameraView(int surfaceWidth, int surfaceHeight);

    // Fills the canvas pass once per frame, after the scene, into a cleared list that keeps its capacity.
    // Without a source every active canvas is drawn.
    using CanvasSource = std::function<void(UIDrawList& list)>;
    void SetCanvasSource(CanvasSource source) { _canvasSource = std::move(source); }

    // Draws world-space segments over the frame just rendered, with its view and no depth test. Call in step
    // 9 after rendering: from a debug-draw service or OnDebugDraw.
    void DrawDebugLines(std::span<const DebugLine> lines);

    // Has the driver build now what the first frames' draws would otherwise have it build as they go: a
    // software driver makes machine code for each program with each pipeline state and kind of texture it is
    // first drawn with, and pages its compiler in on the first. One tiny draw of each program in each state the
    // frames use, into the bound framebuffer, which is then cleared; no content is needed. Call right after
    // making the renderer, on the thread that holds the context. Does nothing on the page.
    void Warm();

    void Render() override;
    // With debug drawing on, draws what DebugDraw collected this frame (spheres and boxes as wire lines).
    void DebugDraw() override;
    // Frees GPU copies of meshes that no longer exist and textures unused since the last frame.
    void SceneChanged() override;

    // While the scene's meshes stand still, the frame copies in their picture kept from an earlier frame (on by
    // default); off, every frame draws them, as a benchmark of drawing wants.
    void SetKeepStillScene(bool keep) { _stillScene.SetEnabled(keep); }

    const RenderStats& Stats() const { return _stats; }
    const RenderView& LastView() const { return _view; }

private:
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
        uint64_t version = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        uint64_t version = 0;
        uint64_t lastFrame = 0;
    };
    struct DrawItem {
        const GpuMesh* mesh;
        const Material* material;
        Matrix4x4 model;
        float depth;
        uint32_t order; // in hierarchy order, so that equal depths keep a stable order
    };
    // The scene's light as the mesh shaders take it.
    struct Lighting {
        Vec3 towardLight;
        Color color, ambient;
    };
    struct SpriteVertex {
        float x, y, z;
        float u, v;
        uint8_t rgba[4];
    };

    struct MeshUniforms {
        // -1 where a program lacks the uniform, which GL then ignores.
        GLint viewProjection, model, normalMatrix, color, texture, lightDirection, lightColor, ambient;
        GLint eye, specular, shininess, rim, lit, glossy;
    };
    struct MeshProgram {
        std::unique_ptr<Shader> shader;
        MeshUniforms uniforms{};
    };

    // Sprites as they are, or (particles) faded to a soft round disc: two programs rather than a uniform
    // switch, which a software rasteriser pays for at every pixel either way.
    struct SpriteProgram {
        std::unique_ptr<Shader> shader;
        GLint viewProjection = -1, texture = -1;
    };

    bool BuildShaders();
    bool BuildMeshProgram(MeshProgram& program, const char* name, const char* firstLines);
    bool BuildSpriteProgram(SpriteProgram& program, const char* name, const char* firstLines);
    void UseSprites(const SpriteProgram& program, const Matrix4x4& viewProjection);
    void Gather();
    void Collect(const MeshRenderer& renderer, const SceneObject& object);
    const GpuMesh* MeshFor(const Mesh& mesh);
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    GLuint TextureFor(const Texture& texture);
    void UploadCoverage(const Bitmap& image);
    void ApplyViewport();
    Lighting SceneLighting() const;
    StillScene::Plan DescribeScene(const Lighting& lighting);
    void DrawScene(const Lighting& lighting, const StillScene::Plan& plan);
    // Upside down: into the still scene's kept picture.
    void DrawPass(const Lighting& lighting, std::span<const DrawItem> opaque, std::span<const DrawItem> transparent,
                  bool clear, bool upsideDown);
    void DescribeMesh(const DrawItem& item);
    void UseMeshState(bool transparent);
    void DrawMeshes(std::span<const DrawItem> items, bool transparent, const Lighting& lighting);
    void UseParticleState(bool additive);
    void DrawParticles(const ParticleSystem& system, Vec3 right, Vec3 up);
    void UseCanvasState();
    void DrawCanvas();
    const Texture* TextureOf(const UIQuad& quad);
    void DrawSprites(GLenum mode, size_t first, size_t count);
    void UploadSprites();
    void PushSprite(Vec3 position, Vec2 uv, Color color);
    void ForgetTexture(const Texture& texture);
    void DeleteMesh(GpuMesh& mesh);

    bool _ready = false;
    std::string _error;
    int _surfaceWidth, _surfaceHeight;
    uint64_t _frame = 0;
    RenderView _view;
    Matrix4x4 _viewProjection = Matrix4x4::Identity();
    RenderStats _stats;
    ViewSource _viewSource;
    CanvasSource _canvasSource;

    // What a material needs of the mesh shaders, as bits: the program (textured or not) and its uniforms.
    static constexpr int LitVariant = 1, TexturedVariant = 2, GlossyVariant = 4, MeshVariants = 8;
    static int VariantOf(const Material& material);
    MeshProgram _plainMeshes, _texturedMeshes;
    SpriteProgram _flatSprites, _roundSprites;
    GLuint _spriteArray = 0, _spriteBuffer = 0;
    // Bound for tiled materials in place of the texture's own wrapping.
    GLuint _tiledSampler = 0;
    size_t _spriteCapacity = 0;

    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    GpuMesh _placeholderMesh;

    // Per-frame lists, kept between frames so steady-state frames allocate nothing.
    std::vector<DrawItem> _opaque, _transparent;
    // The opaque ones split for a still part's picture: in it, and drawn over it.
    std::vector<DrawItem> _stillItems, _movingItems;
    std::vector<const ParticleSystem*> _particleSystems;
    const Light* _light = nullptr;
    std::vector<float> _vertexScratch;
    std::vector<Vec3> _normalScratch;
    std::vector<uint8_t> _coverageBand; // a band of a glyph atlas's rows as the driver takes them
    std::vector<SpriteVertex> _sprites;
    UIDrawList _canvasList;
    std::vector<const Texture*> _canvasTextures;
    std::vector<DebugLine> _debugLines;
    StillScene _stillScene;
    bool _upsideDown = false;
    // Glyph atlases as textures, made once per font.
    // Each font's atlas, with the font's generation it was made from.
    std::unordered_map<const Font*, std::pair<uint64_t, std::unique_ptr<Texture>>> _fontTextures;
    // Sprites' textures, held while the sprite is drawn.
    std::unordered_map<const Sprite*, std::shared_ptr<const Texture>> _spriteTextures;
};

} // namespace Engine
