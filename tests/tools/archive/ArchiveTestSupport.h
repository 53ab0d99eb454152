#pragma once
// Archives for the listing and conversion tests: made by the system's zip (installed by
// scripts/deps), or put together byte by byte where a test needs a broken one.

#include "support/FileContents.h"
#include "support/TempTree.h"
#include "tools/archive/ArchiveListing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace velm::tools::archive::test {

inline std::string little16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}

inline std::string little32(std::uint32_t value) {
    return little16(value & 0xFFFF) + little16(value >> 16);
}

// A stored entry: local-header signature, the 26 header bytes, name, extra field and data.
// `claimedSize` and `claimedNameLength` put other values than the true ones in the header.
inline std::string localEntry(const std::string& name, const std::string& data,
                              const std::string& extra = "",
                              std::optional<std::uint32_t> claimedSize = std::nullopt,
                              std::optional<std::uint16_t> claimedNameLength = std::nullopt) {
    const auto size = static_cast<std::uint32_t>(data.size());
    return "PK\x03\x04" + little16(10) + little16(0) + little16(0) + little16(0x6000) +
           little16(0x5821) + little32(0x12345678) + little32(claimedSize.value_or(size)) +
           little32(size) + little16(claimedNameLength.value_or(name.size())) +
           little16(extra.size()) + name + extra + data;
}

// An end-of-central-directory record of an empty directory (22 bytes).
inline std::string endRecord() {
    return "PK\x05\x06" + std::string(18, '\0');
}

inline std::vector<std::string> entryNames(const ArchiveDirectory& directory) {
    std::vector<std::string> names;
    for (const ZipDirEntry& entry : directory.Entries)
        names.push_back(entry.FileName);
    return names;
}

// A scratch folder with the files of one test.
class ArchiveFolder {
public:
    std::string path(const std::string& name) const { return tree_.path(name); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& name) const { return velm::test::fileContents(path(name)); }
    // The names in the folder, so that a leftover file shows.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(tree_.root()))
            result.push_back(entry.path().filename().string());
        std::sort(result.begin(), result.end());
        return result;
    }
    // Runs `zip -q <arguments>` in the folder and returns the bytes of `archive` it wrote.
    std::string zip(const std::string& archive, const std::string& arguments) const {
        const std::string command = "cd '" + tree_.root().string() + "' && zip -q " + arguments;
        EXPECT_EQ(std::system(command.c_str()), 0) << command << " (zip comes from scripts/deps)";
        return read(archive);
    }

private:
    velm::test::TempTree tree_;
};

} // namespace velm::tools::archive::test
