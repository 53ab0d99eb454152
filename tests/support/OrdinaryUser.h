#pragma once
// Root may write everything, so permissions only show to an ordinary user. Tests that run as
// root let one thread check files as "nobody" for a while.

#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace velm::test {

constexpr uid_t kOrdinaryUid = 65534; // "nobody"

inline bool runningAsRoot() {
    return ::geteuid() == 0;
}

// While the object lives, the calling thread (only that one) checks files as kOrdinaryUid; files
// it makes belong to that user. Does nothing for a process that is not root.
class AsOrdinaryUser {
public:
    AsOrdinaryUser() : wasRoot_(runningAsRoot()) {
        if (wasRoot_)
            setfsuid(kOrdinaryUid);
    }
    ~AsOrdinaryUser() {
        if (wasRoot_)
            setfsuid(0);
    }
    AsOrdinaryUser(const AsOrdinaryUser&) = delete;
    AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

private:
    bool wasRoot_;
};

// A folder nobody may create files in (mode 0555) for as long as the object lives.
class LockedFolder {
public:
    explicit LockedFolder(std::string folder) : folder_(std::move(folder)) {
        locked_ = ::chmod(folder_.c_str(), 0555) == 0;
    }
    ~LockedFolder() { ::chmod(folder_.c_str(), 0755); }
    LockedFolder(const LockedFolder&) = delete;
    LockedFolder& operator=(const LockedFolder&) = delete;

    // Whether this thread, as it checks files now, really cannot create a file there: a test
    // skips rather than pass without the condition it is about.
    bool refusesNewFiles() const {
        if (!locked_)
            return false;
        const std::string probe = folder_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    std::string folder_;
    bool locked_ = false;
};

} // namespace velm::test
