#pragma once
// Work done on a few threads of the process's, off the main thread: files read and decoded as soon as content
// names them, so that they are ready when first used. Only pure work goes here (no GL, no scene objects).
// The threads start with the first piece of work and stop with the queue (work still waiting is dropped). A
// queue of no threads (the page has none) does each piece of work as it is given.
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace Engine {

class WorkQueue {
public:
    explicit WorkQueue(unsigned threads) : _threadCount(threads) {}
    ~WorkQueue();
    WorkQueue(const WorkQueue&) = delete;
    WorkQueue& operator=(const WorkQueue&) = delete;

    // The process's queue: two threads, none on the page.
    static WorkQueue& Shared();

    // Runs `work` on one of the threads; its result (or exception) comes through the future.
    template <typename F> std::future<std::invoke_result_t<F>> Run(F work) {
        std::packaged_task<std::invoke_result_t<F>()> task(std::move(work));
        std::future<std::invoke_result_t<F>> result = task.get_future();
        Push(std::packaged_task<void()>([task = std::move(task)]() mutable { task(); }));
        return result;
    }

private:
    void Push(std::packaged_task<void()> task);
    void Work();

    const unsigned _threadCount;
    std::mutex _mutex;
    std::condition_variable _waiting;
    std::deque<std::packaged_task<void()>> _work;
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

} // namespace Engine
