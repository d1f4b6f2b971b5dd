/*
 * Counts new touches each frame while the level is started, raises the progress as a fraction and
 * reports success through the level manager.
 */
#include "TapToWin.h"

#include <algorithm>

#include "Managers/LevelManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Input/Input.h"

using Game::Scripts::Play::Level;

void TapToWin::OnFrame() {
    if (level->state != Level::State::Started) return;
    if (!_started) {
        _started = true;
        return;
    }
    int taps = 0;
    for (const Engine::TouchSample& touch : Engine::Input::Touches())
        if (touch.phase == Engine::TouchPhase::Began) ++taps;
    if (taps == 0) return;
    _taps += taps;
    // A target of zero or less becomes 1, which also keeps the division below valid. With a target
    // of 4, three taps raise 0.75.
    const int needed = std::max(tapsToWin, 1);
    if (onProgressChange) onProgressChange->Raise(std::min(1.0f, static_cast<float>(_taps) / needed));
    if (_taps >= needed) Velmora::Managers::LevelManager::Instance().SuccessCurrentLevel();
}

VELMORA_REGISTER(TapToWin) {
    type.Base<Engine::ScriptComponent>()
        .Field("level", &TapToWin::level)
        .Field("onProgressChange", &TapToWin::onProgressChange)
        .Field("tapsToWin", &TapToWin::tapsToWin);
}
