#pragma once
// Root may write everything, so permissions only show to an ordinary user. Tests that run as
// root let one thread check files as "nobody" for a while.

#include <sys/fsuid.h>
#include <sys/types.h>
#include <unistd.h>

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

} // namespace velm::test
