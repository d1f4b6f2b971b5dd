// The player: plays the first scene of the build list (or the one named) in a window, or headless.
#include <memory>
#include <optional>

#include "CommandLine.h"
#include "PlayerBackend.h"
#include "PlayerReport.h"
#include "PlayerSession.h"

#include "Platform/Audio/AudioDevice.h"
#include "Platform/Runtime/World.h"

using namespace Candy;

int main(int argc, char** argv) {
    PlayerOptions options;
    if (std::optional<int> exit = CommandLine::Parse(argc, argv, options)) return *exit;

    // What the loop reaches lives on the heap: in the browser the player loop never returns and main's stack
    // is given back. The session (a replay removes its data folder) and the backend (its GL context) outlive
    // the world, whose last flush and renderer still use them.
    auto session = std::make_unique<PlayerSession>();
    if (std::optional<int> exit = session->Open(options)) return *exit;
    std::unique_ptr<PlayerBackend> backend;
    auto world = std::make_unique<Engine::World>();
    world->debugDrawing = options.debugDraw;
    if (options.level && !PlayerSession::IsKnownLevel(*options.level)) return UsageError;
    int exitCode = 0;
    // First, while this is the process's only thread: the window's set-up may start other processes.
    backend = PlayerBackend::Create(options, *world, &exitCode);
    if (!backend) return exitCode;
    // The sound output opens while the window does, not when the level plays its first sound.
    world->AddService<Engine::AudioDevice>(std::string{}, Engine::AudioOpening::InBackground);
    if (std::optional<int> exit = session->Start(options, *world, *backend)) return *exit;

    const Engine::PlayerLoopResult result =
        backend->RunLoop(session->Run(), *world, session->FrameBudget(options));
    if (std::optional<int> exit = backend->Finish()) return *exit;
    return PlayerReport::Finish(options, result, *world, *session, *backend);
}
