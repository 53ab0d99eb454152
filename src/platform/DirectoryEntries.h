#pragma once
// Reading a folder's entries without following symbolic links. Plain C++.
//
// An entry is looked at further (stat, access) only when asked, so a walk that needs the
// names alone costs one directory read per folder.

#include <cstdint>
#include <dirent.h>
#include <optional>
#include <string>
#include <string_view>

namespace velm::platform {

// The attribute word as disk tools have always known it.
enum FileAttributeBits : std::uint32_t {
    kAttrReadOnly = 0x01,
    kAttrHidden = 0x02,
    kAttrSystem = 0x04,
    kAttrVolumeId = 0x08,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
};

// Which file an entry is, so that a later operation can check it still has the same one.
// Device and inode number alone are not enough: file systems hand a freed inode number to
// the next file made, so a file deleted and made again (or replaced by a link) under the
// same name can get the number of the one listed. Its type, change time and, where the file
// system keeps one, birth time tell them apart.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t type = 0;      // the file type bits of the mode (S_IFMT)
    std::int64_t changeTime = 0; // nanoseconds since the epoch
    std::int64_t birthTime = 0;  // nanoseconds since the epoch; 0 where none is kept
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of the entry `name` in the open folder, without following a symbolic link;
// empty when it cannot be read. A relative path with AT_FDCWD, or an absolute one, works too.
std::optional<FileIdentity> identityAt(int directoryFd, const char* name);

struct EntryDetails {
    // Directory for folders, archive for everything else, hidden for names starting with a
    // dot, read-only when the user may not write the entry.
    std::uint32_t attributes = 0;
    std::uint64_t size = 0; // 0 for folders
    FileIdentity identity;
};

// The mount an open folder belongs to (the device number where the kernel cannot tell).
std::uint64_t mountIdOf(int directoryFd);

class DirectoryReader {
public:
    DirectoryReader() = default;
    DirectoryReader(const DirectoryReader&) = delete;
    DirectoryReader& operator=(const DirectoryReader&) = delete;
    DirectoryReader(DirectoryReader&& other) noexcept;
    DirectoryReader& operator=(DirectoryReader&& other) noexcept;
    ~DirectoryReader();

    // Opens a folder by path (symbolic links in the path are followed, as for any path the
    // user names). Empty when it cannot be read.
    static std::optional<DirectoryReader> open(const std::string& path);

    // Moves to the next entry, "." and ".." included; false at the end or on a read error.
    bool next();
    std::string_view name() const { return name_; }
    // From the directory entry itself where the file system tells; a symbolic link is never
    // a folder.
    bool isDirectory();
    // Empty when the entry vanished since it was listed.
    std::optional<EntryDetails> details();
    // Opens the current entry as a folder, refusing symbolic links.
    std::optional<DirectoryReader> openChild();

    int fd() const;

private:
    explicit DirectoryReader(DIR* dir) : dir_(dir) {}
    // Takes over the descriptor of an opened folder; nothing for a failed open.
    static std::optional<DirectoryReader> fromDescriptor(int fd);
    DIR* dir_ = nullptr;
    std::string_view name_;
    unsigned char type_ = DT_UNKNOWN;
};

} // namespace velm::platform
