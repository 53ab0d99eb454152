/*
 * Serves reads by copying from the span at a stored position, with the same contract as the file
 * source.
 */
#include "tools/archive/MemoryArchiveSource.h"

#include <algorithm>
#include <cstring>

namespace velm::tools::archive {

std::size_t MemoryArchiveSource::read(std::uint8_t* buffer, std::size_t count) {
    // A position past the end, which seek allows, reads nothing instead of underflowing available.
    if (position_ >= size())
        return 0;
    const auto available = static_cast<std::size_t>(size() - position_);
    const std::size_t taken = std::min(count, available);
    if (taken > 0)
        std::memcpy(buffer, bytes_.data() + position_, taken);
    position_ += static_cast<std::int64_t>(taken);
    return taken;
}

std::int64_t MemoryArchiveSource::seek(std::int64_t position) {
    if (position < 0)
        return -1;
    position_ = position;
    return position_;
}

} // namespace velm::tools::archive
