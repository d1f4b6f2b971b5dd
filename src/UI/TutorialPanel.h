#pragma once
// The hint shown while the level waits for its first touch. It has no buttons.
#include "UI/ITutorialPanel.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Game::Scripts::UI {

class TutorialPanel : public Panel {
public:
    PanelListener<ITutorialPanel> listener;
};

} // namespace Game::Scripts::UI
