#pragma once
// How the engine thread reaches the thread that owns the board. A desktop window hands the
// calls to its event loop; tests and tools use MainThreadQueue.

#include <functional>

namespace velm::chess {

struct EngineHost {
    // Runs the task on the board's thread and returns once it has finished.
    std::function<void(const std::function<void()>& task)> Synchronize;
    // One step of the board thread's message loop: runs what is waiting, or waits briefly.
    std::function<void()> ProcessMessages;
};

} // namespace velm::chess
