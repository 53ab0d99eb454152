#pragma once
// Writes a file under a temporary name in the same folder and renames it into place only when
// complete, so that a failure leaves the old file as it was and never a half-written one.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velm::platform {

class AtomicFileWriter {
public:
    // Raises FileError "Cannot create file <destination>" when the temporary file cannot
    // be made or the destination is not a regular file (a folder, device or pipe). A
    // destination that is a symbolic link is written through to the file it names.
    explicit AtomicFileWriter(const std::string& destination);
    // Without commit, the temporary file is removed and the destination left alone.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Raises FileError "Cannot write file <destination>" (for example on a full disk).
    void write(const std::uint8_t* data, std::size_t count);
    // Puts the complete file in place of the destination.
    void commit();

private:
    void discard() noexcept;

    std::string destination_; // as the user named it, for messages
    std::string target_;      // the file actually replaced
    std::string temporary_;
    int fd_ = -1;
};

} // namespace velm::platform
