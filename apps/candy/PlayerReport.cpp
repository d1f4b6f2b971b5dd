/*
 * Prints what the run played, then works out its exit code. The session's last line and the
 * summary come before the checks, so a failed run prints them too. The checks stop at the first
 * failure: the session's own verdict, then the screenshot, then the bot's levels.
 */
#include "PlayerReport.h"

#include <cstdio>

#include "PlayerBackend.h"
#include "PlayerSession.h"

#include "Platform/Content/SceneManager.h"
#include "Platform/Runtime/Application.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"

using namespace Engine;

namespace Candy {
namespace {

size_t CountObjects(const Scene& scene) {
    size_t count = 0;
    // The lambda receives itself as `self` because it has no name of its own to call, and the
    // recursion needs the written return type. A root with two childless children counts as 3.
    auto walk = [&](auto& self, const SceneObject& object) -> void {
        ++count;
        for (const auto& child : object.Children())
            self(self, *child);
    };
    for (const auto& root : scene.Roots())
        walk(walk, *root);
    return count;
}

void PrintPlayed(const PlayerLoopResult& result, World& world) {
    std::printf("Played scene '%s' for %llu frames (%.2f s of game time); %zu objects in it, %zu kept across "
                "loads; target frame rate %d\n",
                world.Scenes().ActiveScene().name.c_str(), static_cast<unsigned long long>(result.frames),
                Time::GameTime(), CountObjects(world.ActiveScene()), CountObjects(world.KeptScene()),
                Application::TargetFrameRate());
}

} // namespace

int PlayerReport::Finish(const PlayerOptions& options, const PlayerLoopResult& result, World& world,
                         PlayerSession& session, const PlayerBackend& backend) {
    session.PrintEnd(world);
    PrintPlayed(result, world);
    if (std::optional<int> exit = session.Finish()) return *exit;
    if (!options.screenshot.empty() && !backend.ScreenshotWritten()) {
        std::fprintf(stderr, "No screenshot written to %s\n", options.screenshot.c_str());
        return 1;
    }
    const AutoplayBackend& player = session.Player();
    // Looked at only when the bot was given levels: with autoplay 3 and 2 won, the line reads "won
    // 2 of 3" and the code is 1.
    if (options.autoplay > 0 && !player.AllSucceeded()) {
        std::printf("The bot won %d of %d levels\n", player.LevelsWon(), options.autoplay);
        return 1;
    }
    return 0;
}

} // namespace Candy
