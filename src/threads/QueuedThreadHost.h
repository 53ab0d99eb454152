#pragma once
// A host for an owning thread without an event loop (tests, tools): calls wait in a queue
// until the owner runs them in ProcessPending.

#include "threads/ThreadHost.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace velm::threads {

class QueuedThreadHost : public ThreadHost {
public:
    void Synchronize(const std::function<void()>& call) override;
    void ProcessMessages() override { ProcessPending(); }
    void Wake() override;

    // Runs every call waiting now; when none is waiting, waits up to the timeout for one or
    // for a Wake (one that came before this wait ends it at once). Answers how many ran.
    int ProcessPending(std::chrono::milliseconds timeout = std::chrono::milliseconds(1));

private:
    struct Pending {
        const std::function<void()>* call;
        bool done = false;
    };

    std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable finished_;
    std::deque<Pending*> queue_;
    bool woken_ = false;
};

} // namespace velm::threads
