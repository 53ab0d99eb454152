/*
 * Wraps a POSIX directory stream so a folder's entries are listed one at a time, and looks at an
 * entry further only on request, through statx, fstatat or faccessat relative to the stream's own
 * descriptor and never following a symbolic link in the entry itself. DirectoryReader owns its DIR
 * and closes it exactly once. name_ views the buffer readdir fills, so name(), isDirectory(),
 * details() and openChild() all refer to the entry the last successful next() returned.
 * identityAt() and details() build FileIdentity from the same statx request, so they agree for an
 * unchanged file.
 */
#include "platform/DirectoryEntries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <utility>

namespace velm::platform {

std::uint64_t mountIdOf(int directoryFd) {
    struct statx info {};
    if (statx(directoryFd, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) == 0) {
        if (info.stx_mask & STATX_MNT_ID)
            return info.stx_mnt_id;
        // The fallback packs the device number with major in the high 32 bits and minor in the low
        // ones, e.g. major 8, minor 1 gives 0x800000001; 0 is returned only when statx itself
        // fails.
        return (std::uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor;
    }
    return 0;
}

// The moved-from reader keeps no stream, so only one destructor closes it; name_ still views the
// stream's buffer, which moves along with dir_.
DirectoryReader::DirectoryReader(DirectoryReader&& other) noexcept
    : dir_(std::exchange(other.dir_, nullptr)), name_(other.name_), type_(other.type_) {
}

DirectoryReader& DirectoryReader::operator=(DirectoryReader&& other) noexcept {
    if (this != &other) {
        // The stream this reader held is closed before the other's is taken over, so its
        // descriptor is not leaked.
        if (dir_)
            closedir(dir_);
        dir_ = std::exchange(other.dir_, nullptr);
        name_ = other.name_;
        type_ = other.type_;
    }
    return *this;
}

DirectoryReader::~DirectoryReader() {
    if (dir_)
        closedir(dir_);
}

// A negative fd, from a failed open, gives nothing. When fdopendir fails the descriptor is closed
// here; on success the DIR owns it and closedir closes it.
std::optional<DirectoryReader> DirectoryReader::fromDescriptor(int fd) {
    if (fd < 0)
        return std::nullopt;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    return DirectoryReader(dir);
}

std::optional<DirectoryReader> DirectoryReader::open(const std::string& path) {
    return fromDescriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

int DirectoryReader::fd() const {
    return dir_ ? dirfd(dir_) : -1;
}

bool DirectoryReader::next() {
    if (!dir_)
        return false;
    const dirent* entry = readdir(dir_);
    if (!entry)
        return false;
    // d_name is NUL-terminated and stays valid until the next readdir or closedir, which is why
    // later calls can pass name_.data() as a C string.
    name_ = entry->d_name;
    type_ = entry->d_type;
    return true;
}

bool DirectoryReader::isDirectory() {
    // Some file systems report no type in the entry. Then one fstatat without following links
    // decides and the answer is cached, with anything not a folder recorded as DT_REG. A failed
    // stat answers false and caches nothing.
    if (type_ == DT_UNKNOWN) {
        struct stat info {};
        if (fstatat(fd(), name_.data(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return false;
        type_ = S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    return type_ == DT_DIR;
}

namespace {

std::int64_t nanoseconds(const statx_timestamp& t) {
    // E.g. 2 s and 5 ns give 2000000005.
    return t.tv_sec * 1000000000 + t.tv_nsec;
}

std::optional<struct statx> statEntry(int directoryFd, const char* name) {
    struct statx info {};
    if (statx(directoryFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_INO | STATX_SIZE | STATX_CTIME | STATX_BTIME, &info) != 0)
        return std::nullopt;
    return info;
}

FileIdentity identityFrom(const struct statx& info) {
    FileIdentity identity;
    identity.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    identity.inode = info.stx_ino;
    identity.type = info.stx_mode & S_IFMT;
    identity.changeTime = nanoseconds(info.stx_ctime);
    // When statx reports no birth time, birthTime stays 0 on both sides of a comparison.
    if (info.stx_mask & STATX_BTIME)
        identity.birthTime = nanoseconds(info.stx_btime);
    return identity;
}

} // namespace

std::optional<FileIdentity> identityAt(int directoryFd, const char* name) {
    const auto info = statEntry(directoryFd, name);
    if (!info)
        return std::nullopt;
    return identityFrom(*info);
}

std::optional<EntryDetails> DirectoryReader::details() {
    const auto info = statEntry(fd(), name_.data());
    if (!info)
        return std::nullopt;
    EntryDetails details;
    const bool folder = S_ISDIR(info->stx_mode);
    details.attributes = folder ? kAttrDirectory : kAttrArchive;
    if (name_.starts_with('.'))
        details.attributes |= kAttrHidden;
    // AT_EACCESS checks with the effective user and group, as the program's own writes would be
    // checked.
    if (faccessat(fd(), name_.data(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0)
        details.attributes |= kAttrReadOnly;
    details.size = folder ? 0 : static_cast<std::uint64_t>(info->stx_size);
    details.identity = identityFrom(*info);
    return details;
}

std::optional<DirectoryReader> DirectoryReader::openChild() {
    // O_NOFOLLOW makes a symbolic link fail the open and O_DIRECTORY makes a non-folder fail it;
    // either way the result is empty.
    return fromDescriptor(
        openat(this->fd(), name_.data(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace velm::platform
