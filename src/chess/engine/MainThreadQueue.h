#pragma once
// A hand-off from worker threads to one owning thread without an event loop: a worker's
// RunAndWait blocks until the owner, in ProcessPending, has run its task.

#include "chess/engine/EngineHost.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace velm::chess {

class MainThreadQueue {
public:
    // Called by a worker thread.
    void RunAndWait(const std::function<void()>& task);
    // Called by the owning thread: runs every task waiting now; when none is waiting, waits
    // up to the timeout for one. Answers how many ran.
    int ProcessPending(std::chrono::milliseconds timeout = std::chrono::milliseconds(1));

    EngineHost Host();

private:
    struct Pending {
        const std::function<void()>* task;
        bool done = false;
    };

    std::mutex mutex_;
    std::condition_variable posted_;
    std::condition_variable finished_;
    std::deque<Pending*> queue_;
};

} // namespace velm::chess
