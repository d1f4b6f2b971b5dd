#pragma once
// Wraps the player's backend: after the platform's own events it adds the candy bot's finger, as touch events
// into the same input path, and reports every level the bot finishes. It can also jump to one level once the
// game has loaded its first (for designers), without touching the stored progress.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Gameplay/Candy/CandyBot.h"
#include "Managers/Level.h"
#include "Platform/Runtime/Backend.h"
#include "Platform/Objects/Ref.h"

class AutoplayBackend final : public Engine::Backend {
public:
    // A level the bot has not finished after this many frames counts as failed.
    static constexpr uint64_t LevelFrameLimit = 60 * 120;

    // `levels` 0 plays nobody's finger but the platform's; `startLevel` jumps to that level index.
    AutoplayBackend(Engine::Backend& inner, int levels, std::optional<int> startLevel);

    // Taps the middle of the active object named `objectName` on frame `frame` (pictures of menus).
    void AddTap(std::string objectName, uint64_t frame) { _taps.push_back({std::move(objectName), frame}); }
    // Keeps the session going, without the bot's finger, once its levels are played (the frame budget ends it).
    void StayAfterLevels() { _stay = true; }

    bool PumpEvents(Engine::World& world) override;
    float NextFrameTime() override { return _inner.NextFrameTime(); }
    void EndFrame(Engine::World& world) override { _inner.EndFrame(world); }
    bool TouchSupported() const override { return _inner.TouchSupported(); }

    int LevelsWon() const { return _finished - _failed; }
    bool AllSucceeded() const { return _failed == 0 && _finished == _levels; }

private:
    struct LevelRun {
        Engine::Ref<Game::Scripts::Play::Level> level;
        int templateIndex = 0;
        int displayedNumber = 0;
        uint64_t frames = 0;
        uint64_t lickFrames = 0;
        uint64_t crackFrames = 0;
    };

    void JumpToStartLevel();
    // Counts this frame against the level being played; true once it is over (and reported).
    bool Track();
    void Finish(const char* result);
    void MoveFinger(Engine::World& world);
    void ScriptedTaps(Engine::World& world);

    struct Tap {
        std::string objectName;
        uint64_t frame;
    };

    Engine::Backend& _inner;
    int _levels;
    std::optional<int> _startLevel;
    CandyBot _bot;
    LevelRun _run;
    Engine::Ref<Game::Scripts::Play::Level> _reported;
    uint64_t _framesWithoutLevel = 0;
    int _finished = 0;
    int _failed = 0;
    std::vector<Tap> _taps;
    uint64_t _frame = 0;
    Engine::Vec2 _tapAt;
    bool _stay = false;
    bool _done = false;
};
