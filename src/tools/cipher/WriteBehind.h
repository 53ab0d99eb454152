#pragma once
// Writes blocks to a file on a thread of its own, so that the caller reads and transforms the
// next block meanwhile: the cipher's time and the file system's overlap instead of adding up.
// Memory stays at a fixed number of blocks whatever the file's size.

#include "platform/AtomicFileWriter.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace velm::tools::cipher {

using platform::AtomicFileWriter;

class WriteBehind {
public:
    WriteBehind(AtomicFileWriter& output, std::size_t blockSize, std::size_t blockCount = 3);
    // Stops the writer; blocks not yet written are dropped.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // A block to fill, waiting while all are queued. Raises the writer's error, if it had one.
    std::uint8_t* freeBlock();
    // Queues the first count bytes of a block from freeBlock for writing, in order.
    void submit(std::uint8_t* block, std::size_t count);
    // Waits until every queued block is written; raises the writer's error, if it had one.
    void flush();

private:
    struct Pending {
        std::uint8_t* block;
        std::size_t count;
    };
    void run();
    void raiseFailure(); // with the lock held

    AtomicFileWriter& output_;
    std::vector<std::unique_ptr<std::uint8_t[]>> storage_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::uint8_t*> free_;
    std::deque<Pending> queued_;
    bool writing_ = false;
    bool stopping_ = false;
    std::exception_ptr failure_;
    std::thread writer_;
};

} // namespace velm::tools::cipher
