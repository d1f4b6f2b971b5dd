#pragma once
// A real HTTP collector on 127.0.0.1 for the upload tests: it takes gzip-compressed batches of JSON lines,
// keeps every event, and can be told to refuse the next requests with a status.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine::Testing {

class Collector {
public:
    explicit Collector(int port = 0) {
        // One request per connection: stopping the server then never waits for an idle client to go away.
        _server.set_keep_alive_max_count(1);
        _server.Post("/events", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(_mutex);
            _headers.push_back(request.headers);
            if (_refusals > 0) {
                --_refusals;
                response.status = _refusalStatus;
                return;
            }
            std::vector<nlohmann::json> batch;
            size_t start = 0;
            while (start < request.body.size()) {
                const size_t end = request.body.find('\n', start);
                batch.push_back(nlohmann::json::parse(request.body.substr(start, end - start)));
                start = end == std::string::npos ? request.body.size() : end + 1;
            }
            _batches.push_back(batch);
            response.status = 204;
        });
        _port = port == 0 ? _server.bind_to_any_port("127.0.0.1") : (_server.bind_to_port("127.0.0.1", port) ? port : -1);
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // This httplib has no readiness call: the port is bound already, so connections wait in the backlog.
        while (!_server.is_running() && _port > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Collector() {
        _server.stop();
        _thread.join();
    }

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/events"; }

    void Refuse(int count, int status) {
        std::lock_guard lock(_mutex);
        _refusals = count;
        _refusalStatus = status;
    }
    std::vector<std::vector<nlohmann::json>> Batches() const {
        std::lock_guard lock(_mutex);
        return _batches;
    }
    std::vector<nlohmann::json> Events() const {
        std::vector<nlohmann::json> events;
        for (const auto& batch : Batches())
            events.insert(events.end(), batch.begin(), batch.end());
        return events;
    }
    std::vector<httplib::Headers> Headers() const {
        std::lock_guard lock(_mutex);
        return _headers;
    }
    // Waits (bounded) until `count` events have arrived.
    bool WaitForEvents(size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Events().size() < count) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

private:
    httplib::Server _server;
    std::thread _thread;
    int _port = -1;
    mutable std::mutex _mutex;
    std::vector<std::vector<nlohmann::json>> _batches;
    std::vector<httplib::Headers> _headers;
    int _refusals = 0;
    int _refusalStatus = 500;
};

} // namespace Engine::Testing
