#pragma once
// How a batch reaches the collector: one HTTP POST. Called on the sender's thread only.
#include <atomic>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct HttpAnswer {
    // The HTTP status, or 0 when no answer came (refused, reset, timed out); `error` then says why.
    long status = 0;
    std::string error;
    bool Delivered() const { return status >= 200 && status < 300; }
};

class AnalyticsTransport {
public:
    virtual ~AnalyticsTransport() = default;
    // `cancel` turns true when the game is closing: a transfer in progress should give up soon.
    virtual HttpAnswer Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body,
                            const std::atomic<bool>& cancel) = 0;
};

} // namespace Engine
