// Hands work from worker threads to the main thread. Workers post; the director drains the queue
// once per frame (after the touch batches, before the action step) and never while the frame
// loop is stopped.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    static MainThreadQueue& shared();

    void post(std::function<void()> task);  // any thread
    // Runs every task posted so far, in posting order; tasks posted meanwhile wait for the next drain.
    void drain();
    bool empty() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

}  // namespace engine
