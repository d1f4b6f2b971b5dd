#pragma once
// Development builds only: keys that win (S) or lose (F) the current level, so the menu flow can be played
// before a level has gameplay of its own.
#include "Platform/Scene/ScriptComponent.h"

namespace Velmora::Managers {

class LevelDebugKeys : public Engine::ScriptComponent {
public:
    void OnFrame() override;
};

} // namespace Velmora::Managers
