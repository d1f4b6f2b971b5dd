#pragma once
// How a batch reaches the collector from a page, where nothing may wait: a request is started and its answer
// looked for on later frames. One request at a time.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Analytics/AnalyticsTransport.h"

namespace Engine {

class PageTransport {
public:
    virtual ~PageTransport() = default;
    // `headers`: "Name: value" lines beyond the content type and encoding, which the transport picks.
    virtual void Start(const std::string& url, const std::string& headers, std::string_view body) = 0;
    // The answer to the request started last, once it came; nothing while it is on its way.
    virtual std::optional<HttpAnswer> Poll() = 0;
    // The page is going away: hands `body` to the browser to send after it (no answer comes back).
    virtual void SendAfterPage(const std::string& url, const std::string& headers, std::string_view body) = 0;
};

} // namespace Engine
