#include "AutoplayBackend.h"

#include <cstdio>

#include "Gameplay/Candy/Crack.h"
#include "Managers/LevelManager.h"
#include "Platform/Input/InputEvent.h"
#include "Platform/Runtime/World.h"
#include "Platform/UI/RectTransform.h"
#include "UI/LevelNumber.h"

using namespace Engine;
using Game::Scripts::Play::Level;
using Velmora::Managers::LevelManager;

AutoplayBackend::AutoplayBackend(Backend& inner, int levels, std::optional<int> startLevel)
    : _inner(inner), _levels(levels), _startLevel(startLevel) {}

bool AutoplayBackend::PumpEvents(World& world) {
    if (!_inner.PumpEvents(world)) return false;
    ++_frame;
    JumpToStartLevel();
    ScriptedTaps(world);
    if (_levels == 0 || _done) return true;
    // A level the bot could not win ends the session: the levels after it would prove nothing.
    if (Track() && (_finished == _levels || _failed > 0)) {
        if (!_stay) return false;
        // The bot's finger is already up: the level ends two seconds after its last crack.
        _done = true;
        return true;
    }
    MoveFinger(world);
    return true;
}

// A finger of its own (9), pressed on one frame and lifted on the next, as a quick tap is.
void AutoplayBackend::ScriptedTaps(World& world) {
    constexpr int TapFinger = 9;
    auto touch = [&](InputEvent::Type type) {
        InputEvent event;
        event.type = type;
        event.id = TapFinger;
        event.position = _tapAt;
        world.GetInput().Queue(event);
    };
    for (const Tap& tap : _taps) {
        if (tap.frame + 1 == _frame) touch(InputEvent::Type::TouchUp);
        if (tap.frame != _frame) continue;
        SceneObject* object = world.FindObject(tap.objectName);
        const Ref<RectTransform> layout = object ? object->GetComponent<RectTransform>() : Ref<RectTransform>();
        if (!layout) {
            std::fprintf(stderr, "--tap: no active UI object '%s' on frame %llu\n", tap.objectName.c_str(),
                         static_cast<unsigned long long>(tap.frame));
            continue;
        }
        _tapAt = layout->ScreenRect().Center();
        touch(InputEvent::Type::TouchDown);
    }
}

void AutoplayBackend::JumpToStartLevel() {
    if (!_startLevel) return;
    const Ref<LevelManager> manager = FindComponent<LevelManager>();
    if (!manager || !manager->CurrentLevel()) return;
    const int level = *_startLevel;
    _startLevel.reset();
    if (manager->CurrentLevelIdx() != level) manager->LoadLevel(level);
}

bool AutoplayBackend::Track() {
    const Ref<LevelManager> manager = FindComponent<LevelManager>();
    const Ref<Level> level = manager ? manager->CurrentLevel() : Ref<Level>();
    if (!level || level == _reported) {
        // A game that never brings up a level to play must not keep the bot waiting for ever.
        if (++_framesWithoutLevel <= LevelFrameLimit) return false;
        _run = {};
        Finish("failed (no level came up)");
        return true;
    }
    _framesWithoutLevel = 0;
    if (level != _run.level) {
        _run = {level,
                manager->CurrentLevelIdx(),
                std::stoi(Game::Scripts::UI::LevelNumber(manager->DisplayingLevelIdx())),
                0,
                0,
                0};
    }
    ++_run.frames;
    if (level->state == Level::State::Succeed) {
        Finish("succeeded");
        return true;
    }
    if (level->state == Level::State::Failed || _run.frames > LevelFrameLimit) {
        Finish(level->state == Level::State::Failed ? "failed" : "failed (out of time)");
        return true;
    }
    if (level->state == Level::State::Started)
        if (const Ref<Crack> crack = FindComponent<Crack>()) switch (crack->stageController->progress) {
            case Progress::lick:
                ++_run.lickFrames;
                break;
            case Progress::crack:
                ++_run.crackFrames;
                break;
            default:
                break;
            }
    return false;
}

namespace {

// The process's resident memory in KiB, for soak runs; 0 where the system does not say.
long ResidentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

} // namespace

void AutoplayBackend::Finish(const char* result) {
    std::printf("level %d (LEVEL %d): lick %llu frames, crack %llu frames: %s (resident %ld KiB)\n",
                _run.templateIndex, _run.displayedNumber, static_cast<unsigned long long>(_run.lickFrames),
                static_cast<unsigned long long>(_run.crackFrames), result, ResidentKiB());
    std::fflush(stdout);
    ++_finished;
    if (std::string_view(result) != "succeeded") ++_failed;
    // The next run starts when the level manager holds another level.
    _reported = _run.level;
}

void AutoplayBackend::MoveFinger(World& world) {
    if (const std::optional<InputEvent> touch = _bot.NextTouch()) world.GetInput().Queue(*touch);
}
