#include "platform/main_thread_queue.h"

namespace ashgrove {

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // Run outside the lock: a task may post again (to the next drain) without deadlock.
    for (auto& task : batch) task();
    return batch.size();
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace ashgrove
