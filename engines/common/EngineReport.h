#pragma once
// How an engine reports to its caller: one callback record per report, answered with "go on"
// or "stop".

#include "tools/archive/EngineRecords.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velm::engines {

// The error code of a message (the errorCode field of an ENG_ACTION_MESSAGE report).
enum class MessageCode : std::int32_t {
    Note = 0,          // what is being done, when the caller asked for verbose reports
    Skipped = 1,       // left out as the options say: nothing matched, not newer, exists
    FileError = 2,     // a file or folder on disk could not be read, written or removed
    ArchiveError = 3,  // the archive cannot be read or written, or one of its entries is damaged
    Refused = 4,       // an entry refused because extracting it would be unsafe
    PasswordError = 5, // no password, or a wrong one
    NoSpace = 6,       // the target has no room for what comes next
    Stopped = 7        // the caller asked to stop
};

// The result of an engine call that failed before anything was done.
inline constexpr std::int32_t kEngineFailed = -1;

class EngineReport {
public:
    // Without a callback nothing is reported and nothing asks to stop.
    EngineReport(EngCallback callback, std::uintptr_t ownerWindow, void* caller);

    // A file begins: its name and its size (sizes past 2 GiB are reported as 2 GiB - 1).
    void fileBegins(const std::string& name, std::uint64_t size);
    void blockDone();
    // The batch is over; reported once, however often this is called.
    void batchDone();
    void message(MessageCode code, const std::string& text);

    // Whether an answer asked the engine to stop.
    bool stopRequested() const { return stopRequested_; }

private:
    void send(std::int32_t action, std::int32_t errorCode, std::int32_t fileSize,
              const std::string& text);

    EngCallback callback_;
    std::uintptr_t ownerWindow_;
    void* caller_;
    bool stopRequested_ = false;
    bool batchReported_ = false;
    // The record of the current report with its text, kept for the next one.
    std::vector<std::uint64_t> storage_;
};

} // namespace velm::engines
