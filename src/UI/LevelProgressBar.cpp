/*
 * Writes the level numbers and the progress into widgets that are bound through the registered
 * fields. The two updates share no state, so they can be called in either order.
 */
#include "UI/LevelProgressBar.h"

#include <algorithm>
#include <cmath>

#include "Platform/Content/Reflection.h"
#include "UI/LevelNumber.h"

namespace Game::Scripts::UI {

// Index 4 shows as 5 and 6: the offsets turn a zero-based index into this level's number and the
// next one's.
void LevelProgressBar::UpdateLevelIndex(int levelIndex) {
    currentLevelIndexText->SetText(LevelNumber(levelIndex, 1));
    nextLevelIndexText->SetText(LevelNumber(levelIndex, 2));
}

// 0.5 passes unchanged, while 1.0 stops at 0.94. Clamping alone would hand a NaN straight back,
// since its comparisons are all false.
void LevelProgressBar::UpdateProgressBar(float newProgress) {
    // A progress that is not a number shows as none rather than leaving the slider undefined.
    const float shown = std::isnan(newProgress) ? MinShownProgress
                                                : std::clamp(newProgress, MinShownProgress, MaxShownProgress);
    slider->SetValue(shown);
}

void LevelProgressBar::Reflect(Engine::TypeBuilder<LevelProgressBar>& type) {
    type.Base<Engine::ScriptComponent>()
        .Field("currentLevelIndexText", &LevelProgressBar::currentLevelIndexText)
        .Field("nextLevelIndexText", &LevelProgressBar::nextLevelIndexText)
        .Field("slider", &LevelProgressBar::slider)
        .Method<&LevelProgressBar::UpdateLevelIndex>("UpdateLevelIndex")
        .Method<&LevelProgressBar::UpdateProgressBar>("UpdateProgressBar");
}

VELMORA_REGISTER(LevelProgressBar) {
    LevelProgressBar::Reflect(type);
}

} // namespace Game::Scripts::UI
