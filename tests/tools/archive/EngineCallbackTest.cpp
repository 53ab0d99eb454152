// Reports from an engine, as records written the way an engine writes them, reaching the
// archiver's events through the callback it hands out.

#include "tools/archive/Archiver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace velm::tools {
namespace {

// Records come from calloc, so they are released with free, not delete.
struct FreeRecord {
    void operator()(EngCallbackRecord* record) const { std::free(record); }
};
using Report = std::unique_ptr<EngCallbackRecord, FreeRecord>;

// Allocated as an engine does, with room for exactly its text.
Report makeReport(void* caller, std::int32_t action, std::int32_t errorCode, std::int32_t fileSize,
                  const std::string& text) {
    // calloc zeroes room for the fixed record plus the text and its terminator; the text is copied
    // from record->text into that extra room.
    Report record(static_cast<EngCallbackRecord*>(
        std::calloc(1, sizeof(EngCallbackRecord) + text.size() + 1)));
    // The static callback reaches the archiver only through this field, so it must point at a live
    // TArchiver.
    record->caller = caller;
    record->action = action;
    record->errorCode = errorCode;
    record->fileSize = fileSize;
    std::memcpy(record->text, text.c_str(), text.size() + 1);
    return record;
}

class EngineCallbackTest : public ::testing::Test {
protected:
    EngineCallbackTest() : archiver(0, [](const std::string&) {}) {
        archiver.OnProgress = [this](TArchiver& sender, ProgressType type, const std::string& name,
                                     std::int32_t size) {
            EXPECT_EQ(&sender, &archiver);
            events += "progress " + std::to_string(int(type)) + " [" + name + "] " +
                      std::to_string(size) + ";";
        };
        archiver.OnMessage = [this](TArchiver& sender, std::int32_t code,
                                    const std::string& message) {
            EXPECT_EQ(&sender, &archiver);
            events += "message " + std::to_string(code) + " [" + message + "];";
        };
    }

    // Sends one record to the static callback and returns its answer; the record is freed when
    // send returns.
    std::int32_t send(std::int32_t action, std::int32_t errorCode, std::int32_t fileSize,
                      const std::string& text) {
        const auto report = makeReport(&archiver, action, errorCode, fileSize, text);
        return TArchiver::EngineCallback(report.get());
    }

    TArchiver archiver;
    std::string events;
};

// Actions 1 to 3 give progress types 0 to 2, and only action 1 carries the name and size; the
// others give a one-space name and size 0. Action 4, and unlisted codes such as 17, give a message
// with the error code. Action 0 and negative actions raise nothing. Every answer is 0.
TEST_F(EngineCallbackTest, EachActionRaisesItsEvent) {
    struct Case {
        std::int32_t action;
        std::int32_t errorCode;
        std::int32_t fileSize;
        const char* text;
        const char* events;
    };
    const Case cases[] = {
        {1, 9, 42, "docs/a.txt", "progress 0 [docs/a.txt] 42;"},
        {2, 9, 42, "docs/a.txt", "progress 1 [ ] 0;"},
        {3, 9, 42, "docs/a.txt", "progress 2 [ ] 0;"},
        {4, 5, 42, "disk full\r\n", "message 5 [disk full];"},
        {17, -2, 0, "beyond the listed codes", "message -2 [beyond the listed codes];"},
        {0, 1, 1, "no action", ""},
        {-1, 1, 1, "no action", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        events.clear();
        EXPECT_EQ(send(c.action, c.errorCode, c.fileSize, c.text), 0);
        EXPECT_EQ(events, c.events);
    }
}

// Only a '\r' or '\n' among the last two characters ends the message there. In "disk full\n." the
// break is second from last, so "disk full" remains. Breaks earlier in the text are kept.
TEST_F(EngineCallbackTest, MessageEndsAtALineBreakAmongItsLastTwoCharacters) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"disk full\r\n", "disk full"},
        {"disk full\r", "disk full"},
        {"disk full\n", "disk full"},
        {"disk full\n.", "disk full"},    // a break before the last character
        {"two\nlines\r\n", "two\nlines"}, // an earlier break stays
        {"two\nlines", "two\nlines"},
        {"\n", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        events.clear();
        send(4, 0, 0, c.text);
        EXPECT_EQ(events, "message 0 [" + std::string(c.message) + "];");
    }
}

// The event still fires while CancelRequested is true. Only the answer becomes -1, and it returns
// to 0 once the flag is cleared.
TEST_F(EngineCallbackTest, AnswersStopWhileCancelRequested) {
    archiver.CancelRequested = true;
    EXPECT_EQ(send(1, 0, 1, "a"), -1);
    EXPECT_EQ(events, "progress 0 [a] 1;");
    archiver.CancelRequested = false;
    EXPECT_EQ(send(1, 0, 1, "a"), 0);
}

// With no handlers assigned, every action is skipped without error and answered 0.
TEST_F(EngineCallbackTest, UnassignedEventsAreSkipped) {
    archiver.OnProgress = nullptr;
    archiver.OnMessage = nullptr;
    for (const std::int32_t action : {1, 2, 3, 4})
        EXPECT_EQ(send(action, 0, 0, "x\n"), 0);
}

} // namespace
} // namespace velm::tools
