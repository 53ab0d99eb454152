/*
 * Looks up the effective user with getpwuid_r. The buffer is sized from sysconf (1024 when it
 * gives none) and doubled while ERANGE comes back; an error, a missing entry or an empty name
 * gives nothing.
 */
#include "platform/LoginName.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace velm::platform {

std::optional<std::string> loginName() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int rc;
    while ((rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->pw_name || !*found->pw_name)
        return std::nullopt;
    return std::string(found->pw_name);
}

} // namespace velm::platform
