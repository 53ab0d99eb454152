/*
 * Turns engine events into callback records and hands them to the caller's callback one at a time.
 * Every report goes through send, which builds the record in a buffer the object keeps and reuses
 * for the next report. An answer of ENG_TRUE sets a stop request that nothing here clears again.
 */
#include "engines/common/EngineReport.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velm::engines {

EngineReport::EngineReport(EngCallback callback, std::uintptr_t ownerWindow, void* caller)
    : callback_(callback), ownerWindow_(ownerWindow), caller_(caller) {
}

void EngineReport::fileBegins(const std::string& name, std::uint64_t size) {
    // Sizes above the int32 maximum are clamped, so a 3 GiB file is reported as 2,147,483,647.
    constexpr std::uint64_t largest = std::numeric_limits<std::int32_t>::max();
    send(ENG_ACTION_FILE, 0, static_cast<std::int32_t>(std::min(size, largest)), name);
}

void EngineReport::blockDone() {
    send(ENG_ACTION_BLOCK, 0, 0, "");
}

void EngineReport::batchDone() {
    if (batchReported_)
        return;
    batchReported_ = true;
    send(ENG_ACTION_END, 0, 0, "");
}

void EngineReport::message(MessageCode code, const std::string& text) {
    send(ENG_ACTION_MESSAGE, static_cast<std::int32_t>(code), 0, text);
}

void EngineReport::send(std::int32_t action, std::int32_t errorCode, std::int32_t fileSize,
                        const std::string& text) {
    if (!callback_)
        return;
    const std::size_t bytes = sizeof(EngCallbackRecord) + text.size() + 1;
    // Room for the record plus the text and its terminating null, rounded up to whole 8-byte words
    // and zeroed, which keeps the record aligned; the next report reassigns this buffer, so a
    // record is good only while the callback runs.
    storage_.assign((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
    auto* record = reinterpret_cast<EngCallbackRecord*>(storage_.data());
    record->ownerWindow = ownerWindow_;
    record->caller = caller_;
    record->version = ENG_RECORD_VERSION;
    record->action = action;
    record->errorCode = errorCode;
    record->fileSize = fileSize;
    std::memcpy(record->text, text.c_str(), text.size() + 1);
    if (callback_(record) == ENG_TRUE)
        stopRequested_ = true;
}

} // namespace velm::engines
