#pragma once
// Shown after a lost level; its try-again button is reported to the listener, without a sound.
#include "UI/ILevelFailedPanel.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Game::Scripts::UI {

class LevelFailedPanel : public Panel {
public:
    PanelListener<ILevelFailedPanel> listener;

    void TryAgainButtonTapped();
};

} // namespace Game::Scripts::UI
