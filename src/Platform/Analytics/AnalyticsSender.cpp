#include "Platform/Analytics/AnalyticsSender.h"

#include <algorithm>

#include "Platform/Analytics/Gzip.h"

namespace Engine {
namespace {

// The longest a queued event waits unnoticed when the game's wake-up call crossed the sender's check.
constexpr std::chrono::milliseconds NudgeSlice{100};

} // namespace

AnalyticsSender::AnalyticsSender(AnalyticsQueue& queue, std::unique_ptr<AnalyticsTransport> transport,
                                 AnalyticsSenderOptions options)
    : _queue(queue), _transport(std::move(transport)), _options(std::move(options)),
      _retry(_options.firstRetry, _options.longestRetry) {
    _options.batchSize = std::max<std::size_t>(1, _options.batchSize);
    _headers = {"Content-Type: application/x-ndjson", "Content-Encoding: gzip"};
    _headers.insert(_headers.end(), _options.headers.begin(), _options.headers.end());
    _thread = std::thread([this] { Run(); });
}

AnalyticsSender::~AnalyticsSender() {
    // A short grace for what is queued, so a player quitting right after a level still reports it; what does
    // not make it stays queued for the next start.
    FlushSoon();
    const auto until = std::chrono::steady_clock::now() + _options.exitGrace;
    while (_queue.Size() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    {
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
}

void AnalyticsSender::Nudge() {
    // Without the lock a wake-up can be missed; the sender never sleeps longer than a short slice for that.
    _nudged = true;
    _wake.notify_one();
}

void AnalyticsSender::FlushSoon() {
    {
        std::lock_guard lock(_mutex);
        _flushSoon = true;
    }
    _wake.notify_one();
}

void AnalyticsSender::Run() {
    while (WaitForWork()) {
        _queue.Maintain();
        while (!_stop && _queue.Size() > 0) {
            if (SendOne()) continue;
            WaitBeforeRetry();
        }
    }
}

// True when there is a batch to send: a full one, one that waited the flush interval, or a flush request.
bool AnalyticsSender::WaitForWork() {
    std::unique_lock lock(_mutex);
    auto firstSeen = std::chrono::steady_clock::time_point::max();
    for (;;) {
        if (_stop) return false;
        const std::size_t queued = _queue.Size();
        const auto now = std::chrono::steady_clock::now();
        if (queued == 0) {
            firstSeen = std::chrono::steady_clock::time_point::max();
            _flushSoon = false;
        } else if (firstSeen == std::chrono::steady_clock::time_point::max()) {
            firstSeen = now;
        }
        if (queued >= _options.batchSize || (queued > 0 && (_flushSoon || now - firstSeen >= _options.flushInterval))) {
            _flushSoon = false;
            return true;
        }
        _nudged = false;
        auto until = now + NudgeSlice;
        if (queued > 0) until = std::min(until, firstSeen + _options.flushInterval);
        _wake.wait_until(lock, until, [&] { return _stop || _nudged || _flushSoon; });
    }
}

bool AnalyticsSender::SendOne() {
    const AnalyticsQueue::Batch batch = _queue.Peek(_options.batchSize);
    if (batch.Empty()) return true;
    ++_attempts;
    const HttpAnswer answer = _transport->Post(_options.url, _headers, GzipCompress(batch.Body()), _stop);
    if (!_retry.Settle(answer, batch.lines.size(), _stop)) return false;
    _queue.Acknowledge(batch);
    ++_delivered;
    return true;
}

void AnalyticsSender::WaitBeforeRetry() {
    const std::chrono::milliseconds delay = _retry.NextDelay();
    std::unique_lock lock(_mutex);
    _wake.wait_for(lock, delay, [&] { return _stop.load(); });
}

} // namespace Engine
