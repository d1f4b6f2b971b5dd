/*
 * Passes analytics calls on to the current world's event log, looked up again on every call, and
 * gives each progression status its written name.
 */
#include "Platform/Analytics/Analytics.h"

#include "Platform/Analytics/AnalyticsLog.h"

namespace Engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // A value outside the three enumerators still gets a printable name.
    return "Unknown";
}

void Analytics::Initialize() {
    AnalyticsLog::Current().Initialize();
}

void Analytics::Progression(ProgressionStatus status, std::string_view progression01,
                            std::string_view progression02, std::string_view progression03) {
    AnalyticsLog::Current().Progression(status, progression01, progression02, progression03);
}

} // namespace Engine
