/*
 * Posts a body through libcurl, which is loaded with dlopen at run time. The first Post calls
 * Start, which fills a table of function pointers and creates one easy handle; later posts reuse
 * both. A failed start is remembered and gives later posts the same error with status 0. The
 * handle has no lock, so calls on one transport must not overlap.
 */
#include "Platform/Analytics/CurlTransport.h"

#include <mutex>

#include <dlfcn.h>

#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

namespace Engine {
namespace {

// The answer's body is not needed; reading it keeps the connection reusable.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    // libcurl takes any other number as a write error and ends the transfer.
    return size * count;
}

int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // A non-zero result makes libcurl abort; perform then returns an error and Post answers with
    // status 0.
    return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    // The type comes from the field passed in and nothing checks it against the name, so the two
    // must match.
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

} // namespace

// The few libcurl calls the transport makes, found in the loaded library.
struct CurlTransport::Api {
    // decltype does not evaluate its operand, so these take their types from the header without
    // needing the library at link time.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) init = nullptr;
    decltype(&curl_easy_cleanup) cleanup = nullptr;
    decltype(&curl_easy_reset) reset = nullptr;
    decltype(&curl_easy_setopt) setopt = nullptr;
    decltype(&curl_easy_perform) perform = nullptr;
    decltype(&curl_easy_getinfo) getinfo = nullptr;
    decltype(&curl_easy_strerror) strerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;

    bool FindAll(void* library) {
        return Find(library, "curl_global_init", globalInit) && Find(library, "curl_easy_init", init) &&
               Find(library, "curl_easy_cleanup", cleanup) && Find(library, "curl_easy_reset", reset) &&
               Find(library, "curl_easy_setopt", setopt) && Find(library, "curl_easy_perform", perform) &&
               Find(library, "curl_easy_getinfo", getinfo) && Find(library, "curl_easy_strerror", strerror) &&
               Find(library, "curl_slist_append", slistAppend) && Find(library, "curl_slist_free_all", slistFreeAll);
    }
};

CurlTransport::CurlTransport(std::string library) : _library(std::move(library)) {}

CurlTransport::~CurlTransport() {
    // The library stays loaded: its global state outlives any one transport.
    if (_curl) _api->cleanup(static_cast<CURL*>(_curl));
}

std::string CurlTransport::Start() {
    // Empty after an earlier success, otherwise the remembered failure: a transport does not retry
    // a failed start.
    if (_curl || !_startError.empty()) return _startError;
    void* library = dlopen(_library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        _startError = "the HTTP client library " + _library + " could not be loaded (" +
                      (why ? why : "no reason given") + "); install libcurl4 to send analytics";
        dlerror(); // lets the C library free its copy of the message
        return _startError;
    }
    auto api = std::make_unique<Api>();
    if (!api->FindAll(library)) {
        dlclose(library);
        return _startError = "the HTTP client library " + _library + " lacks the calls it needs";
    }
    static std::once_flag once;
    // Global setup is per process, not per transport, hence the static flag.
    std::call_once(once, [&] { api->globalInit(CURL_GLOBAL_DEFAULT); });
    _curl = api->init();
    if (!_curl) return _startError = "the HTTP client could not be started";
    _api = std::move(api);
    return {};
}

HttpAnswer CurlTransport::Post(const std::string& url, const std::vector<std::string>& headers, std::string_view body,
                               const std::atomic<bool>& cancel) {
    if (std::string error = Start(); !error.empty()) return {0, std::move(error)};
    const Api& api = *_api;
    CURL* curl = static_cast<CURL*>(_curl);
    curl_slist* list = nullptr;
    for (const std::string& header : headers)
        list = api.slistAppend(list, header.c_str());
    // Clears the previous post's options, whose body and header pointers are stale by now, but
    // keeps open connections.
    api.reset(curl);
    api.setopt(curl, CURLOPT_URL, url.c_str());
    // Only the collector's own scheme; a redirect elsewhere is not followed.
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy the body, so it must live until perform returns. A string_view may
    // lack a terminator, so the size is passed as well.
    api.setopt(curl, CURLOPT_POSTFIELDS, body.data());
    api.setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    api.setopt(curl, CURLOPT_HTTPHEADER, list);
    api.setopt(curl, CURLOPT_WRITEFUNCTION, &DiscardBody);
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 5000L);
    api.setopt(curl, CURLOPT_TIMEOUT_MS, 20000L);
    // Progress calls are off by default; without this line StopWhenCancelled would not run.
    api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.setopt(curl, CURLOPT_XFERINFOFUNCTION, &StopWhenCancelled);
    api.setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&cancel));
    HttpAnswer answer;
    if (const CURLcode result = api.perform(curl); result != CURLE_OK) {
        answer.error = api.strerror(result);
    } else {
        // CURLE_OK means only that the transfer completed: a 500 lands here too, and Delivered()
        // turns it down.
        api.getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
    }
    // The handle uses the list without copying it, so it is freed only after perform.
    api.slistFreeAll(list);
    return answer;
}

} // namespace Engine
