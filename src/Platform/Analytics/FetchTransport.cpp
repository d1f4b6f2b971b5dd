#include "Platform/Analytics/FetchTransport.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>


namespace Engine {
namespace {

std::function<void()>& PageHiddenSlot() {
    static std::function<void()> handler;
    return handler;
}

// clang-format off
EM_JS(void, InstallAnalyticsFetch, (), {
    function headersOf(lines) {
        const headers = {"Content-Type": "application/x-ndjson"};
        for (const line of lines.split("\n")) {
            const colon = line.indexOf(":");
            if (colon > 0) headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
        }
        return headers;
    }
    function gzip(text) {
        if (typeof CompressionStream === "undefined") return Promise.resolve(null);
        const packed = new Blob([text]).stream().pipeThrough(new CompressionStream("gzip"));
        return new Response(packed).arrayBuffer();
    }
    const post = Module.velmoraAnalytics = {answer: -1, error: ""};
    post.start = function(url, lines, text) {
        post.answer = -1;
        const headers = headersOf(lines);
        // A request that takes longer than 20 s in all is given up, as on the desktop.
        const abort = new AbortController();
        const timer = setTimeout(function() { abort.abort(); }, 20000);
        gzip(text).then(function(packed) {
            if (packed) headers["Content-Encoding"] = "gzip";
            return fetch(url, {method: "POST", headers: headers, body: packed || text, keepalive: true,
                               credentials: "omit", redirect: "error", signal: abort.signal});
        }).then(function(response) {
            post.answer = response.status;
        }, function(error) {
            post.error = String(error && error.message || error);
            post.answer = 0;
        }).finally(function() { clearTimeout(timer); });
    };
    // A beacon takes no headers of ours: with a key header the last send is a keepalive fetch.
    post.leave = function(url, lines, text) {
        try {
            if (!lines && navigator.sendBeacon &&
                navigator.sendBeacon(url, new Blob([text], {type: "application/x-ndjson"}))) return;
        } catch (e) {}
        fetch(url, {method: "POST", headers: headersOf(lines), body: text, keepalive: true, credentials: "omit"})
            .catch(function() {});
    };
    let hidden = false;
    function leaving() {
        if (hidden) return;
        hidden = true;
        Module._velmora_analytics_page_hidden();
    }
    document.addEventListener("visibilitychange", function() {
        if (document.visibilityState === "hidden") leaving();
        else hidden = false;
    });
    addEventListener("pagehide", leaving);
});

EM_JS(void, StartAnalyticsFetch, (const char* url, const char* headers, const char* body, int length), {
    Module.velmoraAnalytics.start(UTF8ToString(url), UTF8ToString(headers), UTF8ToString(body, length));
});

EM_JS(void, SendAnalyticsAfterPage, (const char* url, const char* headers, const char* body, int length), {
    Module.velmoraAnalytics.leave(UTF8ToString(url), UTF8ToString(headers), UTF8ToString(body, length));
});

// The HTTP status, 0 for no answer (with its reason in `error`), -1 while the request is on its way.
EM_JS(int, AnalyticsFetchAnswer, (), { return Module.velmoraAnalytics.answer; });

// Texts come back through a buffer of ours: the length they need, copied only when they fit.
EM_JS(int, AnalyticsFetchError, (char* out, int capacity), {
    const text = Module.velmoraAnalytics.error;
    stringToUTF8(text, out, capacity);
    return lengthBytesUTF8(text);
});

#ifdef VELMORA_DEVELOPMENT
EM_JS(int, PageCollectorParameter, (char* out, int capacity), {
    const url = new URLSearchParams(location.search).get("analytics-url") || "";
    stringToUTF8(url, out, capacity);
    return lengthBytesUTF8(url);
});
#endif
// clang-format on

// A longer text than any URL or reason of ours is refused rather than cut (a cut URL would name another place).
std::string TextFrom(int (*read)(char*, int)) {
    char text[2048];
    const int length = read(text, sizeof text);
    return length > 0 && length < static_cast<int>(sizeof text) ? std::string(text, static_cast<size_t>(length))
                                                                : std::string();
}

} // namespace

FetchTransport::FetchTransport() {
    InstallAnalyticsFetch();
}

void FetchTransport::OnPageHidden(std::function<void()> handler) {
    PageHiddenSlot() = std::move(handler);
}

FetchTransport::~FetchTransport() {
    PageHiddenSlot() = nullptr;
}

void FetchTransport::Start(const std::string& url, const std::string& headers, std::string_view body) {
    StartAnalyticsFetch(url.c_str(), headers.c_str(), body.data(), static_cast<int>(body.size()));
}

std::optional<HttpAnswer> FetchTransport::Poll() {
    const int answer = AnalyticsFetchAnswer();
    if (answer < 0) return std::nullopt;
    return HttpAnswer{answer, answer == 0 ? TextFrom(AnalyticsFetchError) : std::string()};
}

void FetchTransport::SendAfterPage(const std::string& url, const std::string& headers, std::string_view body) {
    SendAnalyticsAfterPage(url.c_str(), headers.c_str(), body.data(), static_cast<int>(body.size()));
}

#ifdef VELMORA_DEVELOPMENT
std::string FetchTransport::CollectorFromPageAddress() {
    return TextFrom(PageCollectorParameter);
}
#endif

} // namespace Engine

extern "C" EMSCRIPTEN_KEEPALIVE void velmora_analytics_page_hidden() {
    if (const auto& handler = Engine::PageHiddenSlot()) handler();
}
#endif
