#pragma once
// The test context for the engine: a fresh world per test, driven by the headless backend, with the log
// captured and content read from a test's own folder.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Content/ContentLoader.h"
#include "Platform/Content/ContentPaths.h"
#include "Platform/Log/LogCapture.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"
#include "Platform/Scene/Transform.h"

namespace Engine::Testing {

class HeadlessWorld : public ::testing::Test {
protected:
    HeadlessWorld() {
        Application::ResetForNewRun();
        world = std::make_unique<World>();
    }
    ~HeadlessWorld() override {
        world.reset();
        ContentPaths::ClearOverride();
    }

    void RunFrames(uint64_t count) { backend.Run(*world, count); }
    void RunSeconds(float seconds) {
        RunFrames(static_cast<uint64_t>(seconds / backend.NextFrameTime() + 0.5f));
    }
    // Runs frames until `seen` holds or `limit` of wall time passes (for what another thread or the kernel
    // delivers, such as file-change notices); false when it never held.
    template <typename F> bool RunFramesUntil(F seen, std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!seen()) {
            if (std::chrono::steady_clock::now() > until) return false;
            RunFrames(1);
        }
        return true;
    }
    // Scripted input lands in the next frame run.
    void TouchDown(Vec2 position, int finger = 0) { backend.TouchDown(finger, position); }
    void TouchMove(Vec2 position, int finger = 0) { backend.TouchMove(finger, position); }
    void TouchUp(Vec2 position, int finger = 0) { backend.TouchUp(finger, position); }

    // Points content loading at a folder with Build.json, Scenes/ and Resources/.
    void UseAssets(const std::filesystem::path& root) { ContentPaths::SetAssetsRoot(root); }

    // Loads a template file and instantiates it into the active scene; fails the test on content errors.
    Ref<SceneObject> Load(const std::filesystem::path& templateFile) {
        LoadedContent content = ContentLoader::LoadFile(templateFile);
        for (const std::string& error : content.errors)
            ADD_FAILURE() << error;
        if (!content.Ok() || content.roots.empty()) return {};
        return Ref<SceneObject>(&world->Adopt(std::move(content.roots.front()), world->ActiveScene()));
    }
    Ref<SceneObject> LoadText(const std::string& json) {
        LoadedContent content = ContentLoader::LoadText(json, "test.json");
        for (const std::string& error : content.errors)
            ADD_FAILURE() << error;
        if (!content.Ok() || content.roots.empty()) return {};
        return Ref<SceneObject>(&world->Adopt(std::move(content.roots.front()), world->ActiveScene()));
    }

    LogCapture log;
    HeadlessBackend backend{1.0f / 60.0f, true};
    std::unique_ptr<World> world;
};

} // namespace Engine::Testing
