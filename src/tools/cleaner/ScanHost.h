#pragma once
// How a scan on a worker thread reaches the thread that started it: the scan's events are
// handed over and run there, in order, while the worker waits for each.

#include <condition_variable>
#include <functional>
#include <mutex>

namespace velm::tools {

class TScanHost {
public:
    virtual ~TScanHost() = default;
    // On the worker: runs `call` on the starting thread and returns once it has run.
    virtual void Synchronize(const std::function<void()>& call) = 0;
    // On the starting thread: serves Synchronize until `finished` holds. `finished` turns true
    // only inside a handed-over call.
    virtual void Wait(const std::function<bool()>& finished) = 0;
};

// A host for programs without an event loop of their own: the starting thread does nothing but
// run the handed-over calls.
class TQueuedScanHost : public TScanHost {
public:
    void Synchronize(const std::function<void()>& call) override;
    void Wait(const std::function<bool()>& finished) override;

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const std::function<void()>* pending_ = nullptr;
};

} // namespace velm::tools
