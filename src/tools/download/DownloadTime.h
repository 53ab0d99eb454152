#pragma once
// How many whole minutes a download takes over one of five dial-up or ISDN connections. The
// rate in bytes per second is a tenth of the nominal line rate in bits per second.

#include <array>
#include <cstdint>

namespace velm::tools::download {

// In the order of the speed choices, first to fifth.
inline constexpr std::array<std::int32_t, 5> kRatesInBytesPerSecond = {1440, 2880, 3360, 5600,
                                                                       12800};

// Kilobytes of 1024 bytes, rounded down twice: to whole seconds, then to whole minutes (toward
// zero, so a negative size gives a negative or zero result). The byte count is 64-bit, so
// sizes past 2 GiB give their true time instead of a wrapped one.
std::int64_t downloadMinutes(std::int32_t kilobytes, std::int32_t bytesPerSecond);

} // namespace velm::tools::download
