#include "Platform/Runtime/FramePacer.h"

#include <cerrno>
#include <ctime>

namespace Engine {
namespace {

constexpr int64_t NsPerSecond = 1'000'000'000;

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * NsPerSecond + now.tv_nsec;
}

void SleepUntil(int64_t dueNs) {
    const timespec due{static_cast<time_t>(dueNs / NsPerSecond), static_cast<long>(dueNs % NsPerSecond)};
    // An absolute deadline: a signal waking the sleep early only means sleeping again to the same time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &due, nullptr) == EINTR) {
    }
}

} // namespace

void FramePacer::SetRate(int framesPerSecond) {
    _periodNs = framesPerSecond > 0 ? NsPerSecond / framesPerSecond : 0;
    _dueNs = 0;
}

void FramePacer::WaitForNextFrame() {
    if (_periodNs == 0) return;
    const int64_t now = MonotonicNs();
    _dueNs += _periodNs;
    if (now >= _dueNs) {
        // Late (or the first frame): the schedule starts again from now rather than hurrying to catch up.
        _dueNs = now;
        return;
    }
    SleepUntil(_dueNs);
}

} // namespace Engine
