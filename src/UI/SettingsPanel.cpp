/*
 * Flips the stored sound and vibration switches and mirrors them in the off markers. The panel
 * keeps no copy of either switch: a tap reads the stored value, writes its opposite and then
 * redraws the marker from the store, so the picture follows what was saved.
 */
#include "UI/SettingsPanel.h"

#include "Managers/FeedbackManager.h"
#include "Managers/PersistManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Scene/SceneObject.h"
#include "Platform/Scene/Transform.h"

namespace Game::Scripts::UI {

using Velmora::Managers::FeedbackManager;
using Velmora::Managers::PersistManager;

void SettingsPanel::Display() {
    // The markers are set before the panel becomes active, so it never appears with the state from
    // an earlier visit.
    UpdateHapticButtonState();
    UpdateSoundButtonState();
    Panel::Display();
}

void SettingsPanel::HapticButtonTapped() {
    PersistManager& switches = PersistManager::Instance();
    switches.SetHapticsEnabled(!switches.HapticsEnabled());
    UpdateHapticButtonState();
    FeedbackManager::Instance().PlaySound();
}

void SettingsPanel::SoundButtonTapped() {
    PersistManager& switches = PersistManager::Instance();
    switches.SetSoundsEnabled(!switches.SoundsEnabled());
    UpdateSoundButtonState();
    // Requested after the switch has changed, so the request is made with the new setting already
    // stored.
    FeedbackManager::Instance().PlaySound();
}

void SettingsPanel::CloseButtonTapped() {
    // The listener goes first, so by the time the sound is requested the menu manager has resumed
    // the game and hidden this panel. With no listener the error is raised here and no sound is
    // requested.
    listener->SettingsPanelCloseButtonTapped(*this);
    FeedbackManager::Instance().PlaySound();
}

void SettingsPanel::UpdateHapticButtonState() {
    ShowOffMarker(*hapticButtonImage, PersistManager::Instance().HapticsEnabled());
}

void SettingsPanel::UpdateSoundButtonState() {
    ShowOffMarker(*soundButtonImage, PersistManager::Instance().SoundsEnabled());
}

void SettingsPanel::ShowOffMarker(const Engine::Image& switchImage, bool switchOn) {
    // Depends on child order: another child placed ahead of the marker would be toggled in its
    // stead. A switch that is on passes true, which deactivates the marker.
    switchImage.transform().GetChild(0).sceneObject().SetActive(!switchOn);
}

void SettingsPanel::Reflect(Engine::TypeBuilder<SettingsPanel>& type) {
    type.Base<Panel>()
        .Field("hapticButtonImage", &SettingsPanel::hapticButtonImage)
        .Field("soundButtonImage", &SettingsPanel::soundButtonImage)
        .Method<&SettingsPanel::HapticButtonTapped>("HapticButtonTapped")
        .Method<&SettingsPanel::SoundButtonTapped>("SoundButtonTapped")
        .Method<&SettingsPanel::CloseButtonTapped>("CloseButtonTapped");
}

VELMORA_REGISTER(SettingsPanel) {
    SettingsPanel::Reflect(type);
}

} // namespace Game::Scripts::UI
