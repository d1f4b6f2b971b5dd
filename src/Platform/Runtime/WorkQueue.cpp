/*
 * Hands tasks to lazily started threads through one mutex-guarded deque, or runs them in the
 * caller when the thread count is zero.
 */
#include "Platform/Runtime/WorkQueue.h"

namespace Engine {

WorkQueue::~WorkQueue() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock so that no worker can test the condition, miss the change and then
        // sleep through the notification.
        _stopping = true;
    }
    _waiting.notify_all();
    for (std::thread& thread : _threads)
        thread.join();
}

WorkQueue& WorkQueue::Shared() {
#ifdef __EMSCRIPTEN__
    static WorkQueue queue(0);
#else
    static WorkQueue queue(2);
#endif
    return queue;
}

void WorkQueue::Push(std::packaged_task<void()> task) {
    if (_threadCount == 0) {
        task();
        return;
    }
    {
        std::lock_guard lock(_mutex);
        _work.push_back(std::move(task));
        if (_threads.empty())
            for (unsigned i = 0; i < _threadCount; ++i)
                _threads.emplace_back([this] { Work(); });
    }
    _waiting.notify_one();
}

void WorkQueue::Work() {
    for (;;) {
        std::packaged_task<void()> task;
        {
            std::unique_lock lock(_mutex);
            _waiting.wait(lock, [this] { return _stopping || !_work.empty(); });
            if (_stopping) return;
            task = std::move(_work.front());
            _work.pop_front();
        }
        // Runs outside the lock, so other workers can take tasks meanwhile.
        task();
    }
}

} // namespace Engine
