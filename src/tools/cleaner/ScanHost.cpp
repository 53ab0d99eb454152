/*
 * One pointer slot, guarded by mutex_ and signalled through changed_, carries each call from the
 * worker to the waiting thread.
 */
#include "tools/cleaner/ScanHost.h"

namespace velm::tools {

void TQueuedScanHost::Synchronize(const std::function<void()>& call) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return pending_ == nullptr; });
    pending_ = &call;
    changed_.notify_all();
    // The slot is cleared only after the call has run, so returning here means it is done.
    changed_.wait(lock, [&] { return pending_ != &call; });
}

void TQueuedScanHost::Wait(const std::function<bool()>& finished) {
    while (!finished()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return pending_ != nullptr; });
        const std::function<void()>* call = pending_;
        lock.unlock();
        (*call)();
        lock.lock();
        pending_ = nullptr;
        changed_.notify_all();
    }
}

} // namespace velm::tools
