// Frame time while analytics go to a slow collector (each answer takes a quarter of a second) against the
// same frames with no collector, in the same run: every frame raises an event, so every frame appends to the
// upload queue while the sender's thread waits on the network. The frames must not notice.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Platform/Analytics/Analytics.h"
#include "Platform/Analytics/AnalyticsUpload.h"
#include "Platform/Backends/Headless/HeadlessBackend.h"
#include "Platform/Runtime/World.h"
#include "Platform/Storage/DataFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::chrono::milliseconds AnswerDelay{250};

// An HTTP server on 127.0.0.1 that reads each request whole and answers 204 only after `AnswerDelay`.
class SlowCollector {
public:
    SlowCollector() {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(_socket, 8);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    ~SlowCollector() {
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
        _thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/events"; }
    int Answered() const { return _answered.load(); }

private:
    void Serve() {
        for (;;) {
            const int client = ::accept(_socket, nullptr, nullptr);
            if (client < 0) return;
            if (ReadRequest(client)) {
                std::this_thread::sleep_for(AnswerDelay);
                const char answer[] = "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                if (::send(client, answer, sizeof answer - 1, MSG_NOSIGNAL) > 0) ++_answered;
            }
            ::close(client);
        }
    }
    static bool ReadRequest(int client) {
        std::string request;
        char part[4096];
        size_t headersEnd = std::string::npos;
        while (headersEnd == std::string::npos) {
            const ssize_t got = ::recv(client, part, sizeof part, 0);
            if (got <= 0) return false;
            request.append(part, static_cast<size_t>(got));
            headersEnd = request.find("\r\n\r\n");
        }
        const size_t at = request.find("Content-Length: ");
        const size_t body = at == std::string::npos ? 0 : std::stoul(request.substr(at + 16));
        if (request.find("Expect: 100-continue") != std::string::npos)
            ::send(client, "HTTP/1.1 100 Continue\r\n\r\n", 25, MSG_NOSIGNAL);
        while (request.size() < headersEnd + 4 + body) {
            const ssize_t got = ::recv(client, part, sizeof part, 0);
            if (got <= 0) return false;
            request.append(part, static_cast<size_t>(got));
        }
        return true;
    }

    int _socket = -1;
    int _port = 0;
    std::atomic<int> _answered{0};
    std::thread _thread;
};

struct FrameTimes {
    double meanMicroseconds = 0;
    double worstMicroseconds = 0;
};

// `frames` frames of a fresh world, each raising one progression event, a millisecond apart so that the
// sender posts (and waits on the collector) while they run; the world's start and end (the upload's queue
// opening, its sender's exit grace) and the pauses are not timed.
FrameTimes PlayFrames(const std::string& collectorUrl, int frames) {
    Engine::AnalyticsUpload::SetCollectorOverride(collectorUrl);
    Engine::World world;
    Engine::HeadlessBackend backend;
    Engine::Analytics::Initialize();
    backend.Run(world, 1);
    std::chrono::duration<double, std::micro> total{0}, worst{0};
    for (int frame = 0; frame < frames; ++frame) {
        const auto start = Clock::now();
        Engine::Analytics::Progression(Engine::ProgressionStatus::Start, "World_01", "1");
        backend.Run(world, 1);
        const std::chrono::duration<double, std::micro> took = Clock::now() - start;
        total += took;
        worst = std::max(worst, took);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {total.count() / frames, worst.count()};
}

void AnalyticsFrameSlowCollector(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("velmora-analytics-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Engine::DataFolder::SetOverride(folder);
    SlowCollector collector;
    constexpr int Frames = 500;
    FrameTimes slow, none;
    int rounds = 0;
    for (auto _ : state) {
        // Taken in turns, so that a busy moment of the machine falls on both alike.
        const FrameTimes withCollector = PlayFrames(collector.Url(), Frames);
        const FrameTimes without = PlayFrames("", Frames);
        slow.meanMicroseconds += withCollector.meanMicroseconds;
        none.meanMicroseconds += without.meanMicroseconds;
        slow.worstMicroseconds = std::max(slow.worstMicroseconds, withCollector.worstMicroseconds);
        none.worstMicroseconds = std::max(none.worstMicroseconds, without.worstMicroseconds);
        ++rounds;
    }
    state.counters["slow_collector_us"] = slow.meanMicroseconds / rounds;
    state.counters["no_collector_us"] = none.meanMicroseconds / rounds;
    state.counters["slow_collector_worst_us"] = slow.worstMicroseconds;
    state.counters["no_collector_worst_us"] = none.worstMicroseconds;
    state.counters["answers"] = collector.Answered();
    Engine::AnalyticsUpload::SetCollectorOverride("");
    Engine::DataFolder::Clear();
    std::filesystem::remove_all(folder);
}
BENCHMARK(AnalyticsFrameSlowCollector)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
