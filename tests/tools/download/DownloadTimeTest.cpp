/*
 * Checks downloadMinutes, which turns a size in kilobytes and a rate from kRatesInBytesPerSecond
 * into whole minutes. It truncates first to whole seconds and then to whole minutes.
 */
#include "tools/download/DownloadTime.h"

#include <gtest/gtest.h>

namespace velm::tools::download {
namespace {

TEST(DownloadTimeTest, MinutesRoundedDownTwice) {
    // 500 KB is 512000 bytes, and 177 s gives 177 / 60 = 2 minutes. 119.9 s becomes 119 s and then
    // 1 minute, not 2. 2097152 KB is 2^31 bytes, past int32, yet it gives the same minutes as one
    // kilobyte less.
    const struct {
        const char* name;
        std::int32_t kilobytes;
        int choice; // 1 to 5
        std::int64_t minutes;
    } cases[] = {
        {"500 KB at 28.8: 512000 B, 177 s", 500, 2, 2},
        {"500 KB at 14.4: 355 s", 500, 1, 5},
        {"500 KB at ISDN: 40 s", 500, 5, 0},
        {"500 KB at 33.6: 152 s", 500, 3, 2},
        {"500 KB at 56: 91 s", 500, 4, 1},
        {"seconds truncated before minutes: 119.9 s at 14.4", 168, 1, 1},
        {"negative size truncates toward zero", -500, 2, -2},
        {"zero", 0, 3, 0},
        {"largest size that fits 32-bit bytes", 2097151, 2, 12427},
        {"first size past 32-bit bytes is not wrapped", 2097152, 2, 12427},
        {"largest size", 2147483647, 1, 25451658},
        {"smallest size", INT32_MIN, 5, -2863311},
    };
    // choice counts from 1, so the rate table is indexed with choice - 1.
    for (const auto& c : cases)
        EXPECT_EQ(downloadMinutes(c.kilobytes, kRatesInBytesPerSecond[c.choice - 1]), c.minutes)
            << c.name;
}

} // namespace
} // namespace velm::tools::download
