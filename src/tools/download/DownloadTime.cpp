/*
 * 500 KB at 2880 bytes per second: 512000 bytes, 177 whole seconds, 2 minutes.
 */
#include "tools/download/DownloadTime.h"

namespace velm::tools::download {

std::int64_t downloadMinutes(std::int32_t kilobytes, std::int32_t bytesPerSecond) {
    const std::int64_t bytes = std::int64_t{kilobytes} * 1024;
    const std::int64_t seconds = bytes / bytesPerSecond;
    return seconds / 60;
}

} // namespace velm::tools::download
