#include "platform/main_thread_queue.h"

namespace ashgrove {

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    count_.store(tasks_.size(), std::memory_order_release);
}

std::size_t MainThreadQueue::DrainPosted() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
        count_.store(0, std::memory_order_release);
    }
    // Run outside the lock: a task may post again (to the next drain) without deadlock.
    for (auto& task : batch) task();
    return batch.size();
}

}  // namespace ashgrove
