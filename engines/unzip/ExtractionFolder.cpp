#include "engines/unzip/ExtractionFolder.h"

#include "engines/unzip/EntryError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace velm::engines {

namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

ExtractionFolder::ExtractionFolder() : root_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!root_.valid())
        throw EntryError{MessageCode::FileError,
                         std::string("Cannot open the current folder: ") + std::strerror(errno)};
}

FileDescriptor ExtractionFolder::open(const std::vector<std::string>& folders, bool create,
                                      const std::string& entry) const {
    FileDescriptor current(::fcntl(root_.get(), F_DUPFD_CLOEXEC, 0));
    std::string reached;
    for (const std::string& name : folders) {
        reached += reached.empty() ? name : "/" + name;
        FileDescriptor next(::openat(current.get(), name.c_str(), kFolderFlags));
        if (!next.valid() && errno == ENOENT && create) {
            // Made by someone else meanwhile is as good as made here.
            if (::mkdirat(current.get(), name.c_str(), 0777) != 0 && errno != EEXIST)
                throw EntryError{MessageCode::FileError, entry + ": cannot make the folder " +
                                                             reached + ": " + std::strerror(errno)};
            next = FileDescriptor(::openat(current.get(), name.c_str(), kFolderFlags));
        }
        if (!next.valid()) {
            if (errno == ELOOP || errno == ENOTDIR)
                throw EntryError{MessageCode::Refused,
                                 entry + ": refused, " + reached + " is a link or a file"};
            throw EntryError{MessageCode::FileError, entry + ": cannot open the folder " + reached +
                                                         ": " + std::strerror(errno)};
        }
        current = std::move(next);
    }
    return current;
}

} // namespace velm::engines
