/*
 * Walks the path one folder at a time, each opened relative to the one before with O_PATH,
 * O_DIRECTORY and O_NOFOLLOW, and removes the last piece relative to the final folder. Descriptor
 * holds the current folder and closes each one as the next replaces it.
 */
#include "platform/DeleteEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace velm::platform {

namespace {

// Owns one descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes the held folder before taking the next, so at most one stays open during the walk; a
    // failed open stores -1, which the caller checks.
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Empty pieces are dropped, so "a//b/" gives {"a", "b"} and "/" or "" gives none; "." and ".." are
// kept as pieces.
std::vector<std::string> components(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '/') {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

} // namespace

bool deleteEntry(const std::string& path, const std::optional<FileIdentity>& expected) {
    const auto parts = components(path);
    // A trailing slash would name a folder, and no pieces means no entry to remove.
    if (parts.empty() || path.back() == '/')
        return false;
    constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    Descriptor folder(::open(path.front() == '/' ? "/" : ".", kFolderFlags));
    if (folder.get() < 0)
        return false;
    // Any link or non-folder among the earlier pieces makes openat fail, ending the walk.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        folder.reset(openat(folder.get(), parts[i].c_str(), kFolderFlags));
        if (folder.get() < 0)
            return false;
    }
    const std::string& name = parts.back();
    if (name == "." || name == "..")
        return false;
    // The identity is read in the same opened folder that unlinkat uses. Flags 0 make unlinkat
    // refuse folders.
    if (expected && identityAt(folder.get(), name.c_str()) != expected)
        return false;
    return unlinkat(folder.get(), name.c_str(), 0) == 0;
}

} // namespace velm::platform
