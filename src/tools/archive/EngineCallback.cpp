// The callback the engines report through, and how each report reaches the events.

#include "tools/archive/Archiver.h"

#include <string_view>

namespace velm::tools {

namespace {

// Engines end their messages with a line break, alone or as a pair, and sometimes put it one
// character early: the text ends at the first line break among its last two characters.
std::string messageText(std::string_view text) {
    const std::size_t from = text.size() >= 2 ? text.size() - 2 : 0;
    const std::size_t lineBreak = text.find_first_of("\r\n", from);
    return std::string(text.substr(0, lineBreak));
}

void raiseEvent(TArchiver& archiver, const EngCallbackRecord& record) {
    switch (record.action) {
    case ENG_ACTION_FILE:
        if (archiver.OnProgress)
            archiver.OnProgress(archiver, ProgressType::NewFile, record.text, record.fileSize);
        return;
    case ENG_ACTION_BLOCK:
        if (archiver.OnProgress)
            archiver.OnProgress(archiver, ProgressType::FileBlock, " ", 0);
        return;
    case ENG_ACTION_END:
        if (archiver.OnProgress)
            archiver.OnProgress(archiver, ProgressType::EndOfBatch, " ", 0);
        return;
    default:
        if (record.action >= ENG_ACTION_MESSAGE && archiver.OnMessage)
            archiver.OnMessage(archiver, record.errorCode, messageText(record.text));
    }
}

} // namespace

std::int32_t ENG_CALL TArchiver::EngineCallback(const EngCallbackRecord* record) {
    if (!record || !record->caller)
        return ENG_TRUE;
    return static_cast<TArchiver*>(record->caller)->relayReport(*record);
}

// A handler's error must not unwind through the engine, which may be plain C: it is kept for
// the operation to raise, the engine is asked to stop, and later reports are not relayed.
std::int32_t TArchiver::relayReport(const EngCallbackRecord& record) {
    if (!handlerError_) {
        try {
            raiseEvent(*this, record);
        } catch (...) {
            handlerError_ = std::current_exception();
        }
    }
    return CancelRequested || handlerError_ ? ENG_TRUE : ENG_FALSE;
}

} // namespace velm::tools
