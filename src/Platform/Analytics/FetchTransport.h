#pragma once
// The page's transport: the browser's fetch with keepalive, the body gzip-compressed where the browser offers
// CompressionStream (else sent plain), and sendBeacon for the last send when the page is hidden (a keepalive
// fetch instead when a key header is configured, which a beacon cannot carry).
#include <functional>

#include "Platform/Analytics/PageTransport.h"

namespace Engine {

class FetchTransport : public PageTransport {
public:
    FetchTransport();
    ~FetchTransport() override;
    FetchTransport(const FetchTransport&) = delete;
    FetchTransport& operator=(const FetchTransport&) = delete;

    // Runs when the page is hidden or closed (once, until it is shown again).
    void OnPageHidden(std::function<void()> handler);

    void Start(const std::string& url, const std::string& headers, std::string_view body) override;
    std::optional<HttpAnswer> Poll() override;
    void SendAfterPage(const std::string& url, const std::string& headers, std::string_view body) override;

#ifdef VELMORA_DEVELOPMENT
    // The collector named by the page's address (`?analytics-url=...`), or empty.
    static std::string CollectorFromPageAddress();
#endif
};

} // namespace Engine
