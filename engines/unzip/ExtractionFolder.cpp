/*
 * Opens folders beneath the current folder one name at a time with openat, refusing links and
 * files in the way, and makes missing ones on request. The constructor opens the root, and each
 * open call first keeps the longest leading run of names it shares with the previous call, then
 * opens or makes only the remaining levels from the deepest descriptor still held. names_ and
 * reached_ always have the same length.
 */
#include "engines/unzip/ExtractionFolder.h"

#include "engines/unzip/EntryError.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace velm::engines {

namespace {

// O_NOFOLLOW with O_DIRECTORY makes a link fail with ELOOP and a file fail with ENOTDIR, which
// open turns into a refusal.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The folders down to `level`, as messages show them.
std::string pathOf(const std::vector<std::string>& folders, std::size_t level) {
    std::string path = folders[0];
    for (std::size_t i = 1; i <= level; ++i)
        path += "/" + folders[i];
    return path;
}

} // namespace

// Opened without O_NOFOLLOW: the current folder itself may be reached through a link.
ExtractionFolder::ExtractionFolder() : root_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!root_.valid())
        throw EntryError{MessageCode::FileError,
                         std::string("Cannot open the current folder: ") + std::strerror(errno)};
}

int ExtractionFolder::open(const std::vector<std::string>& folders, bool create,
                           const std::string& entry) {
    // The shared leading names: after a/b/c, a call for a/b/d keeps 2 levels and opens only d.
    std::size_t kept = 0;
    while (kept < names_.size() && kept < folders.size() && names_[kept] == folders[kept])
        ++kept;
    // Drops the deeper descriptors of the previous walk, closing them.
    names_.resize(kept);
    reached_.resize(kept);
    for (std::size_t level = kept; level < folders.size(); ++level) {
        const std::string& name = folders[level];
        const int current = reached_.empty() ? root_.get() : reached_.back().get();
        FileDescriptor next(::openat(current, name.c_str(), kFolderFlags));
        // Only a missing name leads to making a folder; every other error falls through to the
        // checks below.
        if (!next.valid() && errno == ENOENT && create) {
            // Made by someone else meanwhile is as good as made here.
            if (::mkdirat(current, name.c_str(), 0777) != 0 && errno != EEXIST) {
                const int error = errno;
                throw EntryError{MessageCode::FileError, entry + ": cannot make the folder " +
                                                             pathOf(folders, level) + ": " +
                                                             std::strerror(error)};
            }
            // Reopened with the same flags, so a link put at the name between mkdirat and openat
            // is still refused.
            next = FileDescriptor(::openat(current, name.c_str(), kFolderFlags));
        }
        if (!next.valid()) {
            const int error = errno;
            if (error == ELOOP || error == ENOTDIR)
                throw EntryError{MessageCode::Refused, entry + ": refused, " +
                                                           pathOf(folders, level) +
                                                           " is a link or a file"};
            throw EntryError{MessageCode::FileError, entry + ": cannot open the folder " +
                                                         pathOf(folders, level) + ": " +
                                                         std::strerror(error)};
        }
        // Pushed only after the level opened, which keeps names_ and reached_ the same length when
        // an exception is thrown.
        names_.push_back(name);
        reached_.push_back(std::move(next));
    }
    // An empty `folders` gives the root.
    return reached_.empty() ? root_.get() : reached_.back().get();
}

} // namespace velm::engines
