#pragma once
// Bitmap files decoded on a few worker threads, so that a file whose path is known early is ready by the time
// it is drawn. Only files are read here; GL stays on the main thread. The workers start with the first file
// and stop with the queue (files still waiting are dropped).
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Rendering/Bitmap.h"

namespace Engine {

class ImageDecodeQueue {
public:
    struct Decoded {
        bool ok = false;
        Bitmap image;
        std::string error; // as ImageFile::Read words it
    };

    explicit ImageDecodeQueue(unsigned threads) : _threadCount(threads) {}
    ~ImageDecodeQueue();
    ImageDecodeQueue(const ImageDecodeQueue&) = delete;
    ImageDecodeQueue& operator=(const ImageDecodeQueue&) = delete;

    std::future<Decoded> Decode(std::filesystem::path file);

private:
    void Work(std::stop_token stop);

    const unsigned _threadCount;
    std::mutex _mutex;
    std::condition_variable_any _waiting;
    std::deque<std::packaged_task<Decoded()>> _files;
    std::vector<std::jthread> _threads; // last: they stop and join before the queue they read goes
};

} // namespace Engine
