#pragma once
// Priority of the engine thread, in the order the options store it.

#include <cstdint>

namespace velm::chess {

enum class TThreadPriority : std::uint8_t {
    tpIdle,
    tpLowest,
    tpLower,
    tpNormal,
    tpHigher,
    tpHighest,
    tpTimeCritical,
};

// Gives the operating-system thread (a Linux thread id) the priority. Idle becomes the idle
// scheduling class; the others become nice values around the normal 0. Raising a priority
// needs a privilege most users lack: then the thread keeps what it has, silently.
void ApplyThreadPriority(long threadId, TThreadPriority priority);

} // namespace velm::chess
