#pragma once
// Takes batches off the queue and posts them to the collector on a thread of its own, so no frame ever waits
// for the network. A batch leaves the queue only when the collector answered 2xx; anything else is retried
// after an exponential back-off with jitter, capped. Delivery is at least once: the events' ids let the
// collector drop what it has seen.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Analytics/AnalyticsQueue.h"
#include "Platform/Analytics/AnalyticsTransport.h"
#include "Platform/Analytics/DeliveryRetry.h"

namespace Engine {

struct AnalyticsSenderOptions {
    std::string url;
    std::vector<std::string> headers; // beyond the content type and encoding
    std::size_t batchSize = 50;
    std::chrono::milliseconds flushInterval{5000};
    std::chrono::milliseconds firstRetry{1000};
    std::chrono::milliseconds longestRetry{60000};
    // How long closing the game waits for the queue to empty.
    std::chrono::milliseconds exitGrace{500};
};

class AnalyticsSender {
public:
    AnalyticsSender(AnalyticsQueue& queue, std::unique_ptr<AnalyticsTransport> transport,
                    AnalyticsSenderOptions options);
    // Stops the thread; a transfer in progress is cancelled. What was not delivered stays queued on disk.
    ~AnalyticsSender();
    AnalyticsSender(const AnalyticsSender&) = delete;
    AnalyticsSender& operator=(const AnalyticsSender&) = delete;

    // The game's thread: events were queued. Never blocks.
    void Nudge();
    // Sends whatever is queued without waiting for a full batch (the game is about to go away).
    void FlushSoon();

    std::uint64_t BatchesDelivered() const { return _delivered.load(); }
    std::uint64_t Attempts() const { return _attempts.load(); }

private:
    void Run();
    bool WaitForWork();
    bool SendOne();
    void WaitBeforeRetry();

    AnalyticsQueue& _queue;
    std::unique_ptr<AnalyticsTransport> _transport;
    AnalyticsSenderOptions _options;
    std::vector<std::string> _headers;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::atomic<bool> _nudged{false};
    bool _flushSoon = false;
    std::atomic<bool> _stop{false};
    std::atomic<std::uint64_t> _delivered{0};
    std::atomic<std::uint64_t> _attempts{0};
    DeliveryRetry _retry;
    std::thread _thread;
};

} // namespace Engine
