#pragma once
// Turns game events into vibrations of a fixed kind, at most one per 0.1 s of game time, and plays the UI
// click. Every call obeys the player's switches at that moment; a vibration dropped by a switch or the rate
// limit is not queued and does not move the limit's clock.
#include "Framework/Singletons/Singleton.h"
#include "Managers/HapticType.h"
#include "Platform/Haptics/HapticKind.h"

namespace Velmora::Managers {

class FeedbackManager : public Utilities::Singleton<FeedbackManager> {
public:
    void OnLevelSuccess();
    void OnLevelFail();
    void OnEnemyTakeDamage();
    void OnEnemyKill();
    void OnPlayerTakeDamage();
    void GenerateHaptic(HapticType type);
    // The click of a button, when sound is on.
    void PlaySound();

private:
    // Handed to the haptics library: play the plain vibration where no pattern can be played.
    bool isRegularVibrateDefault = true;
    // Game time of the last vibration played, at the clock's own precision: as a float, a gap of exactly the
    // delay read a few seconds into a session can come out several microseconds short and be dropped.
    double _lastHapticTime = 0;
    float _hapticDelay = 0.1f;
};

} // namespace Velmora::Managers
