#pragma once
// The frame of one exported engine call.

#include "engines/common/EngineReport.h"

#include <exception>
#include <new>

namespace velm::engines {

// Runs the engine's work. Nothing may unwind into the caller, which may be plain C: an error
// becomes a message and the failure result. The end of the batch is reported however the work
// ends.
template <class Work> std::int32_t runEngineCall(EngineReport& report, Work&& work) noexcept {
    std::int32_t result = kEngineFailed;
    try {
        try {
            result = work();
        } catch (const std::bad_alloc&) {
            report.message(MessageCode::ArchiveError, "Out of memory");
        } catch (const std::exception& error) {
            report.message(MessageCode::ArchiveError, error.what());
        }
        report.batchDone();
    } catch (...) {
        // The caller's own callback failed; there is no one left to tell.
    }
    return result;
}

} // namespace velm::engines
