#pragma once
// The game panel's bar: the current and next level numbers beside a slider that shows the level's progress,
// kept between 0.06 and 0.94 so that neither end looks empty or finished.
#include "Platform/Objects/Ref.h"
#include "Platform/Scene/ScriptComponent.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/Text.h"

namespace Engine {
template <typename T> class TypeBuilder;
}

namespace Game::Scripts::UI {

class LevelProgressBar : public Engine::ScriptComponent {
public:
    static constexpr float MinShownProgress = 0.06f;
    static constexpr float MaxShownProgress = 0.94f;

    void UpdateLevelIndex(int levelIndex);
    void UpdateProgressBar(float newProgress);

    // Registers the authored fields, private ones included.
    static void Reflect(Engine::TypeBuilder<LevelProgressBar>& type);

private:
    Engine::Ref<Engine::Text> currentLevelIndexText;
    Engine::Ref<Engine::Text> nextLevelIndexText;
    Engine::Ref<Engine::Slider> slider;
};

} // namespace Game::Scripts::UI
