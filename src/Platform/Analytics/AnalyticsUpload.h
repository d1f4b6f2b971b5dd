#pragma once
// The road of analytics events off the device, when a collector is configured: the durable queue in the data
// folder and the sender thread that empties it. Made by the analytics log on its first event from the
// "AnalyticsSettings" asset (or the player's command line); without a collector there is none, and the game
// behaves as if this did not exist.
#include <memory>
#include <span>
#include <string>

#include "Platform/Analytics/AnalyticsQueue.h"
#include "Platform/Analytics/AnalyticsSender.h"
#include "Platform/Analytics/FrameSender.h"

namespace Engine {

class AnalyticsUpload {
public:
    // The player's choices, made before the world starts: the game's version sent with every event, and a
    // collector that replaces the settings asset's (an empty one leaves the asset's).
    static void SetGameVersion(std::string version);
    static const std::string& GameVersion();
    static void SetCollectorOverride(std::string url);
    // A run whose events must stay on the device whatever the settings say: a replay's events were sent when
    // the session was played, so a replay neither queues nor sends.
    static void SetKeptOnDevice(bool kept);

    // The upload the settings ask for, or none.
    static std::unique_ptr<AnalyticsUpload> FromSettings(const std::filesystem::path& dataFolder);

    // Sending on a thread of its own (the desktop).
    AnalyticsUpload(const std::filesystem::path& dataFolder, std::size_t queueLimit, AnalyticsSenderOptions options,
                    std::unique_ptr<AnalyticsTransport> transport);
    // Sending from the frames (the page, which has no threads).
    AnalyticsUpload(const std::filesystem::path& dataFolder, std::size_t queueLimit, AnalyticsSenderOptions options,
                    std::unique_ptr<PageTransport> transport);

    // The game's thread: false when the queue is busy this instant; keep the events for the next frame.
    bool Enqueue(std::span<const QueuedEvent> events);
    // The game's thread, at the end of every frame.
    void EndFrame();

    AnalyticsQueue& Queue() { return _queue; }
    // The one of the two that sends.
    AnalyticsSender* ThreadSender() { return _sender.get(); }
    FrameSender* FrameDrivenSender() { return _frameSender.get(); }

private:
    AnalyticsQueue _queue;
    std::unique_ptr<AnalyticsSender> _sender;
    std::unique_ptr<FrameSender> _frameSender;
};

} // namespace Engine
