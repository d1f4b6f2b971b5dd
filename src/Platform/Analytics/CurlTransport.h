#pragma once
// The desktop's transport: libcurl, one easy handle kept for the sender's thread (connections are reused).
#include "Platform/Analytics/AnalyticsTransport.h"

namespace Engine {

class CurlTransport : public AnalyticsTransport {
public:
    CurlTransport();
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpAnswer Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body,
                    const std::atomic<bool>& cancel) override;

private:
    void* _curl;
};

} // namespace Engine
