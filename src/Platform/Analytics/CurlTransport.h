#pragma once
// The desktop's transport: libcurl, one easy handle kept for the sender's thread (connections are reused).
// libcurl and the TLS, Kerberos and LDAP libraries it brings are loaded on the first POST, not at start-up:
// a game without a collector never loads them, and one with a collector starts no slower.
#include <memory>
#include <string>

#include "Platform/Analytics/AnalyticsTransport.h"

namespace Engine {

class CurlTransport : public AnalyticsTransport {
public:
    static constexpr const char* LibraryName = "libcurl.so.4";

    explicit CurlTransport(std::string library = LibraryName);
    ~CurlTransport() override;
    CurlTransport(const CurlTransport&) = delete;
    CurlTransport& operator=(const CurlTransport&) = delete;

    HttpAnswer Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body,
                    const std::atomic<bool>& cancel) override;

private:
    struct Api;
    // Loads the library and starts the handle once; empty when that worked, else why it did not.
    std::string Start();

    std::string _library;
    std::unique_ptr<Api> _api;
    std::string _startError;
    void* _curl = nullptr;
};

} // namespace Engine
