/*
 * Feeds a world input that was filed beforehand under frame numbers, and runs its frames with no
 * window. The touch, mouse, scroll and key methods build an event and pass it to Script, which
 * files it by frame. PumpEvents hands over the batch due for the coming frame, and EndFrame moves
 * the count on which both depend, so each frame needs the two calls in that order.
 */
#include "Platform/Backends/Headless/HeadlessBackend.h"

#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/World.h"

namespace Engine {
namespace {
InputEvent Event(InputEvent::Type type, int id = 0, Vec2 position = {}, KeyCode key = KeyCode::None) {
    InputEvent event;
    event.type = type;
    event.id = id;
    event.position = position;
    event.key = key;
    return event;
}
} // namespace

std::unique_ptr<HeadlessBackend> HeadlessBackend::Create(const BackendRequest& request, std::string*) {
    return std::make_unique<HeadlessBackend>(request.frameTime, request.touch);
}

void HeadlessBackend::Script(uint64_t frame, const InputEvent& event) {
    // _framesRun counts finished frames, so with 3 finished, a frame of 0 files the event under 4.
    // Events for one frame keep the order they were scripted in.
    _script[frame == 0 ? _framesRun + 1 : frame].push_back(event);
}

void HeadlessBackend::TouchDown(int finger, Vec2 position, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::TouchDown, finger, position));
}
void HeadlessBackend::TouchMove(int finger, Vec2 position, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::TouchMove, finger, position));
}
void HeadlessBackend::TouchUp(int finger, Vec2 position, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::TouchUp, finger, position));
}
void HeadlessBackend::MouseDown(int button, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::MouseDown, button));
}
void HeadlessBackend::MouseUp(int button, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::MouseUp, button));
}
void HeadlessBackend::MouseMove(Vec2 position, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::MouseMove, 0, position));
}
void HeadlessBackend::Scroll(Vec2 delta, uint64_t frame) {
    InputEvent event = Event(InputEvent::Type::Scroll);
    event.scroll = delta;
    Script(frame, event);
}
void HeadlessBackend::KeyDown(KeyCode key, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::KeyDown, 0, {}, key));
}
void HeadlessBackend::KeyUp(KeyCode key, uint64_t frame) {
    Script(frame, Event(InputEvent::Type::KeyUp, 0, {}, key));
}

bool HeadlessBackend::PumpEvents(World& world) {
    InputSystem& input = world.GetInput();
    input.touchSupported = _touchSupported;
    auto it = _script.find(_framesRun + 1);
    if (it != _script.end()) {
        for (const InputEvent& event : it->second)
            input.Queue(event);
        // Removed once queued, so a batch is delivered a single time.
        _script.erase(it);
    }
    return !Application::QuitRequested();
}

// Stops early once quitting is requested; the events due for that frame are already queued by
// then, but the frame is neither run nor counted.
void HeadlessBackend::Run(World& world, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        if (!PumpEvents(world)) return;
        world.RunFrame(NextFrameTime());
        EndFrame(world);
    }
}

} // namespace Engine
