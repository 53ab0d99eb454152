/*
 * The caller takes a block from freeBlock, fills it and hands it to submit. A single writer thread
 * writes the queued blocks in submission order and returns each one to the free list. One mutex
 * and one condition variable guard all shared state, and the first write error is kept and raised
 * by the next freeBlock or flush.
 */
#include "tools/cipher/WriteBehind.h"

namespace velm::tools::cipher {

WriteBehind::WriteBehind(AtomicFileWriter& output, std::size_t blockSize, std::size_t blockCount)
    : output_(output) {
    for (std::size_t i = 0; i < blockCount; ++i) {
        storage_.push_back(std::make_unique_for_overwrite<std::uint8_t[]>(blockSize));
        free_.push_back(storage_.back().get());
    }
    writer_ = std::thread([this] { run(); });
}

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void WriteBehind::raiseFailure() {
    if (failure_)
        std::rethrow_exception(failure_);
}

std::uint8_t* WriteBehind::freeBlock() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !free_.empty() || failure_; });
    raiseFailure();
    std::uint8_t* block = free_.back();
    free_.pop_back();
    return block;
}

void WriteBehind::submit(std::uint8_t* block, std::size_t count) {
    {
        std::lock_guard lock(mutex_);
        queued_.push_back({block, count});
    }
    changed_.notify_all();
}

void WriteBehind::flush() {
    std::unique_lock lock(mutex_);
    // writing_ covers a block already taken off the queue but not yet written; without it flush
    // could return before the last block reached the file.
    changed_.wait(lock, [this] { return (queued_.empty() && !writing_) || failure_; });
    raiseFailure();
}

void WriteBehind::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !queued_.empty() || stopping_; });
        if (stopping_)
            return;
        const Pending next = queued_.front();
        queued_.pop_front();
        writing_ = true;
        // The lock is released for the write so the caller can fill and submit further blocks
        // meanwhile.
        lock.unlock();
        std::exception_ptr failure;
        try {
            output_.write(next.block, next.count);
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        writing_ = false;
        free_.push_back(next.block);
        if (failure) {
            failure_ = failure;
            queued_.clear();
        }
        changed_.notify_all();
        if (failure_)
            return;
    }
}

} // namespace velm::tools::cipher
