/*
 * Posts one body at a time through a single libcurl easy handle, blocking the caller until an
 * answer, an error or a timeout. Each Post resets the handle's options, which leaves its open
 * connections alone, and reports either the HTTP status or status 0 with curl's error text.
 */
#include "Platform/Analytics/CurlTransport.h"

#include <mutex>

#include <curl/curl.h>

namespace Engine {
namespace {

// The answer's body is not needed; reading it keeps the connection reusable.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    // Any other count would make curl abort the transfer with a write error.
    return size * count;
}

// A non-zero result makes curl abort, so Post then returns status 0 and an error text.
int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

// The global setup has to precede the first easy handle, and call_once keeps transports made on
// several threads from running it twice.
void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlTransport::CurlTransport() {
    InitialiseOnce();
    _curl = curl_easy_init();
}

CurlTransport::~CurlTransport() {
    if (_curl) curl_easy_cleanup(static_cast<CURL*>(_curl));
}

HttpAnswer CurlTransport::Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body,
                               const std::atomic<bool>& cancel) {
    CURL* curl = static_cast<CURL*>(_curl);
    if (!curl) return {0, "the HTTP client could not be started"};
    curl_slist* list = nullptr;
    for (const std::string& header : headers)
        list = curl_slist_append(list, header.c_str());
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only the collector's own scheme; a redirect elsewhere is not followed.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // curl does not copy the body, so it must stay alive until the transfer ends. The explicit
    // size below matters because a string_view need not end in a zero and compressed data may
    // contain zeros.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
    // curl calls the progress function only while this is 0; without it cancelling would have no
    // effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    HttpAnswer answer;
    if (const CURLcode result = curl_easy_perform(curl); result != CURLE_OK) {
        answer.error = curl_easy_strerror(result);
    } else {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    }
    curl_slist_free_all(list);
    return answer;
}

} // namespace Engine
