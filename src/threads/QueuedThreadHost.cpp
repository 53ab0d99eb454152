#include "threads/QueuedThreadHost.h"

namespace velm::threads {

void QueuedThreadHost::Synchronize(const std::function<void()>& call) {
    Pending pending{&call};
    std::unique_lock lock(mutex_);
    queue_.push_back(&pending);
    posted_.notify_all();
    finished_.wait(lock, [&] { return pending.done; });
}

void QueuedThreadHost::Wake() {
    std::lock_guard lock(mutex_);
    // Kept until the owner's next wait, so that a wake sent before it is not lost.
    woken_ = true;
    posted_.notify_all();
}

int QueuedThreadHost::ProcessPending(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    if (queue_.empty()) {
        posted_.wait_for(lock, timeout, [&] { return !queue_.empty() || woken_; });
    }
    woken_ = false;
    int ran = 0;
    while (!queue_.empty()) {
        Pending* pending = queue_.front();
        queue_.pop_front();
        lock.unlock();
        // The worker is released even when the call throws, so an error reported on this
        // thread never leaves it waiting for ever.
        {
            struct Release {
                QueuedThreadHost& host;
                Pending& pending;
                ~Release() {
                    std::lock_guard guard(host.mutex_);
                    pending.done = true;
                    host.finished_.notify_all();
                }
            } release{*this, *pending};
            (*pending->call)();
        }
        ++ran;
        lock.lock();
    }
    return ran;
}

} // namespace velm::threads
