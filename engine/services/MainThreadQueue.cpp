/*
 * Collects tasks from any thread and runs them in posting order on the thread that drains.
 */
#include "engine/services/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::shared() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> task) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Tasks run after the lock is gone, so one may post; its task waits for the next drain.
        tasks.swap(m_tasks);
    }
    for (auto& task : tasks) task();
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.empty();
}

}  // namespace engine
