#include "platform/AtomicFileWriter.h"

#include "platform/FileError.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace velm::platform {

namespace {

constexpr int kNameAttempts = 100;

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

// From the kernel: a std::random_device is built anew for each name otherwise, and building one
// costs some 30 microseconds on virtual machines (it probes the processor), which a writer of
// thousands of small files (an extraction) pays for each of them.
std::uint32_t randomNumber() {
    std::uint32_t number = 0;
    if (::getrandom(&number, sizeof number, GRND_NONBLOCK) == sizeof number)
        return number;
    std::random_device random; // no getrandom, or its pool is not ready yet
    return random();
}

// A hidden random name beside the target: ".<name>.<digits>.tmp". A long name is shortened (at
// a character boundary) so that the temporary name fits wherever the target's own name does.
std::string temporaryName(const std::string& targetName) {
    constexpr std::size_t kLongestKept = NAME_MAX - 15; // ".", ".", nine digits, ".tmp"
    std::size_t kept = targetName.size();
    if (kept > kLongestKept) {
        kept = kLongestKept;
        while (kept > 0 && (static_cast<unsigned char>(targetName[kept]) & 0xC0) == 0x80)
            --kept;
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on the chain of "+" at -O3.
    std::string name(1, '.');
    name.append(targetName, 0, kept);
    name += '.';
    name += std::to_string(randomNumber() % 1000000000u);
    name += ".tmp";
    return name;
}

// The new contents in a file without a name: nothing to remove if the process dies.
int openUnnamed(int folder, mode_t mode) {
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// Leaves errno from the last attempt when it fails. O_EXCL never takes over another file.
int openNamed(int folder, const std::string& targetName, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(targetName);
        const int fd =
            ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    name.clear();
    errno = error;
    return -1;
}

// The target itself, overwritten from its start. Not truncated here: until the new contents
// run past it, the old file keeps its length (and its blocks on a full disk).
int openInPlace(int folder, const std::string& targetName, int noFollow) {
    // Non-blocking, so that a pipe put there meanwhile fails here instead of waiting for a
    // reader; it changes nothing for a regular file.
    const int fd = ::openat(folder, targetName.c_str(),
                            O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC | noFollow);
    struct stat info {};
    if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Gives the unnamed file a hidden name in the folder. Through /proc any holder of the
// descriptor may link it; the direct form needs no /proc but, on most kernels, a privilege.
bool linkUnnamed(int fd, int folder, const std::string& targetName, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        name = temporaryName(targetName);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST && ::linkat(fd, "", folder, name.c_str(), AT_EMPTY_PATH) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    name.clear();
    return false;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& destination, Staging staging)
    : destination_(destination) {
    const std::string target = resolvedTarget(destination);
    targetName_ = baseNameOf(target);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // Devices, pipes and folders cannot be replaced by a file without harm.
    if (targetName_.empty() || (exists && !S_ISREG(existing.st_mode)))
        throw FileError("Cannot create file " + destination_);
    // Every later step works inside this folder, even if its path changes meanwhile.
    folder_ = ::open(folderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    open(staging, exists, existing.st_mode, 0);
}

AtomicFileWriter::AtomicFileWriter(int folder, const std::string& name,
                                   const std::string& shownName, Staging staging)
    : destination_(shownName), targetName_(name) {
    struct stat existing {};
    const bool found = ::fstatat(folder, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
    // A link is replaced like a missing file; other things that are no file are refused.
    if (name.empty() || name.find('/') != std::string::npos ||
        (found && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)))
        throw FileError("Cannot create file " + destination_);
    folder_ = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    open(staging, found && S_ISREG(existing.st_mode), existing.st_mode, O_NOFOLLOW);
}

void AtomicFileWriter::open(Staging staging, bool exists, std::uint32_t existingMode,
                            int noFollow) {
    const FileError cannotCreate("Cannot create file " + destination_);
    if (folder_ < 0)
        throw cannotCreate;
    // A replacement starts private and takes the old file's permissions below.
    const mode_t mode = exists ? 0600 : 0666;
    if (staging == Staging::PreferUnnamed) {
        // Any failure (no support on this file system, or no right) tries the named file next.
        fd_ = openUnnamed(folder_, mode);
        mode_ = Mode::Unnamed;
    }
    if (fd_ < 0) {
        fd_ = openNamed(folder_, targetName_, mode, temporary_);
        mode_ = Mode::Named;
        // No file may be made beside the destination, but the destination may be writable.
        // Only a refused right leads here: on a full disk, say, the atomic road's failure
        // keeps the old file, which writing in place would not.
        if (fd_ < 0 && exists && (errno == EACCES || errno == EPERM)) {
            fd_ = openInPlace(folder_, targetName_, noFollow);
            mode_ = Mode::InPlace;
        }
    }
    if (fd_ < 0) {
        discard();
        throw cannotCreate;
    }
    if (exists && mode_ != Mode::InPlace && ::fchmod(fd_, existingMode & 07777) != 0) {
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
    }
    if (!temporary_.empty()) {
        ::unlinkat(folder_, temporary_.c_str(), 0);
        temporary_.clear();
    }
    if (folder_ >= 0) {
        ::close(folder_);
        folder_ = -1;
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
        written_ += static_cast<std::uint64_t>(written);
    }
}

void AtomicFileWriter::applyAttributes() {
    const bool permitted = !permissions_ || ::fchmod(fd_, *permissions_) == 0;
    bool timed = true;
    if (modificationTime_) {
        const timespec times[2] = {{0, UTIME_NOW}, {static_cast<time_t>(*modificationTime_), 0}};
        timed = ::futimens(fd_, times) == 0;
    }
    if (!permitted || !timed) {
        discard();
        throw FileError("Cannot write file " + destination_);
    }
}

void AtomicFileWriter::commit() {
    // In place, the truncation below would set the time again.
    if (mode_ != Mode::InPlace)
        applyAttributes();
    switch (mode_) {
    case Mode::Unnamed:
        commitUnnamed();
        break;
    case Mode::Named:
        commitNamed();
        break;
    case Mode::InPlace:
        commitInPlace();
        break;
    }
    discard();
}

void AtomicFileWriter::commitUnnamed() {
    // Delayed write errors (a full disk on some file systems) show up only at close. Closing
    // a duplicate collects them while this descriptor stays open to be linked.
    const int duplicate = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0 || ::close(duplicate) != 0) {
        discard();
        throw FileError("Cannot write file " + destination_);
    }
    // Nothing but these two calls stands between the name and the rename, so a crash can at
    // worst leave the complete file under its hidden name, never a part of one.
    if (!linkUnnamed(fd_, folder_, targetName_, temporary_) ||
        ::renameat(folder_, temporary_.c_str(), folder_, targetName_.c_str()) != 0) {
        discard();
        throw FileError("Cannot create file " + destination_);
    }
    temporary_.clear();
}

void AtomicFileWriter::commitNamed() {
    // Delayed write errors (a full disk on some file systems) show up only at close.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        discard();
        throw FileError("Cannot write file " + destination_);
    }
    if (::renameat(folder_, temporary_.c_str(), folder_, targetName_.c_str()) != 0) {
        discard();
        throw FileError("Cannot create file " + destination_);
    }
    temporary_.clear();
}

void AtomicFileWriter::commitInPlace() {
    // Cuts what remains of longer old contents.
    if (::ftruncate(fd_, static_cast<off_t>(written_)) != 0) {
        discard();
        throw FileError("Cannot write file " + destination_);
    }
    applyAttributes();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        discard();
        throw FileError("Cannot write file " + destination_);
    }
}

} // namespace velm::platform
