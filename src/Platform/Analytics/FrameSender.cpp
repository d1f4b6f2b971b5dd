/*
 * Sends queued events in batches from Tick, with one such request out at a time. Tick polls the
 * open request, settles its answer, then asks Due whether another batch may start. The batch is
 * kept until its answer comes, so Settle acknowledges exactly what was sent. SendBeforeLeaving
 * goes around this and acknowledges nothing.
 */
#include "Platform/Analytics/FrameSender.h"

#include <algorithm>

namespace Engine {

FrameSender::FrameSender(AnalyticsQueue& queue, std::unique_ptr<PageTransport> transport,
                         AnalyticsSenderOptions options)
    : _queue(queue), _transport(std::move(transport)), _options(std::move(options)),
      _retry(_options.firstRetry, _options.longestRetry) {
    _options.batchSize = std::max<std::size_t>(1, _options.batchSize);
    for (const std::string& header : _options.headers)
        _headers += header + "\n";
}

void FrameSender::Tick(Clock::time_point now) {
    if (_inFlight) {
        const std::optional<HttpAnswer> answer = _transport->Poll();
        if (!answer) return;
        Settle(*answer, now);
    }
    const std::size_t queued = _queue.Size();
    if (!Due(queued, now)) return;
    _queue.Maintain();
    _batch = _queue.Peek(_options.batchSize);
    if (_batch.Empty()) return;
    ++_attempts;
    _inFlight = true;
    _transport->Start(_options.url, _headers, _batch.Body());
}

void FrameSender::Settle(const HttpAnswer& answer, Clock::time_point now) {
    _inFlight = false;
    if (_retry.Settle(answer, _batch.lines.size())) {
        _queue.Acknowledge(_batch);
        ++_delivered;
    } else {
        _retryAt = now + _retry.NextDelay();
    }
    _batch = {};
}

// A full batch, one whose oldest event waited the flush interval, or what is left after a send goes now;
// nothing goes during a back-off.
bool FrameSender::Due(std::size_t queued, Clock::time_point now) {
    if (queued == 0) {
        _firstSeen.reset();
        return false;
    }
    // Only an empty queue clears this time, so events left after a delivery keep the old start
    // instead of beginning a new interval.
    if (!_firstSeen) _firstSeen = now;
    if (now < _retryAt) return false;
    return queued >= _options.batchSize || now - *_firstSeen >= _options.flushInterval;
}

void FrameSender::SendBeforeLeaving() {
    const AnalyticsQueue::Batch all = _queue.Peek(_queue.Size());
    std::string body;
    for (const std::string& line : all.lines) {
        // The 1 is the newline. The body ends at a whole line; a first line over the limit leaves
        // it empty and nothing is sent.
        if (body.size() + line.size() + 1 > LastSendBytes) break;
        body += line;
        body += '\n';
    }
    if (!body.empty()) _transport->SendAfterPage(_options.url, _headers, body);
}

} // namespace Engine
