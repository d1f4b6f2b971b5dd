/*
 * Judges the answer to each batch and spaces out the attempts after a failure. Settle sets the
 * failure count back to zero on delivery and NextDelay raises it, so NextDelay belongs once after
 * each failed attempt.
 */
#include "Platform/Analytics/DeliveryRetry.h"

#include <algorithm>
#include <random>
#include <string>

#include "Platform/Log/Log.h"

namespace Engine {

DeliveryRetry::DeliveryRetry(std::chrono::milliseconds firstRetry, std::chrono::milliseconds longestRetry)
    : _firstRetry(firstRetry), _longestRetry(longestRetry) {}

bool DeliveryRetry::Settle(const HttpAnswer& answer, std::size_t events, bool quiet) {
    if (!answer.Delivered()) {
        if (!_outageReported && !quiet)
            Log::Warning("Analytics: the collector did not take {} events ({}); they stay queued and are retried",
                         events, answer.status != 0 ? "HTTP " + std::to_string(answer.status) : answer.error);
        _outageReported = true;
        return false;
    }
    _failures = 0;
    if (_outageReported) Log::Info("Analytics: the collector takes events again");
    _outageReported = false;
    return true;
}

std::chrono::milliseconds DeliveryRetry::NextDelay() {
    // The shift stops at 20 so that a long outage cannot overflow it. With a first retry of 1000
    // ms and a cap of 60000, the seventh wait is 64000 cut to 60000, then drawn from 30000 to
    // 60000.
    const int doublings = std::min(_failures++, 20);
    const std::chrono::milliseconds longest =
        std::min<std::chrono::milliseconds>(_longestRetry, _firstRetry * (1LL << doublings));
    thread_local std::mt19937_64 dice{std::random_device{}()};
    const double factor = std::uniform_real_distribution<double>(0.5, 1.0)(dice);
    return std::chrono::duration_cast<std::chrono::milliseconds>(longest * factor);
}

} // namespace Engine
