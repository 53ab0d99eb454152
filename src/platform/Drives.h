#pragma once
// The mounted volumes of the machine, seen as the drives a disk tool walks. Plain C++.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::platform {

// The drive type codes programs have always compared against.
enum class DriveType : int {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CDRom = 5,
    RamDisk = 6,
};

struct MountEntry {
    int mountId = 0;
    std::string mountPoint;
    std::string fsType;
    std::string source;
    // Kernel interfaces (proc, sysfs, cgroup, ...) and everything mounted inside them: never a
    // drive, never scanned.
    bool pseudo = false;
    DriveType type = DriveType::Unknown;
};

// Parses the text of /proc/self/mountinfo: one entry per line, in the file's order, with
// escaped blanks in paths restored. Lines that are not well formed are skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The type a volume of this file system has; Unknown for pseudo file systems too.
DriveType driveTypeOfFileSystem(std::string_view fsType, std::string_view source);

// Whether the file system type is a kernel interface rather than storage.
bool isPseudoFileSystem(std::string_view fsType);

// The current process's mount table, as parsed above (empty when it cannot be read).
std::vector<MountEntry> readMountTable();

// The drives: the mounts that are not pseudo, one per mount point (the one mounted last, which
// is the one visible there), ordered by mount point. Fixed volumes on removable devices are
// typed Removable.
std::vector<MountEntry> logicalDrives(const std::vector<MountEntry>& mounts);
std::vector<MountEntry> logicalDrives();

// The mount that holds `path` (symbolic links followed), if the path exists.
std::optional<MountEntry> mountHolding(const std::string& path);

} // namespace velm::platform
