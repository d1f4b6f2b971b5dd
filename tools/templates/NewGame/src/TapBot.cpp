/*
 * Passes event pumping through to the wrapped backend first, then queues touches at the screen
 * centre while a current level exists. Returning false hands the end of the run, whether from the
 * inner backend or a win, to the caller.
 */
#include "TapBot.h"

#include "Managers/LevelManager.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Rendering/Camera.h"
#include "Platform/Runtime/World.h"

using Game::Scripts::Play::Level;

bool TapBot::PumpEvents(Engine::World& world) {
    if (!_inner.PumpEvents(world)) return false;
    const Engine::Ref<Velmora::Managers::LevelManager> manager = Engine::FindComponent<Velmora::Managers::LevelManager>();
    const Engine::Ref<Level> level = manager ? manager->CurrentLevel() : Engine::Ref<Level>();
    if (!level) return true;
    if (level->state == Level::State::Succeed) {
        _won = true;
        return false;
    }
    // Down on one frame and up on the next, as a quick tap is.
    constexpr uint64_t FramesBetweenTaps = 30;
    // Frames without a level don't count. Counts 30 and 60 press, 31 and 61 release.
    const uint64_t phase = ++_frame % FramesBetweenTaps;
    if (phase > 1) return true;
    Engine::InputEvent event;
    event.type = phase == 0 ? Engine::InputEvent::Type::TouchDown : Engine::InputEvent::Type::TouchUp;
    event.position = Engine::Camera::ScreenSize() * 0.5f;
    world.GetInput().Queue(event);
    return true;
}
