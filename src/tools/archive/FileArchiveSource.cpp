/*
 * Reads a file by absolute offset with pread and keeps its own position, so seek only records a
 * number. read serves bytes from a 64 KiB read-ahead window when the position falls inside it. It
 * reads large remainders straight into the caller's buffer, and otherwise refills the window at
 * the position. The size is fixed when the file is opened.
 */
#include "tools/archive/FileArchiveSource.h"

#include "platform/FileError.h"
#include "platform/ReadableFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace velm::tools::archive {

namespace {

constexpr std::size_t kReadAhead = 64 * 1024;

} // namespace

FileArchiveSource::FileArchiveSource(const std::string& name) {
    fd_ = platform::openFileForReading(name);
    if (fd_ < 0)
        throw platform::FileError("Cannot open file " + name);
    // Taken by seeking to the end, so that devices report a size as well.
    const off_t end = ::lseek(fd_, 0, SEEK_END);
    // When lseek fails, the size is reported as 0.
    size_ = end < 0 ? 0 : end;
}

std::unique_ptr<FileArchiveSource> FileArchiveSource::tryOpen(const std::string& name) {
    // Only FileError becomes null; any other exception passes to the caller.
    try {
        return std::make_unique<FileArchiveSource>(name);
    } catch (const platform::FileError&) {
        return nullptr;
    }
}

FileArchiveSource::~FileArchiveSource() {
    ::close(fd_);
}

std::size_t FileArchiveSource::read(std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const std::int64_t aheadEnd = aheadStart_ + static_cast<std::int64_t>(ahead_.size());
        // The position lies inside the window, so as much as the window still holds is copied from
        // it.
        if (position_ >= aheadStart_ && position_ < aheadEnd) {
            const auto offset = static_cast<std::size_t>(position_ - aheadStart_);
            const std::size_t taken = std::min(count - done, ahead_.size() - offset);
            std::memcpy(buffer + done, ahead_.data() + offset, taken);
            done += taken;
            position_ += static_cast<std::int64_t>(taken);
        } else if (count - done >= kReadAhead) {
            const std::size_t got = readDirect(buffer + done, count - done);
            if (got == 0)
                break;
            done += got;
        } else {
            // Holds what the file had then; reading on past it asks the file again, so a file
            // that grows meanwhile is read to its new end.
            ahead_.resize(kReadAhead);
            aheadStart_ = position_;
            const std::size_t got = readDirect(ahead_.data(), kReadAhead);
            // readDirect moved position_ past the window, so it is set back for the next pass to
            // copy from the window's start.
            position_ = aheadStart_;
            ahead_.resize(got);
            // An empty refill means the end or a failure; done then counts only what was read.
            if (got == 0)
                break;
        }
    }
    return done;
}

std::size_t FileArchiveSource::readDirect(std::uint8_t* buffer, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, buffer + done, count - done, position_);
        // A read interrupted by a signal is retried at the same offset.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
        position_ += got;
    }
    return done;
}

std::int64_t FileArchiveSource::seek(std::int64_t position) {
    // A position past the end is accepted; later reads there return 0.
    if (position < 0)
        return -1;
    position_ = position;
    return position_;
}

} // namespace velm::tools::archive
