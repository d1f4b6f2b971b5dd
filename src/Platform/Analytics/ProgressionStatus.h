#pragma once

namespace Engine {

// Where a player stands in a progression (a level, a world) when an event is sent.
enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

const char* ProgressionStatusName(ProgressionStatus status);

} // namespace Engine
