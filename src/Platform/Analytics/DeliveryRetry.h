#pragma once
// What a sender does with the collector's answer to a batch, on the desktop's thread and on the page's
// frames alike: a 2xx delivers it; anything else is logged once per outage and retried after an exponential
// back-off with jitter, capped.
#include <chrono>
#include <cstddef>

#include "Platform/Analytics/AnalyticsTransport.h"

namespace Engine {

class DeliveryRetry {
public:
    DeliveryRetry(std::chrono::milliseconds firstRetry, std::chrono::milliseconds longestRetry);

    // True when the collector took the batch of `events`; `quiet` keeps a failure out of the log (the game
    // is closing and cancelled it).
    bool Settle(const HttpAnswer& answer, std::size_t events, bool quiet = false);
    // How long to wait before the next attempt after a failure: doubling up to the cap, each wait drawn
    // between half and all of it so that many players do not retry in step.
    std::chrono::milliseconds NextDelay();

private:
    std::chrono::milliseconds _firstRetry;
    std::chrono::milliseconds _longestRetry;
    int _failures = 0;
    bool _outageReported = false;
};

} // namespace Engine
