/*
 * Opens a file read-only, giving -1 when it cannot be opened or is a folder.
 */
#include "platform/ReadableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velm::platform {

int openFileForReading(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Checking the opened descriptor tests the very file that was opened, not whatever the name
    // points to later.
    if (fd >= 0 && (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace velm::platform
