/*
 * Forwards the button's tap to the listener, which must be set first: an empty one raises a
 * null-reference error.
 */
#include "UI/LevelSucceededPanel.h"

#include "Platform/Content/Reflection.h"

namespace Game::Scripts::UI {

void LevelSucceededPanel::NextButtonTapped() {
    listener->LevelSucceededPanelNextButtonTapped(*this);
}

VELMORA_REGISTER(LevelSucceededPanel) {
    type.Base<Panel>().Method<&LevelSucceededPanel::NextButtonTapped>("NextButtonTapped");
}

} // namespace Game::Scripts::UI
