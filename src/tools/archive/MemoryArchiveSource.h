#pragma once
// An archive held in memory (the fuzzer's input). The bytes must outlive the source.

#include "tools/archive/ArchiveSource.h"

#include <span>

namespace velm::tools::archive {

class MemoryArchiveSource : public ArchiveSource {
public:
    explicit MemoryArchiveSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t read(std::uint8_t* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t position) override;
    std::int64_t position() const override { return position_; }
    std::int64_t size() const override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::int64_t position_ = 0;
};

} // namespace velm::tools::archive
