// Pictures: a known scene rendered offscreen (SDL's offscreen driver, Mesa through EGL), checked at a few
// pixels with room for rasteriser noise.
#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/Backends/Sdl/GlContext.h"
#include "Platform/Content/Resources.h"
#include "Platform/Rendering/GltfFile.h"
#include "Platform/Rendering/ImageFile.h"
#include "Platform/Rendering/Light.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshBuilder.h"
#include "Platform/Rendering/MeshHolder.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/Renderer.h"
#include "Platform/Rendering/Screenshot.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/CaseName.h"
#include "Support/OffscreenWorld.h"

using namespace Engine;

namespace {

// Draws small scenes into a 64 x 96 surface and reads pixels back to compare them with colours
// worked out by hand. The fixture makes the renderer and a fixed camera, helpers put meshes and
// materials into the world, and `Project` tells which pixel a world point lands on. Running a
// frame draws and updates the renderer's statistics, so pixel reads and counts refer to the latest
// frame. The later tests compare whole pictures: after a warm-up, after a save, and when a still
// scene is copied in instead of being drawn again.
constexpr Color Sky{0.1f, 0.2f, 0.3f, 1};
// The camera looks along +Z from here, so a smaller z is nearer to it.
constexpr Vec3 Eye{0, 0, -5};
// Moved by a test to move the camera.
Vec3 eyeOffset;

::testing::AssertionResult Near(Color actual, Color expected) {
    return Testing::NearColor(actual, expected);
}

class OffscreenRender : public Testing::OffscreenWorld<64, 96> {
protected:
    // Order matters: the context must exist before the renderer is made, and the renderer must be
    // ready before a view source is set on it.
    void SetUp() override {
        RequireContext();
        // A skip inside `RequireContext` ends only that call, so this function has to return by
        // itself.
        if (IsSkipped()) return;
        renderer = &world->AddService<Renderer>(Width, Height);
        ASSERT_TRUE(renderer->Ready()) << renderer->Error();
        // The offset lives outside the fixture and would carry over from a test that moved the
        // camera.
        eyeOffset = {};
        // The function is asked for the view as frames are drawn, so a change to `eyeOffset` shows
        // without setting the source again.
        renderer->SetViewSource([](int width, int height) {
            RenderView view = RenderView::Perspective(Eye + eyeOffset, Quat::Identity(), 60,
                                                      static_cast<float>(width) / static_cast<float>(height));
            view.clearColor = Sky;
            return view;
        });
        // Texture names such as "Textures/Stripes.png" are looked up in this temporary folder,
        // where the tests write their files.
        UseAssets(folder.Path());
    }

    // The material is handed over to the world's resources, and the returned reference lets a test
    // go on changing it between frames.
    Material& MakeMaterial(Color color, bool lit = false, bool transparent = false) {
        auto material = std::make_unique<Material>();
        material->color = color;
        material->lit = lit;
        material->transparent = transparent;
        return static_cast<Material&>(
            world->Resources().Add("Test/Material" + std::to_string(++_count), std::move(material)));
    }
    // Takes a plain function pointer, so a builder with another signature needs a small wrapper
    // like `Cube`, `Quad` or `FineSphere`.
    Mesh& MakeMesh(void (*build)(Mesh&, float), float size = 1) {
        auto mesh = std::make_unique<Mesh>();
        build(*mesh, size);
        return static_cast<Mesh&>(
            world->Resources().Add("Test/Mesh" + std::to_string(++_count), std::move(mesh)));
    }
    // Adds the mesh and the material to a new object; several objects may share either of them.
    Ref<SceneObject> Show(Mesh& mesh, Material* material, Vec3 position) {
        Ref<SceneObject> object = SceneObject::Create("Shown");
        object->transform().SetPosition(position);
        object->AddComponent<MeshHolder>()->mesh = Ref<Mesh>(&mesh);
        object->AddComponent<MeshRenderer>()->material = Ref<Material>(material);
        return object;
    }
    static void Cube(Mesh& mesh, float size) { MeshBuilder::Cube(mesh, size); }
    static void Quad(Mesh& mesh, float size) { MeshBuilder::Quad(mesh, size); }

    // Where a world point lands on the surface.
    static Vec2 Project(Vec3 point) {
        const RenderView view =
            RenderView::Perspective(Eye, Quat::Identity(), 60, float(Width) / float(Height));
        const Vec3 ndc = (view.projection * view.view).MultiplyPoint(point);
        return {(ndc.x * 0.5f + 0.5f) * Width, (ndc.y * 0.5f + 0.5f) * Height};
    }
    // Draws nothing, so several calls after one `Frame` look at the same picture. Fractions are
    // cut off to reach the pixel, and the point must lie inside the surface.
    Color PixelAt(Vec2 at) const {
        return Screenshot::Read(Width, Height).At(static_cast<int>(at.x), static_cast<int>(at.y));
    }
    Color Frame(Vec2 at) {
        RunFrames(1);
        return PixelAt(at);
    }

    Renderer* renderer = nullptr;
    Testing::TempFolder folder;
    // Shared by materials and meshes, and raised before use, so that no two resources of a test
    // get the same name.
    int _count = 0;
};

const Vec2 Centre{OffscreenRender::Width / 2.0f, OffscreenRender::Height / 2.0f};

TEST_F(OffscreenRender, TheBackgroundIsTheClearColourAndAMeshItsColourWhereItProjects) {
    Mesh& cube = MakeMesh(Cube, 0.5f);
    Material& red = MakeMaterial(Color::Red());
    Ref<SceneObject> object = Show(cube, &red, {});
    // Right, up and farther: a flipped axis or a wrong projection misses the mesh.
    for (Vec3 position : {Vec3{0, 0, 0}, Vec3{1.2f, 0, 0}, Vec3{0, 1.5f, 0}, Vec3{-1, -1, 3}}) {
        object->transform().SetPosition(position);
        EXPECT_TRUE(Near(Frame(Project(position)), Color::Red())) << position.ToString();
        // The corner stays clear of the cube at all four positions.
        EXPECT_TRUE(Near(PixelAt({1, 1}), Sky));
    }
    EXPECT_EQ(renderer->Stats().drawCalls, 1);
    // Two triangles for each of the cube's six faces, counted in the last frame alone.
    EXPECT_EQ(renderer->Stats().triangles, 12);
}

TEST_F(OffscreenRender, ALitFaceIsBrightTowardsTheLightAndAmbientAwayFromIt) {
    Show(MakeMesh(Quad, 3), &MakeMaterial(Color::White(), true), {});
    Ref<SceneObject> sun = SceneObject::Create("Sun");
    Ref<Light> light = sun->AddComponent<Light>();
    light->ambient = {0.25f, 0.25f, 0.25f, 1};
    EXPECT_TRUE(Near(Frame(Centre), Color::White())); // shining along +Z, onto the quad's face
    // Half a turn about y makes the light shine towards the eye, on the back of the quad. What is
    // left is white times the ambient 0.25.
    sun->transform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(Frame(Centre), {0.25f, 0.25f, 0.25f}));
}

// Lighting is worked out at the vertices, so these shapes carry many.
void FineSphere(Mesh& mesh, float size) {
    MeshBuilder::Sphere(mesh, size, 32, 48);
}

// Seen from the eye, the middle of the sphere faces both the light and the camera, so the mirrored
// light comes straight back there and misses the eye further out.
TEST_F(OffscreenRender, AGlossySphereShowsTheHighlightWhereItMirrorsTheLightToTheEyeAndNoneWhenLitFromBehind) {
    Material& glossy = MakeMaterial({0.2f, 0.2f, 0.2f, 1}, true);
    glossy.specular = {0.5f, 0, 0, 1};
    glossy.shininess = 64;
    Show(MakeMesh(FineSphere, 3), &glossy, {});
    Ref<SceneObject> sun = SceneObject::Create("Sun");
    Ref<Light> light = sun->AddComponent<Light>(); // shining along +Z, from the eye onto the sphere
    light->ambient = Color::Black();
    light->intensity = 0.5f;
    // The base colour is grey and adds as much red as green, so the difference leaves just the red
    // highlight.
    auto redness = [](Color c) { return c.r - c.g; };
    // The first value runs the frame and the second reads from it, so their order must stay. The
    // edge point is sqrt(1.3² + 0.6²) = 1.43 from the sphere's centre.
    const Color middle = Frame(Centre), nearEdge = PixelAt(Project({1.3f, 0, -0.6f}));
    EXPECT_GT(redness(middle), 0.15f) << middle.ToString();
    EXPECT_LT(redness(nearEdge), 0.03f) << "a tight highlight stays in the middle: " << nearEdge.ToString();
    sun->transform().SetEulerAngles({0, 180, 0});
    EXPECT_TRUE(Near(Frame(Centre), Color::Black()));
    // The light is turned back to the front as well, so that a missing highlight is due to the
    // material and not to the light.
    glossy.specular = Color::Black();
    sun->transform().SetEulerAngles({0, 0, 0});
    EXPECT_LT(redness(Frame(Centre)), 0.02f) << "without a specular colour the material is matte";
}

TEST_F(OffscreenRender, AGlossyRimBrightensTheEdgesOfASphereAndNotItsMiddle) {
    // With a black base colour, whatever brightness appears has to come from the rim.
    Material& glazed = MakeMaterial(Color::Black(), true);
    glazed.rim = Color::Green();
    Show(MakeMesh(FineSphere, 3), &glazed, {});
    EXPECT_TRUE(Near(Frame(Centre), Color::Black()));
    // This point on the sphere faces almost sideways, where a rim is strong; the middle, facing
    // the eye, has none.
    const Vec2 nearEdge = Project({1.42f, 0, -0.3f});
    const Color edge = PixelAt(nearEdge);
    EXPECT_GT(edge.g, 0.3f) << edge.ToString();
    EXPECT_LT(edge.r, 0.05f) << edge.ToString();
}

TEST_F(OffscreenRender, ATiledMaterialRepeatsItsTextureWhereAClampedOneStretchesTheEdge) {
    // Left half red, right half blue; the quad's uv run to 2 across, so its right half samples 1..2.
    Bitmap stripes(4, 1, 4);
    for (int x = 0; x < 4; ++x) {
        const Color c = x < 2 ? Color::Red() : Color::Blue();
        // Four bytes per pixel, so pixel x starts at byte x * 4.
        uint8_t* p = &stripes.pixels[static_cast<size_t>(x * 4)];
        p[0] = static_cast<uint8_t>(c.r * 255), p[1] = static_cast<uint8_t>(c.g * 255);
        p[2] = static_cast<uint8_t>(c.b * 255), p[3] = 255;
    }
    std::string error;
    std::filesystem::create_directories(folder / "Textures");
    ASSERT_TRUE(ImageFile::WritePng(folder / "Textures/Stripes.png", stripes, &error)) << error;
    // The cache is shared between tests and could still hold an earlier answer for a file name, so
    // it is emptied once the file is written.
    TextureCache::Shared().Clear();
    Mesh& quad = MakeMesh(Quad, 3);
    for (Vec2& uv : quad.uv)
        uv.x *= 2;
    // The vertices were edited in place, and this tells the renderer that its copy is out of date.
    quad.MarkChanged();
    Material& clamped = MakeMaterial(Color::White());
    clamped.texture = "Textures/Stripes.png";
    Ref<SceneObject> shown = Show(quad, &clamped, {});
    // u runs 0..2 from the quad's left edge (x -1.5) to its right (x 1.5): u 0.25 and 1.25.
    const Vec2 firstQuarter = Project({-1.125f, 0, 0}), lastQuarter = Project({0.375f, 0, 0});
    const Color clampedLast = Frame(lastQuarter), clampedFirst = PixelAt(firstQuarter);
    Material& tiled = MakeMaterial(Color::White());
    tiled.texture = "Textures/Stripes.png";
    tiled.tiled = true;
    // The same object and mesh are kept, so tiling is the one thing that differs between the two
    // pairs of pixels.
    shown->GetComponent<MeshRenderer>()->material = Ref<Material>(&tiled);
    const Color tiledLast = Frame(lastQuarter), tiledFirst = PixelAt(firstQuarter);
    EXPECT_TRUE(Near(tiledFirst, clampedFirst)) << "uv below 1 reads the same either way";
    EXPECT_TRUE(Near(clampedLast, Color::Blue())) << "clamped: past 1 is the right edge";
    EXPECT_TRUE(Near(tiledLast, tiledFirst)) << "tiled: 1.25 reads like 0.25";
}

TEST_F(OffscreenRender, OpaqueMeshesAtTheSameDepthShowTheLaterInTheHierarchy) {
    // Drawn near first; equal depths must keep their order, or coplanar decals flicker from frame to frame.
    Mesh& quad = MakeMesh(Quad, 3);
    Show(quad, &MakeMaterial(Color::Green()), {0, 0, 2}); // farther, drawn after the two in front
    Show(quad, &MakeMaterial(Color::Red()), {0, 0, 0});
    Show(quad, &MakeMaterial(Color::Blue()), {0, 0, 0});
    // Repeated, because an unstable order could happen to be right in a single frame.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_TRUE(Near(Frame(Centre), Color::Blue()));
}

TEST_F(OffscreenRender, TransparentMeshesBlendBackToFrontOverTheOpaqueOnes) {
    Mesh& quad = MakeMesh(Quad, 3);
    Show(quad, &MakeMaterial(Color::Red()), {0, 0, 3});
    // Added nearest first: only sorting makes the nearer one blend last.
    Show(quad, &MakeMaterial({0, 0, 1, 0.5f}, false, true), {0, 0, 0});
    Show(quad, &MakeMaterial({0, 1, 0, 0.5f}, false, true), {0, 0, 1});
    const Color behind = Color::Lerp(Color::Red(), Color::Green(), 0.5f);
    // Red under half green is (0.5, 0.5, 0), and half blue over that is (0.25, 0.25, 0.5).
    // Blending in the order of adding would give (0.25, 0.5, 0.25).
    EXPECT_TRUE(Near(Frame(Centre), Color::Lerp(behind, Color::Blue(), 0.5f)));
}

TEST_F(OffscreenRender, AMissingTextureDrawsMagentaAndABrokenMeshAPlaceholderBox) {
    Material& textured = MakeMaterial(Color::White());
    // No such file is written to the temporary folder. The material's white would show if the
    // failure went unnoticed.
    textured.texture = "Textures/Missing.png";
    TextureCache::Shared().Clear();
    Show(MakeMesh(Quad, 3), &textured, {});
    EXPECT_TRUE(Near(Frame(Centre), {1, 0, 1}));

    Mesh& broken = MakeMesh(Quad, 3);
    // The quad has vertices 0 to 3, so this index points far outside them. The mesh must be
    // reported and replaced, not handed on for drawing.
    broken.triangles.back() = 1000;
    broken.MarkChanged();
    // Placed to one side and nearer than the magenta quad, so that the placeholder can be seen
    // beside it.
    Show(broken, &MakeMaterial(Color::Green()), {1.5f, 2, -1});
    EXPECT_TRUE(Near(Frame(Project({1.5f, 2, -1})), Color::Green()));
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "index 1000 is past the 4 vertices; showing a placeholder box"));
}

TEST_F(OffscreenRender, AGltfFileRendersLikeTheMeshItWasWrittenFrom) {
    Mesh sphere;
    MeshBuilder::Sphere(sphere, 1.5f);
    std::string error;
    ASSERT_TRUE(GltfFile::Write(folder / "Ball.gltf", sphere, &error)) << error;
    // Starts as a cube on purpose: reading must replace its contents, and the triangle count below
    // would show a leftover cube with its 12.
    Mesh& read = MakeMesh(Cube);
    ASSERT_TRUE(GltfFile::Read(folder / "Ball.gltf", read, &error)) << error;
    Show(read, &MakeMaterial(Color::Yellow()), {0.5f, -0.5f, 0});
    EXPECT_TRUE(Near(Frame(Project({0.5f, -0.5f, 0})), Color::Yellow()));
    EXPECT_EQ(renderer->Stats().triangles, static_cast<int>(sphere.triangles.size() / 3));
}

TEST_F(OffscreenRender, TheCanvasDrawsOverTheSceneInListOrder) {
    Show(MakeMesh(Quad, 3), &MakeMaterial(Color::Red()), {});
    // Held here for the whole test, since the quads refer to it by bare pointer.
    auto atlas = std::make_shared<Texture>(Bitmap(4, 4, 1));
    atlas->EditImage().Fill({1, 1, 1, 1});
    renderer->SetCanvasSource([&](UIDrawList& list) {
        const Rect all{0, 0, 1, 1};
        list.AddRect({0, 0, 32, 48}, all, Color::Blue(), nullptr, nullptr);
        // Lies inside the blue rectangle and is added after it, so green at (5, 5) proves the
        // order.
        list.AddRect({0, 0, 10, 10}, all, Color::Green(), nullptr, nullptr);
        list.AddRect({40, 70, 24, 26}, all, {1, 1, 0, 1}, nullptr, nullptr);
        // Copies the yellow quad with its place and colour and gives it the atlas. A fully covered
        // atlas leaves the yellow unchanged.
        UIQuad textured = list.Quads().back();
        textured.texture = atlas.get();
        list.AddQuad(textured);
        list.AddRect({40, 0, 24, 20}, all, {1, 1, 1, 0.5f}, nullptr, nullptr);
    });
    EXPECT_TRUE(Near(Frame({5, 5}), Color::Green()));
    EXPECT_TRUE(Near(PixelAt({20, 30}), Color::Blue()));
    EXPECT_TRUE(Near(PixelAt({30, 46}), Color::Blue())) << "a canvas quad is square to its corners";
    EXPECT_TRUE(Near(PixelAt({50, 80}), {1, 1, 0}));
    EXPECT_TRUE(Near(PixelAt({50, 10}), Color::Lerp(Sky, Color::White(), 0.5f)));
    // (37, 53) is just outside the 32 x 48 blue rectangle, so the scene shows through the canvas
    // there.
    EXPECT_TRUE(Near(PixelAt(Centre + Vec2{5, 5}), Color::Red()));
    EXPECT_EQ(renderer->Stats().canvasQuads, 5);
    // One call for the mesh, then three for the canvas: the three plain rectangles together, the
    // atlas quad, and the last plain one.
    EXPECT_EQ(renderer->Stats().drawCalls, 1 + 3); // the atlas quad breaks the run of untextured ones
}

TEST_F(OffscreenRender, AOneChannelAtlasSamplesAsWhiteWithItsCoverageInEveryRow) {
    // Coverage rising row by row over an atlas many times taller than a band of its upload, over the whole surface.
    constexpr int Side = 512;
    auto atlas = std::make_shared<Texture>(Bitmap(Side, Side, 1));
    // Row 0 holds 0 and row 511 holds 255; row 255, near the middle, holds 127.
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x)
            atlas->EditImage().pixels[static_cast<size_t>(y * Side + x)] = static_cast<uint8_t>(y * 255 / (Side - 1));
    renderer->SetCanvasSource([&](UIDrawList& list) {
        list.AddRect({0, 0, float(Width), float(Height)}, {0, 0, 1, 1}, Color::White(), nullptr, nullptr);
        // `AddRect` is used only to build a full quad. It is copied, given the atlas, and added
        // again after the list is emptied, so the plain white version is not drawn.
        UIQuad quad = list.Quads().back();
        quad.texture = atlas.get();
        list.Clear();
        list.AddQuad(quad);
    });
    RunFrames(1);
    // Finds out which end of the atlas is at the top of the picture, so the test does not depend
    // on the direction of the rows.
    const bool risesUp = PixelAt({5, Height - 1.0f}).r > PixelAt({5, 0}).r;
    for (float fraction : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f}) {
        // At 0.3 of the height the coverage is 0.3 when it rises with y and 0.7 when it falls.
        const float coverage = risesUp ? fraction : 1 - fraction;
        EXPECT_TRUE(Near(PixelAt({5, fraction * Height}), Color::Lerp(Sky, Color::White(), coverage)))
            << "at " << fraction << " of the height";
    }
}

TEST_F(OffscreenRender, DebugLinesDrawOverTheScene) {
    Show(MakeMesh(Cube, 1), &MakeMaterial(Color::Red()), {});
    RunFrames(1);
    // At z = -2 the line is in front of the cube, whose near face is at -0.5.
    const DebugLine line{{-3, 0.01f, -2}, {3, 0.01f, -2}, {1, 1, 0, 1}};
    // Called after the frame has been drawn, since the lines go on top of what the surface already
    // holds.
    renderer->DrawDebugLines(std::span<const DebugLine>(&line, 1));
    const Bitmap image = Screenshot::Read(Width, Height);
    const int row = static_cast<int>(Project(line.from).y);
    bool found = false;
    // A thin line may land one row off its computed place, so the rows on both sides count as
    // well.
    for (int y = row - 1; y <= row + 1; ++y)
        found |= Near(image.At(Width / 2, y), {1, 1, 0});
    EXPECT_TRUE(found);
}

TEST_F(OffscreenRender, AParticleBurstLightsUpAroundTheEmitter) {
    Ref<SceneObject> emitter = SceneObject::Create("Sparkles");
    Ref<ParticleSystem> sparkles = emitter->AddComponent<ParticleSystem>();
    const Color before = PixelAt(Centre);
    sparkles->startSize = 1;
    // Without speed the single particle stays on the emitter, at the centre of the picture.
    sparkles->speed = 0;
    sparkles->startColor = sparkles->endColor = Color::White();
    sparkles->Emit(1);
    const Color lit = Frame(Centre);
    EXPECT_GT(lit.r, Sky.r + 0.5f) << lit.ToString() << " before " << before.ToString();
    // The point is 0.64 from the centre: outside a disc of radius 0.5, yet inside a square
    // reaching 0.5 each way.
    EXPECT_TRUE(Near(PixelAt(Project({0.45f, 0.45f, 0})), Sky)) << "a particle is a round disc, not its square";
    EXPECT_TRUE(Near(PixelAt({1, 1}), Sky));
    EXPECT_GT(renderer->Stats().particles, 0);
}

TEST_F(OffscreenRender, WarmingUpLeavesTheSurfaceClearedAndFramesDrawnAsWithout) {
    // Every program and state of the meshes and the canvas: a glossy sphere, an unlit cube behind it (drawn after
    // it), a tiled textured quad, a transparent quad over them, a canvas with an atlas quad.
    Bitmap checks(2, 2, 4);
    // `i / 4` is the pixel and `i % 4` the channel. Pixels 0 and 3 come out white, the others
    // dark, and every alpha is 255.
    for (size_t i = 0; i < checks.pixels.size(); ++i)
        checks.pixels[i] = (i / 4) % 3 == 0 || i % 4 == 3 ? 255 : 40;
    std::string error;
    std::filesystem::create_directories(folder / "Textures");
    ASSERT_TRUE(ImageFile::WritePng(folder / "Textures/Checks.png", checks, &error)) << error;
    TextureCache::Shared().Clear();
    Material& glossy = MakeMaterial({0.3f, 0.2f, 0.2f, 1}, true);
    glossy.specular = {0.5f, 0.5f, 0, 1};
    glossy.rim = {0, 0.3f, 0, 1};
    Show(MakeMesh(FineSphere, 1.5f), &glossy, {-0.6f, 0.8f, 0});
    Show(MakeMesh(Cube, 1), &MakeMaterial(Color::Green()), {0.9f, 1.4f, 2});
    Material& tiled = MakeMaterial(Color::White(), true);
    tiled.texture = "Textures/Checks.png";
    tiled.tiled = true;
    Mesh& quad = MakeMesh(Quad, 2);
    // With uv up to 3 the texture repeats, so the tiled state is really used.
    for (Vec2& uv : quad.uv)
        uv *= 3;
    quad.MarkChanged();
    Show(quad, &tiled, {0, -1.2f, 1});
    Show(MakeMesh(Quad, 1.5f), &MakeMaterial({0, 0, 1, 0.5f}, false, true), {0.4f, -0.6f, -0.5f});
    auto atlas = std::make_shared<Texture>(Bitmap(4, 4, 1));
    atlas->EditImage().Fill({1, 1, 1, 1});
    renderer->SetCanvasSource([&](UIDrawList& list) {
        list.AddRect({40, 70, 20, 20}, {0, 0, 1, 1}, {1, 1, 0, 1}, nullptr, nullptr);
        UIQuad textured = list.Quads().back();
        textured.texture = atlas.get();
        list.AddQuad(textured);
    });
    // Otherwise a later frame could be a copy of a kept picture, and the comparison would say
    // nothing about drawing.
    renderer->SetKeepStillScene(false);
    RunFrames(1);
    const Bitmap drawn = Screenshot::Read(Width, Height);
    // A few pixels off the cube's middle, and read before the warm-up so that the picture used for
    // comparison is known to be right.
    ASSERT_TRUE(Near(drawn.At(static_cast<int>(Project({0.9f, 1.4f, 2}).x) + 3,
                              static_cast<int>(Project({0.9f, 1.4f, 2}).y) + 3),
                     Color::Green()))
        << "an unlit mesh drawn after a lit one keeps its own colour";

    renderer->Warm();
    const Bitmap warmed = Screenshot::Read(Width, Height);
    bool uniform = true;
    // Each byte is compared with the same channel of the first pixel, so one colour over the whole
    // surface passes, whichever colour it is.
    for (size_t i = 4; i < warmed.pixels.size(); ++i)
        uniform &= warmed.pixels[i] == warmed.pixels[i % 4];
    EXPECT_TRUE(uniform) << "the warm-up's draws are cleared away";
    RunFrames(1);
    const Bitmap after = Screenshot::Read(Width, Height);
    // Compared byte for byte, with no tolerance: the same scene drawn by the same driver has to
    // repeat exactly.
    EXPECT_TRUE(std::equal(drawn.pixels.begin(), drawn.pixels.end(), after.pixels.begin()))
        << "the warm-up leaves no state behind that changes a frame";
}

TEST_F(OffscreenRender, AScreenshotHoldsTheFrame) {
    // Off the middle, so that a picture turned over or a band out of place shows.
    Show(MakeMesh(Cube, 1), &MakeMaterial(Color::Green()), {0.6f, 1.1f, 0});
    RunFrames(1);
    std::string error;
    ASSERT_TRUE(Screenshot::Save(folder / "shot.png", Width, Height, &error)) << error;
    Bitmap shot;
    ASSERT_TRUE(ImageFile::Read(folder / "shot.png", shot, &error)) << error;
    ASSERT_EQ(shot.width, Width);
    ASSERT_EQ(shot.height, Height);
    const Bitmap frame = Screenshot::Read(Width, Height);
    // PNG loses nothing, so the file must match the surface exactly, with its rows in the same
    // order.
    EXPECT_TRUE(std::equal(shot.pixels.begin(), shot.pixels.end(), frame.pixels.begin()));
    const Vec2 cube = Project({0.6f, 1.1f, 0});
    EXPECT_TRUE(Near(shot.At(static_cast<int>(cube.x), static_cast<int>(cube.y)), Color::Green()));
    EXPECT_TRUE(Near(shot.At(2, 2), Sky));

    // The folder does not exist. Saving has to report failure, and the message has to name the
    // path.
    EXPECT_FALSE(Screenshot::Save(folder / "no-such-folder" / "shot.png", Width, Height, &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

// A still scene: a lit, textured quad behind a red cube above the middle (so that a picture upside down shows).
class StillSceneRender : public OffscreenRender {
protected:
    void SetUp() override {
        OffscreenRender::SetUp();
        // The base setup returned early when skipped, without a renderer or a scene to build on.
        if (IsSkipped()) return;
        Bitmap pale(2, 2, 4);
        pale.Fill({0.8f, 0.8f, 0.8f, 1});
        std::string error;
        std::filesystem::create_directories(folder / "Textures");
        ASSERT_TRUE(ImageFile::WritePng(folder / "Textures/Pale.png", pale, &error)) << error;
        TextureCache::Shared().Clear();
        backdrop = &MakeMaterial(Color::White(), true);
        backdrop->texture = "Textures/Pale.png";
        Show(MakeMesh(Quad, 6), backdrop, {0, 0, 2});
        cubeMesh = &MakeMesh(Cube, 1);
        cubeMaterial = &MakeMaterial(Color::Red());
        cube = Show(*cubeMesh, cubeMaterial, {0, 0.8f, 0});
        sun = SceneObject::Create("Sun");
        // With black ambient the backdrop's brightness depends on the light's direction alone, so
        // turning the light is sure to show.
        sun->AddComponent<Light>()->ambient = Color::Black();
    }
    // Both halves are needed: some meshes came from the kept picture and none was drawn. With a
    // moving object in the scene, copied and drawn meshes occur together.
    bool WholeSceneCopied() const { return renderer->Stats().meshesCopied > 0 && renderer->Stats().meshes == 0; }
    // Runs frames until the scene's picture is copied in (within a fifth of a second), and returns the frame.
    Bitmap StillFrame() {
        // The test comes before the frame, so a scene that is already copied in runs no further
        // frame. The limit of 14 keeps a failure from looping forever.
        for (int frame = 0; frame < 14 && !WholeSceneCopied(); ++frame)
            RunFrames(1);
        EXPECT_TRUE(WholeSceneCopied());
        return Screenshot::Read(Width, Height);
    }
    // Frames with a blade through the backdrop, half behind it, turning from side to side over the still
    // backdrop and cube, until their picture is copied in.
    void TurnABladeThroughTheBackdrop() {
        // The quad is 2 wide, so at 50 degrees its edges reach about 0.77 before and behind z =
        // 1.9 and cut through the backdrop at z = 2. Wrong depth in the copied picture would show
        // there.
        Ref<SceneObject> blade = Show(MakeMesh(Quad, 2), &MakeMaterial(Color::Green()), {0, -0.8f, 1.9f});
        // Expects that the previous frame copied nothing; if it did, the loop ends before the
        // blade has been drawn.
        for (int frame = 0; frame < 14 && renderer->Stats().meshesCopied == 0; ++frame) {
            // A new angle in every frame keeps the blade itself from counting as still.
            blade->transform().SetEulerAngles({0, frame % 2 ? -50.0f : 50.0f, 0});
            RunFrames(1);
        }
    }

public: // what the table's changes reach
    // Public because the functions in the table of changes are not members of the class.
    Material* backdrop = nullptr;
    Mesh* cubeMesh = nullptr;
    Material* cubeMaterial = nullptr;
    Ref<SceneObject> cube, sun;
};

::testing::AssertionResult SamePicture(const Bitmap& a, const Bitmap& b) {
    int off = 0;
    // Expects two pictures of the same size, and counts channel values, not pixels.
    for (size_t i = 0; i < a.pixels.size(); ++i)
        off += std::abs(int(a.pixels[i]) - int(b.pixels[i])) > 1; // the kept picture may round a level apart
    if (off == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << off << " channel values differ";
}

TEST_F(StillSceneRender, AStillSceneIsCopiedInOnceItHasStoodAFewFramesLookingAsDrawnWhileTheCanvasStillMoves) {
    float handX = 0;
    // The rectangle's place is read from `handX` each time the list is built, so changing the
    // variable moves it.
    renderer->SetCanvasSource([&](UIDrawList& list) {
        list.AddRect({handX, 0, 8, 8}, {0, 0, 1, 1}, Color::Green(), nullptr, nullptr);
    });
    RunFrames(1);
    EXPECT_EQ(renderer->Stats().meshesCopied, 0);
    const Bitmap drawn = Screenshot::Read(Width, Height);
    RunFrames(3);
    // Four frames have run by now, counting the first one.
    EXPECT_EQ(renderer->Stats().meshesCopied, 0) << "a scene still for a few frames only is drawn";
    EXPECT_TRUE(SamePicture(StillFrame(), drawn));
    EXPECT_EQ(renderer->Stats().meshes, 0);
    handX = 40;
    RunFrames(1);
    EXPECT_TRUE(WholeSceneCopied()) << "the canvas is not part of the scene's picture";
    // The rectangle now covers x from 40 to 48, and its old place at 0 to 8 must be free again.
    EXPECT_TRUE(Near(PixelAt({44, 4}), Color::Green()));
    EXPECT_FALSE(Near(PixelAt({4, 4}), Color::Green()));

    renderer->SetKeepStillScene(false);
    RunFrames(3);
    EXPECT_EQ(renderer->Stats().meshesCopied, 0);
    // Switched off, the renderer draws the backdrop and the cube again, even though nothing has
    // moved.
    EXPECT_EQ(renderer->Stats().meshes, 2);
}

TEST_F(StillSceneRender, AMovingMeshIsDrawnOverTheStillOnesBehindItWhichAreCopiedInWithTheirDepth) {
    TurnABladeThroughTheBackdrop();
    // The backdrop and the cube are copied, and the blade is the one mesh drawn.
    EXPECT_EQ(renderer->Stats().meshesCopied, 2);
    EXPECT_EQ(renderer->Stats().meshes, 1);
    const Bitmap copied = Screenshot::Read(Width, Height);
    // The blade keeps its last angle, so this frame draws in full the very scene that was just put
    // together from the copy.
    renderer->SetKeepStillScene(false);
    RunFrames(1);
    EXPECT_TRUE(SamePicture(Screenshot::Read(Width, Height), copied));
}

TEST_F(StillSceneRender, InAViewportTheCopiedPicturesLandWhereTheSceneIsDrawn) {
    renderer->SetViewSource([](int, int) {
        RenderView view = RenderView::Perspective(Eye, Quat::Identity(), 60, 40.0f / 60.0f);
        view.clearColor = Sky;
        // Smaller than the surface and away from its corner, so a copy that ignored the offset or
        // the size would land elsewhere. 40 x 60 has the same aspect as the whole surface.
        view.viewport = {8, 30, 40, 60};
        return view;
    });
    // Compares the current picture with the same scene drawn in full, then allows keeping again.
    // Its last frame copies nothing, which the blade's loop needs in order to start.
    auto drawnAlike = [&] {
        const Bitmap copied = Screenshot::Read(Width, Height);
        renderer->SetKeepStillScene(false);
        RunFrames(1);
        renderer->SetKeepStillScene(true);
        return SamePicture(Screenshot::Read(Width, Height), copied);
    };
    StillFrame();
    EXPECT_TRUE(drawnAlike());
    TurnABladeThroughTheBackdrop();
    EXPECT_EQ(renderer->Stats().meshesCopied, 2);
    EXPECT_TRUE(drawnAlike());
}

// `change` is a plain function pointer, so the entries cannot capture anything and reach the scene
// through the fixture they are given.
struct SceneChange {
    std::string name;
    void (*change)(StillSceneRender&);
};

class StillSceneChange : public StillSceneRender, public ::testing::WithParamInterface<SceneChange> {};

TEST_P(StillSceneChange, ShowsOnTheNextFrame) {
    // The change must meet a scene that is already kept; otherwise it would be drawn anyway and
    // prove nothing.
    const Bitmap before = StillFrame();
    GetParam().change(*this);
    RunFrames(1);
    // One frame is all it gets: an outdated picture must not be shown even once.
    EXPECT_FALSE(WholeSceneCopied());
    const Bitmap changed = Screenshot::Read(Width, Height);
    EXPECT_FALSE(SamePicture(changed, before)) << "the change is not seen";
    // The new picture has to be kept after the change, not the old one brought back.
    EXPECT_TRUE(SamePicture(StillFrame(), changed)) << "the changed scene is kept in its turn";
}

INSTANTIATE_TEST_SUITE_P(
    OffscreenRender, StillSceneChange,
    ::testing::Values(
        SceneChange{"an object moves", [](StillSceneRender& t) { t.cube->transform().SetPosition({1, 0, 0}); }},
        SceneChange{"a material's colour changes", [](StillSceneRender& t) { t.cubeMaterial->color = Color::Blue(); }},
        SceneChange{"a mesh is edited",
                    [](StillSceneRender& t) {
                        for (Vec3& vertex : t.cubeMesh->vertices)
                            vertex = vertex * 2;
                        // The vertices are changed in place, so this call is what announces the
                        // edit.
                        t.cubeMesh->MarkChanged();
                    }},
        SceneChange{"a texture is edited",
                    [](StillSceneRender& t) {
                        // The material gives out its texture as const, and the test needs to edit
                        // that very texture, not another with the same picture.
                        Texture& pale = const_cast<Texture&>(t.backdrop->MainTexture());
                        pale.EditImage().Fill({0, 1, 0, 1});
                        pale.MarkChanged();
                    }},
        SceneChange{"the light turns", [](StillSceneRender& t) { t.sun->transform().SetEulerAngles({40, 0, 0}); }},
        SceneChange{"the camera moves", [](StillSceneRender&) { eyeOffset = {0.5f, 0, 0}; }},
        SceneChange{"an object is hidden", [](StillSceneRender& t) { t.cube->SetActive(false); }}),
    [](const ::testing::TestParamInfo<SceneChange>& info) { return Testing::CaseName(info.param.name); });

} // namespace
