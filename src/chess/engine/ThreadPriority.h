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

} // namespace velm::chess
