#pragma once
// A file read for the listing and the conversions. The listing examines single bytes while it
// searches for the archive, so reads go through a read-ahead buffer instead of one system call
// per byte; large reads bypass it.

#include "tools/archive/ArchiveSource.h"

#include <memory>
#include <string>
#include <vector>

namespace velm::tools::archive {

class FileArchiveSource : public ArchiveSource {
public:
    // Raises platform::FileError "Cannot open file <name>" when the file cannot be opened for
    // reading or is a folder.
    explicit FileArchiveSource(const std::string& name);
    // The file opened, or nothing where it cannot be.
    static std::unique_ptr<FileArchiveSource> tryOpen(const std::string& name);
    ~FileArchiveSource() override;
    FileArchiveSource(const FileArchiveSource&) = delete;
    FileArchiveSource& operator=(const FileArchiveSource&) = delete;

    std::size_t read(std::uint8_t* buffer, std::size_t count) override;
    std::int64_t seek(std::int64_t position) override;
    std::int64_t position() const override { return position_; }
    std::int64_t size() const override { return size_; }

private:
    // Reads at the current position into `buffer`, past the read-ahead; 0 at the end or on a
    // failure.
    std::size_t readDirect(std::uint8_t* buffer, std::size_t count);

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t position_ = 0;
    std::vector<std::uint8_t> ahead_;
    std::int64_t aheadStart_ = 0; // file position of ahead_[0]
};

} // namespace velm::tools::archive
