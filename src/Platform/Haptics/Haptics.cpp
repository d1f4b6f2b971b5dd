/*
 * Turns vibration calls into recorded requests and hands them to the backend. Generate stamps a
 * request with game time and frame and passes it to the world's service, which Current adds on
 * first use. Play records before it plays, so Recent also sees requests made with no backend.
 */
#include "Platform/Haptics/Haptics.h"

#include <stdexcept>

#include "Platform/Runtime/Time.h"
#include "Platform/Runtime/World.h"

namespace Engine {

Haptics& Haptics::Current() {
    World& world = World::Current();
    if (Haptics* haptics = world.FindService<Haptics>()) return *haptics;
    return world.AddService<Haptics>();
}

void Haptics::Generate(HapticKind kind, bool fallbackToRegularVibration, bool rumbleGamepad, ScriptComponent*,
                       int gamepadId) {
    Current().Play(
        {kind, fallbackToRegularVibration, rumbleGamepad, gamepadId, Time::GameTime(), Time::FrameCount()});
}

void Haptics::Play(HapticRequest request) {
    _recent[static_cast<size_t>(_count % RecordedCapacity)] = request;
    ++_count;
    if (_backend) _backend->Play(request, HapticPattern::For(request.kind));
}

const HapticRequest& Haptics::Recent(int i) const {
    if (i < 0 || static_cast<uint64_t>(i) >= _count || i >= RecordedCapacity)
        throw std::out_of_range("Haptics::Recent(" + std::to_string(i) + "): " + std::to_string(_count) +
                                " requests recorded, the last " + std::to_string(RecordedCapacity) + " kept");
    // After 40 requests, Recent(0) reads slot 39 % 32 = 7 and Recent(31) slot 8, the oldest kept.
    return _recent[static_cast<size_t>((_count - 1 - static_cast<uint64_t>(i)) % RecordedCapacity)];
}

} // namespace Engine
