#pragma once
// The page's sender: the page has no threads, so the frames drive it. Each frame looks at the request in
// flight or, when a batch is due (full, waited the flush interval, or after a back-off), starts one; no frame
// ever waits for the network. As on the desktop a batch leaves the queue only on a 2xx answer. When the page
// is hidden, what is queued is handed to the browser to send after the page (it stays queued: without an
// answer it is sent again later, and the collector drops duplicates by id).
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Analytics/AnalyticsQueue.h"
#include "Platform/Analytics/AnalyticsSender.h"
#include "Platform/Analytics/DeliveryRetry.h"
#include "Platform/Analytics/PageTransport.h"

namespace Engine {

class FrameSender {
public:
    using Clock = std::chrono::steady_clock;
    // What one last send may carry: browsers refuse more than 64 KiB in flight after a page.
    static constexpr std::size_t LastSendBytes = 60 * 1024;

    FrameSender(AnalyticsQueue& queue, std::unique_ptr<PageTransport> transport, AnalyticsSenderOptions options);

    // Once per frame.
    void Tick(Clock::time_point now);
    // The page is being hidden or closed.
    void SendBeforeLeaving();

    std::uint64_t BatchesDelivered() const { return _delivered; }
    std::uint64_t Attempts() const { return _attempts; }
    bool InFlight() const { return _inFlight; }

private:
    void Settle(const HttpAnswer& answer, Clock::time_point now);
    bool Due(std::size_t queued, Clock::time_point now);

    AnalyticsQueue& _queue;
    std::unique_ptr<PageTransport> _transport;
    AnalyticsSenderOptions _options;
    std::string _headers;
    DeliveryRetry _retry;
    AnalyticsQueue::Batch _batch;
    bool _inFlight = false;
    std::optional<Clock::time_point> _firstSeen;
    Clock::time_point _retryAt{};
    std::uint64_t _delivered = 0;
    std::uint64_t _attempts = 0;
};

} // namespace Engine
