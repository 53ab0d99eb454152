#pragma once
// The bytes the listing and the conversions read, behind a small interface: an open file in the
// program, a buffer in the fuzzer. Failures are not raised here: a read that fails comes back
// short and a seek that fails lands elsewhere, and the caller decides what that means.

#include <cstddef>
#include <cstdint>

namespace velm::tools::archive {

class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;

    // Reads up to `count` bytes at the current position and moves past them. Returns how many
    // were read: fewer than `count` at the end or on a failure.
    virtual std::size_t read(std::uint8_t* buffer, std::size_t count) = 0;
    // Moves to `position` from the start. Returns the position reached, -1 on a failure. As
    // with files, a position past the end is allowed; reads there come back empty.
    virtual std::int64_t seek(std::int64_t position) = 0;
    virtual std::int64_t position() const = 0;
    // The size when the source was opened.
    virtual std::int64_t size() const = 0;
};

} // namespace velm::tools::archive
