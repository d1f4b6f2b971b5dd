#pragma once
// The analytics calls game code makes. Fire-and-forget: an event is buffered in memory and appended, one JSON
// object per line, to analytics.jsonl in the data folder at the end of the frame (AnalyticsLog), so no call
// ever waits on the disk. Main thread only.
#include <string_view>

#include "Platform/Analytics/ProgressionStatus.h"

namespace Engine {

class Analytics {
public:
    // Opens the session; the first call of a run records an "initialize" event, later calls do nothing.
    // Events sent before it are kept all the same.
    static void Initialize();
    // A progression event: its status and three progression names (level path, from the widest).
    static void Progression(ProgressionStatus status, std::string_view progression01,
                            std::string_view progression02 = {}, std::string_view progression03 = {});
};

} // namespace Engine
