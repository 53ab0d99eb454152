/*
 * Reads the /proc/self/exe link, giving an empty path when it cannot be read.
 */
#include "platform/ProgramFile.h"

#include <system_error>

namespace velm::platform {

std::filesystem::path programFilePath() {
    std::error_code ec;
    auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : path;
}

} // namespace velm::platform
