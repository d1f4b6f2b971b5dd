// Textures by path: decoded once, and anything that cannot be read shows as the magenta placeholder with the
// file named in the log. Surfaces without a material are magenta too.
#include <gtest/gtest.h>

#include "Platform/Rendering/ImageFile.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MeshRenderer.h"
#include "Platform/Rendering/TextureCache.h"
#include "Platform/UI/Sprite.h"
#include "Platform/Storage/TempFolder.h"
#include "Support/HeadlessWorld.h"

using namespace Engine;

namespace {

// Points the assets folder at a temporary one and empties the process-wide texture cache before
// and after each test, so no texture or placeholder carries over from one test to the next. The
// folder member is constructed before the constructor body runs, so its path is ready there, and
// it still exists when the destructor body clears the cache.
class TextureTest : public Testing::HeadlessWorld {
protected:
    TextureTest() {
        UseAssets(folder.Path());
        TextureCache::Shared().Clear();
    }
    ~TextureTest() override { TextureCache::Shared().Clear(); }
    Testing::TempFolder folder;
};

TEST_F(TextureTest, APngLoadsWithItsPixelsBottomRowFirstAndIsCached) {
    Bitmap image(2, 2);
    image.Fill({0, 0, 1, 1});
    // Pixels are bytes in RGBA order, so the first one goes from 0,0,255,255 to 255,0,0,255. The
    // later checks find it at (0, 0) and blue still at (1, 1).
    image.pixels[0] = 255, image.pixels[2] = 0; // bottom-left red
    std::string error;
    ASSERT_TRUE(ImageFile::WritePng(folder / "two.png", image, &error)) << error;
    std::shared_ptr<const Texture> texture = Texture::Load("two.png");
    ASSERT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->GetImage().At(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(texture->GetImage().At(1, 1), Color(0, 0, 1, 1));
    // Comparing shared pointers compares addresses: the second load must return the same object,
    // not an equal copy.
    EXPECT_EQ(Texture::Load("two.png"), texture);
}

TEST_F(TextureTest, APrefetchedPngLoadsTheSamePixels) {
    Bitmap image(3, 1);
    image.Fill({0, 1, 0, 1});
    std::string error;
    ASSERT_TRUE(ImageFile::WritePng(folder / "green.png", image, &error)) << error;
    TextureCache& cache = TextureCache::Shared();
    cache.Prefetch("green.png");
    // Must hold even if the worker is already done, so a decode counts as pending until a load
    // collects it.
    EXPECT_TRUE(cache.IsDecoding("green.png"));
    cache.Prefetch("green.png"); // one decode per file
    std::shared_ptr<const Texture> texture = Texture::Load("green.png");
    EXPECT_FALSE(cache.IsDecoding("green.png"));
    ASSERT_FALSE(texture->IsPlaceholder());
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->GetImage().At(2, 0), Color(0, 1, 0, 1));
    cache.Prefetch("green.png");
    EXPECT_FALSE(cache.IsDecoding("green.png")) << "loaded already";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(TextureTest, ContentNamingATextureStartsItsDecode) {
    Bitmap image(1, 1);
    std::string error;
    std::filesystem::create_directories(folder / "Textures");
    ASSERT_TRUE(ImageFile::WritePng(folder / "Textures" / "Board.png", image, &error)) << error;
    Sprite sprite;
    sprite.texture = "Textures/Board.png";
    sprite.OnLoaded();
    EXPECT_TRUE(TextureCache::Shared().IsDecoding("Textures/Board.png"));
    // Drops the decode the sprite started; otherwise the check after the material's OnLoaded could
    // pass without the material starting one.
    TextureCache::Shared().Clear();
    Material material;
    material.texture = "Textures/Board.png";
    material.OnLoaded();
    EXPECT_TRUE(TextureCache::Shared().IsDecoding("Textures/Board.png"));
    EXPECT_FALSE(material.MainTexture().IsPlaceholder());
}

TEST_F(TextureTest, UnreadableTexturesAreMagentaPlaceholdersNamedOnceInTheLog) {
    Testing::WriteBytes(folder / "garbage.png", "not an image at all");
    struct Case {
        const char* path;
        // Text the error must contain: the full path for files inside the folder, the message
        // itself for a path that leaves it.
        std::string named;
    } cases[] = {{"missing.png", (folder / "missing.png").string()},
                 {"garbage.png", (folder / "garbage.png").string()},
                 {"../escape.png", "'../escape.png' is not a path inside the assets folder"}};
    // Decoded when first drawn, or ahead of it on a worker: the same placeholder and the same one message.
    for (const bool prefetched : {false, true}) {
        for (const Case& c : cases) {
            // Both resets are needed for each row: a placeholder cached by the first pass would
            // keep the second from logging, and an old message would spoil the count.
            TextureCache::Shared().Clear();
            log.Clear();
            const std::string row = std::string(c.path) + (prefetched ? ", prefetched" : "");
            if (prefetched) TextureCache::Shared().Prefetch(c.path);
            EXPECT_EQ(log.Count(LogLevel::Error), 0u) << row << ": a prefetch reports nothing itself";
            std::shared_ptr<const Texture> texture = Texture::Load(c.path);
            EXPECT_TRUE(texture->IsPlaceholder()) << row;
            EXPECT_EQ(texture->GetImage().At(0, 0), Color(1, 0, 1, 1)) << row;
            EXPECT_TRUE(log.Contains(LogLevel::Error, c.named))
                << ::testing::PrintToString(log.Messages(LogLevel::Error));
            // The failure is cached too, so loading again adds no second message.
            Texture::Load(c.path);
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << row;
        }
    }
}

TEST_F(TextureTest, AMaterialWithAMissingTextureSamplesThePlaceholder) {
    Material material;
    // With no texture set, the material uses the shared white texture, compared by address.
    // Setting a path afterwards must still take effect, so this first answer may not stick.
    EXPECT_EQ(&material.MainTexture(), Texture::White().get());
    material.texture = "Textures/Nowhere.png";
    EXPECT_TRUE(material.MainTexture().IsPlaceholder());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere.png"));
}

TEST_F(TextureTest, AMeshRendererWithoutAMaterialIsUnlitMagentaAndNamedOnce) {
    Ref<SceneObject> object = SceneObject::Create("Bare");
    Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    const Material& material = renderer->EffectiveMaterial();
    EXPECT_EQ(material.color, Color(1, 0, 1, 1));
    EXPECT_FALSE(material.lit);
    // Asked a second time only to show that the error is not logged again.
    renderer->EffectiveMaterial();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Bare (MeshRenderer) has no material"));
}

} // namespace
