#pragma once
// What the running program is: frame rate wish, build flavour, quitting.

namespace Engine {

class Application {
public:
    static constexpr bool IsDevelopmentBuild() {
#ifdef VELMORA_DEVELOPMENT
        return true;
#else
        return false;
#endif
    }
    // -1 means as fast as the backend presents.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static void Quit();
    static bool QuitRequested();
    static void ResetForNewRun();
};

} // namespace Engine
