#pragma once
// How work running on a worker thread reaches the thread that owns it (the one with the
// windows): a call is handed over, run there, and the worker waits until it has run. The
// owning thread keeps serving such calls while it waits for the worker.

#include <functional>

namespace velm::threads {

class ThreadHost {
public:
    virtual ~ThreadHost() = default;
    // On the worker: runs the call on the owning thread and returns once it has run.
    virtual void Synchronize(const std::function<void()>& call) = 0;
    // On the owning thread: one step of its message loop, which runs the calls handed over;
    // when there are none it may wait a little for one.
    virtual void ProcessMessages() = 0;
    // On the worker: wakes the owner's ProcessMessages without handing anything over, after
    // changing something the owner waits for outside a handed-over call.
    virtual void Wake() = 0;
    // On the owning thread: serves the worker until finished() holds.
    void Wait(const std::function<bool()>& finished) {
        while (!finished()) {
            ProcessMessages();
        }
    }
};

} // namespace velm::threads
