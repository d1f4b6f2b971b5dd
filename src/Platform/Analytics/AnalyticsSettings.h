#pragma once
// Where analytics events go beyond the local log: a collector that takes batches of JSON lines over HTTP.
// Found in the resources as "AnalyticsSettings"; without the asset, or with no collector URL, nothing leaves
// the device and the local log is all there is. The key is content, never code: leave it empty in the
// committed asset and set it in the build that ships.
#include <string>

#include "Platform/Content/DataAsset.h"

namespace Engine {

class AnalyticsSettings : public DataAsset {
public:
    static constexpr const char* ResourcePath = "AnalyticsSettings";

    bool enabled = false;
    std::string collectorUrl;
    // Events per request.
    int batchSize = 50;
    // How long events may wait for a fuller batch before they are sent anyway.
    float flushIntervalSeconds = 5.0f;
    // Undelivered events kept on disk; past it the oldest are dropped (and counted).
    int queueLimit = 5000;
    // Sent as "<apiKeyHeader>: <apiKey>" when both are set.
    std::string apiKeyHeader;
    std::string apiKey;
};

} // namespace Engine
