/*
 * Registers the panel with Panel as base, adding no members.
 */
#include "UI/TutorialPanel.h"

#include "Platform/Content/Reflection.h"

namespace Game::Scripts::UI {

VELMORA_REGISTER(TutorialPanel) {
    type.Base<Panel>();
}

} // namespace Game::Scripts::UI
