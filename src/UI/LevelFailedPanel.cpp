/*
 * Forwards the button's tap to the listener, through a handler that content can bind by its
 * registered name.
 */
#include "UI/LevelFailedPanel.h"

#include "Platform/Content/Reflection.h"

namespace Game::Scripts::UI {

void LevelFailedPanel::TryAgainButtonTapped() {
    listener->LevelFailedPanelTryAgainButtonTapped(*this);
}

VELMORA_REGISTER(LevelFailedPanel) {
    type.Base<Panel>().Method<&LevelFailedPanel::TryAgainButtonTapped>("TryAgainButtonTapped");
}

} // namespace Game::Scripts::UI
