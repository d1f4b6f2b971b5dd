#pragma once
// The framework's home for analytics reactions to the level's events. This game sends every event from the
// level manager, so the reactions are empty; they stay wired so that a game can fill them.
#include "Framework/Singletons/Singleton.h"

namespace Velmora::Managers {

class AnalyticsManager : public Utilities::Singleton<AnalyticsManager> {
public:
    void OnLevelLoad() {}
    void OnLevelSuccess() {}
    void OnLevelFail() {}
};

} // namespace Velmora::Managers
