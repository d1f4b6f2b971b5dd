/*
 * Decides whether events leave the device and, if so, ties a queue to the sender that empties it.
 * The static setters store process-wide choices that FromSettings reads along with the settings
 * asset, so they must be called before it. FromSettings returns null when nothing is to be sent;
 * otherwise MakeUpload picks the platform's transport, whose type selects the constructor and with
 * it the threaded or the frame-driven sender. Enqueue feeds the queue, and EndFrame drives the
 * sender that has no thread.
 */
#include "Platform/Analytics/AnalyticsUpload.h"

#include <algorithm>
#include <cmath>

#include "Platform/Analytics/AnalyticsSettings.h"
#include "Platform/Content/Resources.h"
#include "Platform/Log/Log.h"

#ifdef __EMSCRIPTEN__
#include "Platform/Analytics/FetchTransport.h"
#else
#include "Platform/Analytics/CurlTransport.h"
#endif

namespace Engine {
namespace {

std::string& GameVersionSlot() {
    static std::string version = "unknown";
    return version;
}

std::string& CollectorOverrideSlot() {
    static std::string url;
    return url;
}

bool& KeptOnDeviceSlot() {
    static bool kept = false;
    return kept;
}

bool IsHttpUrl(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

// A development page may be pointed at a collector by its address; a release page only by its settings, so
// that no link can send a player's events elsewhere.
std::string PageCollectorOverride() {
#if defined(__EMSCRIPTEN__) && defined(VELMORA_DEVELOPMENT)
    return FetchTransport::CollectorFromPageAddress();
#else
    return {};
#endif
}

std::unique_ptr<AnalyticsUpload> MakeUpload(const std::filesystem::path& dataFolder, std::size_t limit,
                                            AnalyticsSenderOptions options) {
#ifdef __EMSCRIPTEN__
    auto transport = std::make_unique<FetchTransport>();
    // Taken before the move: the pointer changes owner, but the object keeps its address.
    FetchTransport& fetch = *transport;
    auto upload = std::make_unique<AnalyticsUpload>(dataFolder, limit, std::move(options),
                                                    std::unique_ptr<PageTransport>(std::move(transport)));
    fetch.OnPageHidden([&sender = *upload->FrameDrivenSender()] { sender.SendBeforeLeaving(); });
    return upload;
#else
    return std::make_unique<AnalyticsUpload>(dataFolder, limit, std::move(options),
                                             std::unique_ptr<AnalyticsTransport>(std::make_unique<CurlTransport>()));
#endif
}

} // namespace

void AnalyticsUpload::SetGameVersion(std::string version) {
    GameVersionSlot() = std::move(version);
}

const std::string& AnalyticsUpload::GameVersion() {
    return GameVersionSlot();
}

void AnalyticsUpload::SetCollectorOverride(std::string url) {
    CollectorOverrideSlot() = std::move(url);
}

void AnalyticsUpload::SetKeptOnDevice(bool kept) {
    KeptOnDeviceSlot() = kept;
}

std::unique_ptr<AnalyticsUpload> AnalyticsUpload::FromSettings(const std::filesystem::path& dataFolder) {
    // Checked first, so not even a collector override makes such a run send.
    if (KeptOnDeviceSlot()) return nullptr;
    // Used when there is no asset: sending is off and the URL empty, so only an override can start
    // an upload, with the default batch size, interval and limit.
    AnalyticsSettings defaults;
    const AnalyticsSettings* settings = &defaults;
    Ref<AnalyticsSettings> asset;
    if (Resources::Exists(AnalyticsSettings::ResourcePath)) {
        asset = Resources::Load<AnalyticsSettings>(AnalyticsSettings::ResourcePath);
        if (asset) settings = asset.Get();
    }
    // The setter's URL beats the page's, and either beats the asset's. An override also works
    // while `enabled` is false.
    const std::string override = CollectorOverrideSlot().empty() ? PageCollectorOverride() : CollectorOverrideSlot();
    const std::string url = override.empty() ? settings->collectorUrl : override;
    if ((override.empty() && !settings->enabled) || url.empty()) return nullptr;
    if (!IsHttpUrl(url)) {
        Log::Error("Analytics: the collector URL \"{}\" is not http:// or https://; events stay on the device",
                   url.substr(0, 200));
        return nullptr;
    }
    AnalyticsSenderOptions options;
    options.url = url;
    // The max comes before the cast, as a negative int would turn into a huge size_t.
    options.batchSize = static_cast<std::size_t>(std::max(1, settings->batchSize));
    // clamp lets NaN through, and converting that to an integer is undefined, so non-finite values
    // become 5 seconds. After that 2.5 gives 2500 ms and -1 gives 0.
    const float interval = std::isfinite(settings->flushIntervalSeconds) ? settings->flushIntervalSeconds : 5.0f;
    options.flushInterval = std::chrono::milliseconds(static_cast<long>(std::clamp(interval, 0.0f, 3600.0f) * 1000));
    if (!settings->apiKeyHeader.empty() && !settings->apiKey.empty())
        options.headers.push_back(settings->apiKeyHeader + ": " + settings->apiKey);
    const std::size_t limit = static_cast<std::size_t>(std::clamp(settings->queueLimit, 1, 1000000));
    return MakeUpload(dataFolder, limit, std::move(options));
}

AnalyticsUpload::AnalyticsUpload(const std::filesystem::path& dataFolder, std::size_t queueLimit,
                                 AnalyticsSenderOptions options, std::unique_ptr<AnalyticsTransport> transport)
    : _queue(dataFolder, queueLimit) {
    // Must come before the sender is made, because AnalyticsSender starts its thread in its
    // constructor. _queue is declared ahead of the senders, so it also outlives that thread.
    _queue.Open();
    _sender = std::make_unique<AnalyticsSender>(_queue, std::move(transport), std::move(options));
}

AnalyticsUpload::AnalyticsUpload(const std::filesystem::path& dataFolder, std::size_t queueLimit,
                                 AnalyticsSenderOptions options, std::unique_ptr<PageTransport> transport)
    : _queue(dataFolder, queueLimit) {
    _queue.Open();
    _frameSender = std::make_unique<FrameSender>(_queue, std::move(transport), std::move(options));
}

bool AnalyticsUpload::Enqueue(std::span<const QueuedEvent> events) {
    if (!_queue.TryAppend(events)) return false;
    // Comes after the append, so the woken thread finds the events. The frame-driven sender needs
    // no wake-up: EndFrame calls it.
    if (_sender) _sender->Nudge();
    return true;
}

void AnalyticsUpload::EndFrame() {
    if (_frameSender) _frameSender->Tick(FrameSender::Clock::now());
}

} // namespace Engine
