/*
 * Binds the text names used for analytics settings to the members that hold them, inherits
 * whatever DataAsset registers, and adds an asset menu entry; renaming a string here changes the
 * key an asset must use.
 */
#include "Platform/Analytics/AnalyticsSettings.h"

#include "Platform/Content/Reflection.h"

namespace Engine {

VELMORA_REGISTER(AnalyticsSettings) {
    type.Base<DataAsset>()
        .Field("enabled", &AnalyticsSettings::enabled)
        .Field("collectorUrl", &AnalyticsSettings::collectorUrl)
        .Field("batchSize", &AnalyticsSettings::batchSize)
        .Field("flushIntervalSeconds", &AnalyticsSettings::flushIntervalSeconds)
        .Field("queueLimit", &AnalyticsSettings::queueLimit)
        .Field("apiKeyHeader", &AnalyticsSettings::apiKeyHeader)
        .Field("apiKey", &AnalyticsSettings::apiKey)
        .AssetMenu("Velmora/Create AnalyticsSettings", "AnalyticsSettings", 5);
}

} // namespace Engine
