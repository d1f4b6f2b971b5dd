#include "FirstInteractiveFrame.h"

#include <chrono>
#include <cstdio>

#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"

using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

namespace {
const auto ProgramStart = std::chrono::steady_clock::now();
} // namespace

double FirstInteractiveFrame::MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProgramStart).count();
}

FirstInteractiveFrame::FirstInteractiveFrame(Engine::Backend& inner, std::function<void()> onInteractive)
    : _inner(inner), _onInteractive(std::move(onInteractive)) {}

void FirstInteractiveFrame::EndFrame(Engine::World& world) {
    _inner.EndFrame(world);
    ++_frames;
    // A frame after which the run ends (its window could not open) was played by no one.
    if (_done || Engine::Application::QuitRequested()) return;
    const Engine::Ref<LevelManager> manager = Engine::FindComponent<LevelManager>();
    const Engine::Ref<Level> level = manager ? manager->CurrentLevel() : Engine::Ref<Level>();
    if (level && level->state != Level::State::NotLoaded) {
        _reached = true;
        std::printf("First interactive frame: %llu, %.1f ms after the process started\n",
                    static_cast<unsigned long long>(_frames), MillisecondsSinceStart());
        std::fflush(stdout);
    } else if (_frames < LookFrames) {
        return;
    }
    // Reached, or a scene that has shown no level by now (a kit demo) and never will: stop searching it
    // every frame.
    _done = true;
    if (_onInteractive) _onInteractive();
}
