/*
 * Hands tasks from worker threads to the owning thread, which runs them one at a time. Each worker
 * blocks in RunAndWait until ProcessPending on the owner has run its task. All shared state is
 * guarded by mutex_, and Host wraps both calls as an EngineHost.
 */
#include "chess/engine/MainThreadQueue.h"

namespace velm::chess {

void MainThreadQueue::RunAndWait(const std::function<void()>& task) {
    // The Pending entry lives on this worker's stack. Its pointer in queue_ stays valid because
    // this call does not return until done is set.
    Pending pending{&task};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    posted_.notify_all();
    finished_.wait(lock, [&] { return pending.done; });
}

int MainThreadQueue::ProcessPending(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) {
        // Waits only when nothing is queued, so tasks that are already waiting start at once.
        posted_.wait_for(lock, timeout, [&] { return !queue_.empty(); });
    }
    int ran = 0;
    while (!queue_.empty()) {
        Pending* pending = queue_.front();
        queue_.pop_front();
        // The lock is released while the task runs, so workers can post new tasks meanwhile; the
        // loop picks those up too before returning.
        lock.unlock();
        // The worker is released even when the task throws, so an error reported on this
        // thread never leaves it waiting for ever.
        {
            struct Release {
                MainThreadQueue& queue;
                Pending& pending;
                ~Release() {
                    std::lock_guard guard(queue.mutex_);
                    pending.done = true;
                    queue.finished_.notify_all();
                }
            } release{*this, *pending};
            (*pending->task)();
        }
        ++ran;
        lock.lock();
    }
    return ran;
}

EngineHost MainThreadQueue::Host() {
    return {[this](const std::function<void()>& task) { RunAndWait(task); },
            [this] {
                ProcessPending();
            }};
}

} // namespace velm::chess
