#pragma once
// The engine libraries as the archiver uses them: a TArchiver pointed at the built ZIPENG.DLL
// and UNZENG.DLL, with what the engines report collected. Beside it, the peers that judge
// (zip, unzip, 7z, run as commands), archives put together byte by byte where a test needs
// one that no tool writes, and a reading of the central directory of what our engine wrote.

#include "support/FileContents.h"
#include "support/TempTree.h"
#include "tools/archive/Archiver.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace velm::engines::test {

using tools::AddOpts;
using tools::AddOptsEnum;
using tools::ExtrOpts;
using tools::ExtrOptsEnum;
using tools::ProgressType;
using tools::TArchiver;

// The engines' message codes, as they reach OnMessage.
enum Code : std::int32_t {
    kNote = 0,
    kSkipped = 1,
    kFileError = 2,
    kArchiveError = 3,
    kRefused = 4,
    kPasswordError = 5,
    kNoSpace = 6,
    kStopped = 7
};

struct Message {
    std::int32_t code;
    std::string text;
};

struct Progress {
    ProgressType type;
    std::string name;
    std::int32_t size;
};

// A command's exit status, with its output printed when it fails.
inline int shell(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, got);
    const int status = ::pclose(pipe);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code != 0)
        std::cout << "$ " << command << " exited with " << code << "\n" << output;
    return code;
}

inline void writeFile(const std::filesystem::path& path, const std::string& contents) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
}

inline void setTime(const std::filesystem::path& path, std::int64_t seconds) {
    const timespec times[2] = {{static_cast<time_t>(seconds), 0},
                               {static_cast<time_t>(seconds), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

inline std::int64_t modificationTime(const std::filesystem::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mtime;
}

// Contents as a test shows them: short ones whole, long ones by size and CRC.
inline std::string shownContents(const std::string& contents) {
    if (contents.size() <= 100)
        return contents;
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(contents.data()),
                           static_cast<uInt>(contents.size()));
    return std::to_string(contents.size()) + " bytes, CRC " + std::to_string(crc);
}

// Everything beneath a folder without following links: files with their contents (see
// shownContents), folders as "name/", links as "-> target".
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> tree;
    namespace fs = std::filesystem;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
         ++it) {
        const std::string name = it->path().lexically_relative(root).string();
        if (it->is_symlink())
            tree[name] = "-> " + fs::read_symlink(it->path()).string();
        else if (it->is_directory())
            tree[name + "/"] = "";
        else
            tree[name] = shownContents(velm::test::fileContents(it->path()));
    }
    return tree;
}

// Bytes that do not compress, the same on every run.
inline std::string noise(std::size_t size, std::uint32_t seed = 1) {
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<char>(seed >> 24);
    }
    return bytes;
}

inline std::string little16(std::uint32_t value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8 & 0xFF)};
}
inline std::string little32(std::uint32_t value) {
    return little16(value & 0xFFFF) + little16(value >> 16);
}
inline std::string little64(std::uint64_t value) {
    return little32(static_cast<std::uint32_t>(value)) +
           little32(static_cast<std::uint32_t>(value >> 32));
}

// An entry of a crafted archive: stored, with a Unix mode.
struct CraftedEntry {
    std::string name;
    std::string data;
    std::uint32_t mode = 0100644;
    // Points its central record at this earlier entry's local header, as overlapping-entry
    // bombs do, instead of having data of its own.
    int sharesDataOf = -1;
    // The size it states when extracted, past 4 GiB through a ZIP64 field; 0 for its own.
    std::uint64_t statedSize = 0;
};

inline std::string craftedZip(const std::vector<CraftedEntry>& entries) {
    struct Placed {
        std::uint32_t offset, crc, size;
        std::uint64_t statedSize;
    };
    std::string local, central;
    std::vector<Placed> placed;
    for (const CraftedEntry& entry : entries) {
        Placed place{};
        if (entry.sharesDataOf >= 0) {
            place = placed.at(static_cast<std::size_t>(entry.sharesDataOf));
        } else {
            place.offset = static_cast<std::uint32_t>(local.size());
            place.crc = static_cast<std::uint32_t>(
                crc32(0, reinterpret_cast<const Bytef*>(entry.data.data()),
                      static_cast<uInt>(entry.data.size())));
            place.size = static_cast<std::uint32_t>(entry.data.size());
            place.statedSize = entry.statedSize ? entry.statedSize : entry.data.size();
        }
        const bool zip64 = place.statedSize > 0xFFFFFFFE;
        const std::string extra =
            zip64 ? little16(1) + little16(8) + little64(place.statedSize) : "";
        const std::string sizes =
            little32(place.crc) + little32(place.size) +
            little32(zip64 ? 0xFFFFFFFF : static_cast<std::uint32_t>(place.statedSize));
        // Version 20, no flags, stored, 1 January 2020 at noon.
        const std::string common = little16(20) + little16(0) + little16(0) + little16(0x6000) +
                                   little16(0x5021) + sizes + little16(entry.name.size());
        if (entry.sharesDataOf < 0)
            local +=
                "PK\x03\x04" + common + little16(extra.size()) + entry.name + extra + entry.data;
        central += "PK\x01\x02" + little16(3 << 8 | 20) + common + little16(extra.size()) +
                   little16(0) + little16(0) + little16(0) + little32(entry.mode << 16) +
                   little32(place.offset) + entry.name + extra;
        placed.push_back(place);
    }
    return local + central + "PK\x05\x06" + little16(0) + little16(0) + little16(entries.size()) +
           little16(entries.size()) + little32(central.size()) + little32(local.size()) +
           little16(0);
}

// What the central directory says of an entry of an archive our engine wrote.
struct CentralRecord {
    std::string name;
    std::uint8_t madeOn = 0; // the system: 0 DOS, 3 Unix
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::string extra;
};

inline std::vector<CentralRecord> centralRecords(const std::string& archive) {
    const auto u16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(archive.at(at)) |
                                          static_cast<unsigned char>(archive.at(at + 1)) << 8);
    };
    const auto u32 = [&](std::size_t at) {
        return u16(at) | std::uint32_t{u16(at + 2)} << 16;
    };
    std::vector<CentralRecord> records;
    const std::size_t end = archive.rfind("PK\x05\x06");
    if (end == std::string::npos)
        return records;
    std::size_t at = u32(end + 16);
    for (unsigned i = 0; i < u16(end + 10); ++i) {
        const std::size_t nameSize = u16(at + 28), extraSize = u16(at + 30);
        records.push_back({archive.substr(at + 46, nameSize),
                           static_cast<std::uint8_t>(u16(at + 4) >> 8), u16(at + 8), u16(at + 10),
                           u32(at + 16), archive.substr(at + 46 + nameSize, extraSize)});
        at += 46 + nameSize + extraSize + u16(at + 32);
    }
    return records;
}

inline std::vector<std::string> namesOf(const std::vector<CentralRecord>& records) {
    std::vector<std::string> names;
    for (const CentralRecord& record : records)
        names.push_back(record.name);
    std::sort(names.begin(), names.end());
    return names;
}

// A test of the built engines through the archiver, in a scratch folder of its own. Adding
// takes its specifications relative to the folder `from` names; extracting writes into the
// folder it is given, which the archiver makes the current one.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : archiver(1, [this](const std::string& text) { shown.push_back(text); }) {
        archiver.SetDLLDirectory(VELM_ENGINE_DIR);
        archiver.OnMessage = [this](TArchiver&, std::int32_t code, const std::string& text) {
            messages.push_back({code, text});
        };
        archiver.OnProgress = [this](TArchiver&, ProgressType type, const std::string& name,
                                     std::int32_t size) {
            progress.push_back({type, name, size});
        };
    }
    ~EngineTest() override { std::filesystem::current_path(startFolder); }

    std::string path(const std::string& relative) const { return tree.path(relative); }

    std::int32_t add(const std::string& archive, const std::string& from,
                     std::vector<std::string> specs, AddOpts options, int level = 9,
                     const std::string& password = "") {
        std::filesystem::current_path(path(from));
        archiver.SetZipFilename(path(archive));
        archiver.FSpecArgs = std::move(specs);
        archiver.AddOptions = options;
        archiver.AddCompLevel = level;
        archiver.SetPassword(password);
        archiver.AddFiles();
        std::filesystem::current_path(startFolder);
        return archiver.EngineResult();
    }

    std::int32_t extract(const std::string& archive, const std::string& into, ExtrOpts options,
                         const std::string& password = "", std::vector<std::string> specs = {}) {
        std::filesystem::create_directories(path(into));
        // A damaged archive fails its listing too; what is tested here is the engine's answer.
        listingError.clear();
        try {
            archiver.SetZipFilename(path(archive));
        } catch (const tools::archive::ArchiveListingError& error) {
            listingError = error.what();
        }
        archiver.ExtrBaseDir = path(into);
        archiver.ExtrOptions = options;
        archiver.SetPassword(password);
        archiver.FSpecArgs = std::move(specs);
        archiver.ExtractFiles();
        std::filesystem::current_path(startFolder);
        return archiver.EngineResult();
    }

    // The messages with this code.
    std::vector<std::string> messagesWith(std::int32_t code) const {
        std::vector<std::string> texts;
        for (const Message& message : messages) {
            if (message.code == code)
                texts.push_back(message.text);
        }
        return texts;
    }

    const std::filesystem::path startFolder = std::filesystem::current_path();
    velm::test::TempTree tree;
    TArchiver archiver;
    std::vector<std::string> shown;
    std::vector<Message> messages;
    std::vector<Progress> progress;
    // What the listing of the last archive extracted raised, if anything.
    std::string listingError;
};

} // namespace velm::engines::test
