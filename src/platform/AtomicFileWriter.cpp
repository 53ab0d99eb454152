#include "platform/AtomicFileWriter.h"

#include "platform/FileError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace velm::platform {

namespace {

std::string resolvedTarget(const std::string& destination) {
    char resolved[PATH_MAX];
    if (::realpath(destination.c_str(), resolved) != nullptr)
        return resolved;
    return destination; // does not exist yet
}

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& destination)
    : destination_(destination), target_(resolvedTarget(destination)) {
    const FileError cannotCreate("Cannot create file " + destination_);
    struct stat existing {};
    const bool exists = ::stat(target_.c_str(), &existing) == 0;
    // Devices, pipes and folders cannot be replaced by a file without harm.
    if (destination_.empty() || (exists && !S_ISREG(existing.st_mode)))
        throw cannotCreate;

    // The name is hidden and random; O_EXCL never takes over someone else's file.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::string prefix = folderOf(target_) + "/." + baseNameOf(target_) + ".";
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        temporary_ = prefix + std::to_string(random() % 1000000000u) + ".tmp";
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0)
        throw cannotCreate;
    // A replaced file keeps its permissions; a new one gets the usual ones under the umask.
    if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) {
        discard();
        throw cannotCreate;
    }
}

AtomicFileWriter::~AtomicFileWriter() {
    discard();
}

void AtomicFileWriter::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
        ::unlink(temporary_.c_str());
    }
}

void AtomicFileWriter::write(const std::uint8_t* data, std::size_t count) {
    while (count > 0) {
        const ssize_t written = ::write(fd_, data, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            throw FileError("Cannot write file " + destination_);
        data += written;
        count -= static_cast<std::size_t>(written);
    }
}

void AtomicFileWriter::commit() {
    // Delayed write errors (a full disk on some file systems) show up only at close.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(temporary_.c_str());
        throw FileError("Cannot write file " + destination_);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        ::unlink(temporary_.c_str());
        throw FileError("Cannot create file " + destination_);
    }
}

} // namespace velm::platform
