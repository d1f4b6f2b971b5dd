/*
 * Maps each game event to one haptic kind and sends it through GenerateHaptic, the single gate
 * that checks the player's switch and then the rate limit before the library is called. The limit
 * is shared by all kinds, so a strong vibration asked for right after a light one is dropped. The
 * click sound takes its own path.
 */
#include "Managers/FeedbackManager.h"

#include "Managers/PersistManager.h"
#include "Managers/SoundManager.h"
#include "Platform/Content/Reflection.h"
#include "Platform/Haptics/Haptics.h"
#include "Platform/Runtime/Time.h"

namespace Velmora::Managers {

void FeedbackManager::OnLevelSuccess() {
    GenerateHaptic(Engine::HapticKind::Success);
}
void FeedbackManager::OnLevelFail() {
    GenerateHaptic(Engine::HapticKind::Failure);
}
void FeedbackManager::OnEnemyTakeDamage() {
    GenerateHaptic(Engine::HapticKind::LightImpact);
}
void FeedbackManager::OnEnemyKill() {
    GenerateHaptic(Engine::HapticKind::MediumImpact);
}
void FeedbackManager::OnPlayerTakeDamage() {
    GenerateHaptic(Engine::HapticKind::MediumImpact);
}

// Not rate limited: two clicks within 0.1 s both ask for the sound.
void FeedbackManager::PlaySound() {
    if (PersistManager::Instance().SoundsEnabled()) SoundManager::Instance().PlaySound("click");
}

void FeedbackManager::GenerateHaptic(HapticType kind) {
    if (!PersistManager::Instance().HapticsEnabled()) return;
    // `_lastHapticTime` starts at 0, so requests made while game time is under about 0.1 s are
    // dropped too.
    const double now = Engine::Time::Current().gameTime;
    // Game time is a sum of float frame times, so a gap meant to equal the delay may land a hair short; the
    // clock's own slack keeps such a gap playing.
    if (now - _lastHapticTime + Engine::TimeTolerance < _hapticDelay) return;
    // Reached only past both checks: after a vibration at 2.00 s, a request at 2.05 s is dropped
    // and one at 2.10 s plays, since the gap still counts from 2.00.
    _lastHapticTime = now;
    Engine::Haptics::Generate(kind, isRegularVibrateDefault, false, nullptr, -1);
}

VELMORA_REGISTER(FeedbackManager) {
    type.Base<Engine::ScriptComponent>()
        .Method<&FeedbackManager::OnLevelSuccess>("OnLevelSuccess")
        .Method<&FeedbackManager::OnLevelFail>("OnLevelFail")
        .Method<&FeedbackManager::OnEnemyTakeDamage>("OnEnemyTakeDamage")
        .Method<&FeedbackManager::OnEnemyKill>("OnEnemyKill")
        .Method<&FeedbackManager::OnPlayerTakeDamage>("OnPlayerTakeDamage")
        .Method<&FeedbackManager::GenerateHaptic>("GenerateHaptic")
        .Method<&FeedbackManager::PlaySound>("PlaySound");
}

VELMORA_ENUM(HapticType, {{"Selection", 0},
                          {"Success", 1},
                          {"Warning", 2},
                          {"Failure", 3},
                          {"LightImpact", 4},
                          {"MediumImpact", 5},
                          {"HeavyImpact", 6},
                          {"RigidImpact", 7},
                          {"SoftImpact", 8},
                          {"None", 9}});

} // namespace Velmora::Managers
