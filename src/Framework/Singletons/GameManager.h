#pragma once
// Fixes the frame rate and pauses and resumes the game clock.
#include "Framework/Singletons/Singleton.h"

namespace Velmora::Managers {

class GameManager : public Utilities::Singleton<GameManager> {
public:
    void PauseGame();
    // Restores the time scale captured on the first frame.
    void ResumeGame();
    bool IsPaused() const;

protected:
    void OnFirstFrame() override;

private:
    // The clock's own default until the first frame captures the real one, so resuming early never freezes
    // time.
    float _defaultTimeScale = 1;
};

} // namespace Velmora::Managers
