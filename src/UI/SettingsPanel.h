#pragma once
// Over the paused game: the sound and vibration switches and the close button. Each switch's image has an
// off marker as its first child, visible exactly when that switch is off; the markers are refreshed on every
// Display() and after every tap on a switch.
#include "Platform/Objects/Ref.h"
#include "Platform/UI/Image.h"
#include "UI/ISettingsPanel.h"
#include "UI/Panel.h"
#include "UI/PanelListener.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::UI {

class SettingsPanel : public Panel {
public:
    PanelListener<ISettingsPanel> listener;

    void Display() override;

    void HapticButtonTapped();
    void SoundButtonTapped();
    void CloseButtonTapped();

    static void Reflect(Engine::TypeBuilder<SettingsPanel>& type);

private:
    void UpdateHapticButtonState();
    void UpdateSoundButtonState();
    static void ShowOffMarker(const Engine::Image& switchImage, bool switchOn);

    Engine::Ref<Engine::Image> hapticButtonImage;
    Engine::Ref<Engine::Image> soundButtonImage;
};

} // namespace Game::Scripts::UI
