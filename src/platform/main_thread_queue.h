#pragma once
// Completions posted from any thread (web requests, cloud saves, ads) and run on the main
// thread when the engine drains the queue once per frame.
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace ashgrove {

class MainThreadQueue {
  public:
    // Safe from any thread.
    void Post(std::function<void()> task);
    // Main thread only. Runs the tasks posted before the call, in posting order; tasks they
    // post run at the next drain. Returns how many ran. The queue is empty in nearly every
    // frame, so that look is made where the frame calls it.
    std::size_t Drain() { return Pending() == 0 ? 0 : DrainPosted(); }
    std::size_t Pending() const { return count_.load(std::memory_order_acquire); }

  private:
    std::size_t DrainPosted();
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
    // The size of `tasks_`, written under the lock, so that the main thread can see an empty
    // queue (nearly every frame) without taking the lock. A task posted just after the look
    // runs at the next drain, as one posted just after a locked drain would.
    std::atomic<std::size_t> count_{0};
};

}  // namespace ashgrove
