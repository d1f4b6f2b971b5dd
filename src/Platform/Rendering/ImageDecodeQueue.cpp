/*
 * Hands image files to worker threads through one locked queue and returns each result as a
 * future. The mutex guards the queue, and decoding runs outside it.
 */
#include "Platform/Rendering/ImageDecodeQueue.h"

#include "Platform/Rendering/ImageFile.h"

namespace Engine {

// All workers are told to stop before clear() joins them one by one; a decode under way finishes
// first, and futures of dropped files report a broken promise.
ImageDecodeQueue::~ImageDecodeQueue() {
    for (std::jthread& thread : _threads)
        thread.request_stop();
    _waiting.notify_all();
    _threads.clear();
}

std::future<ImageDecodeQueue::Decoded> ImageDecodeQueue::Decode(std::filesystem::path file) {
    std::packaged_task<Decoded()> task([file = std::move(file)] {
        Decoded decoded;
        decoded.ok = ImageFile::Read(file, decoded.image, &decoded.error);
        return decoded;
    });
    std::future<Decoded> result = task.get_future();
    {
        std::lock_guard lock(_mutex);
        _files.push_back(std::move(task));
        // Checked under the lock, so simultaneous first calls cannot start the workers twice.
        if (_threads.empty())
            for (unsigned i = 0; i < _threadCount; ++i)
                _threads.emplace_back([this](std::stop_token stop) { Work(stop); });
    }
    _waiting.notify_one();
    return result;
}

void ImageDecodeQueue::Work(std::stop_token stop) {
    for (;;) {
        std::packaged_task<Decoded()> task;
        {
            std::unique_lock lock(_mutex);
            // False means stop was requested with nothing queued.
            if (!_waiting.wait(lock, stop, [this] { return !_files.empty(); })) return;
            task = std::move(_files.front());
            _files.pop_front();
        }
        task();
    }
}

} // namespace Engine
