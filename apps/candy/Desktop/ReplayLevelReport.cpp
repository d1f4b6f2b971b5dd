/*
 * Prints a line when the current level is first seen finished, then passes the end of the frame on
 * to the wrapped backend. A finished level can stay current for many frames, so the id of the last
 * one reported is kept to print it once. The printed frame number and transform hash let the
 * output of two runs be compared as text.
 */
#include "ReplayLevelReport.h"

#include <cstdio>

#include "Managers/Level.h"
#include "Managers/LevelManager.h"
#include "Platform/Replay/TransformHash.h"
#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"

namespace Candy {

using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

void ReplayLevelReport::EndFrame(Engine::World& world) {
    // A lookup, never Instance(): the report must not create a manager the game did not make.
    if (Engine::Ref<LevelManager> manager = Engine::FindComponent<LevelManager>()) {
        Engine::Ref<Level> level = manager->CurrentLevel();
        if (level && level->IsFinished() && level->Id() != _reportedLevel) {
            _reportedLevel = level->Id();
            std::printf("Level %d %s on frame %llu (displayed level %d), transform hash %016llx\n",
                        manager->CurrentLevelIdx(), level->state == Level::State::Succeed ? "won" : "lost",
                        static_cast<unsigned long long>(Engine::Time::FrameCount()),
                        manager->DisplayingLevelIdx(),
                        static_cast<unsigned long long>(Engine::TransformHash::Of(world)));
            std::fflush(stdout);
        }
    }
    // Comes after the report, so the hash is taken before the inner backend does its own
    // end-of-frame work.
    _inner.EndFrame(world);
}

void ReplayLevelReport::PrintEnd(const Engine::World& world) {
    std::printf("Session ended on frame %llu, transform hash %016llx\n",
                static_cast<unsigned long long>(Engine::Time::FrameCount()),
                static_cast<unsigned long long>(Engine::TransformHash::Of(world)));
}

} // namespace Candy
