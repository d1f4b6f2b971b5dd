#pragma once
// Holds presented frames to a rate by sleeping until each frame's due time. Due times follow one another from
// a fixed start, so a late wake-up shortens the next wait instead of adding up, and no core spins while waiting.
// Needs only the C++ and POSIX libraries: the bare-window anchor paces with it too.
#include <cstdint>

namespace Engine {

class FramePacer {
public:
    // 0 or less: no waiting.
    void SetRate(int framesPerSecond);
    // Called once a frame is presented: returns at the frame's due time.
    void WaitForNextFrame();

private:
    int64_t _periodNs = 0;
    int64_t _dueNs = 0;
};

} // namespace Engine
