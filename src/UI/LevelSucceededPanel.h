#pragma once
// Shown after a won level; its next button is reported to the listener, without a sound.
#include "UI/ILevelSucceededPanel.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Game::Scripts::UI {

class LevelSucceededPanel : public Panel {
public:
    PanelListener<ILevelSucceededPanel> listener;

    void NextButtonTapped();
};

} // namespace Game::Scripts::UI
