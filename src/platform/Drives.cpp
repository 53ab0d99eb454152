/*
 * Turns the kernel's mount table into drive entries. parseMountInfo reads each mountinfo line,
 * restores escaped characters, types the volume by its file system name, then marks as pseudo
 * every mount lying inside a pseudo one. logicalDrives keeps the last entry listed for each mount
 * point and drops points whose last mount is pseudo. Its no-argument form reads the live table and
 * turns Fixed into Removable from the device's sysfs flag. mountHolding matches the path's statx
 * mount id against a freshly read table.
 */
#include "platform/Drives.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>

namespace velm::platform {

namespace {

constexpr std::string_view kPseudoFileSystems[] = {
    "proc",        "sysfs",      "cgroup",          "cgroup2",     "devpts",
    "devtmpfs",    "securityfs", "debugfs",         "tracefs",     "pstore",
    "bpf",         "mqueue",     "hugetlbfs",       "configfs",    "fusectl",
    "binfmt_misc", "autofs",     "efivarfs",        "rpc_pipefs",  "nsfs",
    "selinuxfs",   "nfsd",       "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs",
    "devfs",       "usbfs",      "sockfs",          "pipefs"};

constexpr std::string_view kRemoteFileSystems[] = {
    "nfs",        "nfs4",        "cifs",      "smb3",           "smbfs",       "ncpfs",
    "afs",        "9p",          "ceph",      "glusterfs",      "lustre",      "davfs",
    "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.davfs2", "fuse.cephfs"};

constexpr std::string_view kFixedFileSystems[] = {
    "ext2",    "ext3",   "ext4",     "xfs",     "btrfs",    "f2fs",    "jfs", "reiserfs",
    "vfat",    "msdos",  "exfat",    "ntfs",    "ntfs3",    "fuseblk", "zfs", "hfs",
    "hfsplus", "nilfs2", "bcachefs", "overlay", "squashfs", "erofs"};

// This is an exact, case-sensitive comparison of whole names, so a FUSE type matches only when
// listed with its subtype, as fuse.sshfs is.
template <std::size_t N> bool listed(const std::string_view (&names)[N], std::string_view name) {
    return std::find(std::begin(names), std::end(names), name) != std::end(names);
}

// Paths in mountinfo write blank, tab, newline and backslash as \ooo.
std::string unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto octal = [](char c) {
                return c >= '0' && c <= '7';
            };
            if (octal(field[i + 1]) && octal(field[i + 2]) && octal(field[i + 3])) {
                // Three octal digits make one byte: \040 is 4*8+0 = 32, a blank, so "a\040b"
                // becomes "a b". A backslash not followed by three octal digits is kept as it is.
                out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                         (field[i + 3] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Whether `path` is `root` or lies below it.
bool isWithin(std::string_view path, std::string_view root) {
    // Every path lies below "/". Otherwise the character after the prefix must end the path or be
    // '/', so /mnt contains /mnt/a but not /mntx.
    if (root == "/")
        return true;
    return path.substr(0, root.size()) == root &&
           (path.size() == root.size() || path[root.size()] == '/');
}

bool isRemovableDevice(const std::string& source) {
    // Only /dev/ sources are looked at. realpath resolves links such as those under /dev/disk/ to
    // the kernel's node, whose last component is the block device name under /sys/class/block.
    if (source.rfind("/dev/", 0) != 0)
        return false;
    char resolved[PATH_MAX];
    if (!realpath(source.c_str(), resolved))
        return false;
    std::string name(resolved);
    name = name.substr(name.rfind('/') + 1);
    // A partition has no flag of its own; its disk, one level up in sysfs, has.
    for (const char* flag : {"/removable", "/../removable"}) {
        std::ifstream in("/sys/class/block/" + name + flag);
        char value = 0;
        // The first flag file that can be read decides. When neither can be read, the device
        // counts as not removable.
        if (in >> value)
            return value == '1';
    }
    return false;
}

} // namespace

bool isPseudoFileSystem(std::string_view fsType) {
    return listed(kPseudoFileSystems, fsType);
}

DriveType driveTypeOfFileSystem(std::string_view fsType, std::string_view source) {
    if (isPseudoFileSystem(fsType))
        return DriveType::Unknown;
    // These tests run before the /dev/ source test below, so these types keep their own drive type
    // whatever their source is. Any unlisted type with a /dev/ source counts as Fixed.
    if (listed(kRemoteFileSystems, fsType))
        return DriveType::Remote;
    if (fsType == "iso9660" || fsType == "udf")
        return DriveType::CDRom;
    if (fsType == "tmpfs" || fsType == "ramfs")
        return DriveType::RamDisk;
    if (listed(kFixedFileSystems, fsType) || source.substr(0, 5) == "/dev/")
        return DriveType::Fixed;
    return DriveType::Unknown;
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::istringstream lines{std::string(text)};
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts{std::istream_iterator<std::string>(fields), {}};
        // id parent major:minor root mountpoint options [optional...] - fstype source super
        const auto separator = std::find(parts.begin(), parts.end(), "-");
        // At least six fields must come before the "-" separator and at least two after it, for
        // the type and the source. In "36 35 98:0 /mnt1 /mnt2 rw - ext3 /dev/root rw" the
        // separator is at index 6, with four fields after it.
        if (parts.size() < 6 || separator == parts.end() || separator - parts.begin() < 6 ||
            parts.end() - separator < 3)
            continue;
        MountEntry entry;
        // atoi yields 0 for an id that is not a number; such a line is not rejected.
        entry.mountId = std::atoi(parts[0].c_str());
        entry.mountPoint = unescape(parts[4]);
        entry.fsType = unescape(*(separator + 1));
        entry.source = unescape(*(separator + 2));
        entry.type = driveTypeOfFileSystem(entry.fsType, entry.source);
        entry.pseudo = isPseudoFileSystem(entry.fsType);
        mounts.push_back(std::move(entry));
    }
    // Whatever is mounted inside a kernel interface (a tmpfs holding the cgroup mounts, the
    // shared-memory folder under /dev) belongs to it.
    for (auto& inner : mounts) {
        for (const auto& outer : mounts) {
            if (outer.pseudo && &outer != &inner && outer.mountPoint != "/" &&
                isWithin(inner.mountPoint, outer.mountPoint))
                inner.pseudo = true;
        }
    }
    return mounts;
}

std::vector<MountEntry> readMountTable() {
    // An unreadable file leaves the text empty, which gives an empty table.
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return parseMountInfo(text.str());
}

std::vector<MountEntry> logicalDrives(const std::vector<MountEntry>& mounts) {
    std::map<std::string, MountEntry> byMountPoint; // later mounts hide earlier ones
    // A pseudo mount over a drive's point hides that drive, so it erases the earlier entry rather
    // than just being skipped. The map orders the result by mount point compared as a string.
    for (const auto& mount : mounts) {
        if (!mount.pseudo)
            byMountPoint[mount.mountPoint] = mount;
        else
            byMountPoint.erase(mount.mountPoint);
    }
    std::vector<MountEntry> drives;
    for (auto& [point, mount] : byMountPoint)
        drives.push_back(std::move(mount));
    return drives;
}

std::vector<MountEntry> logicalDrives() {
    auto drives = logicalDrives(readMountTable());
    for (auto& drive : drives) {
        // Only the live table is refined here, because the check reads /dev and sysfs; parsed text
        // passed to the other form keeps its Fixed type.
        if (drive.type == DriveType::Fixed && isRemovableDevice(drive.source))
            drive.type = DriveType::Removable;
    }
    return drives;
}

std::optional<MountEntry> mountHolding(const std::string& path) {
    struct statx info {};
    // No AT_SYMLINK_NOFOLLOW is given, so links are followed. A kernel that reports no mount id
    // gives nothing rather than a guessed match.
    if (statx(AT_FDCWD, path.c_str(), 0, STATX_MNT_ID, &info) != 0 ||
        !(info.stx_mask & STATX_MNT_ID))
        return std::nullopt;
    // The table is read again on each call, so the id is compared against the current mounts.
    for (auto& mount : readMountTable()) {
        if (static_cast<std::uint64_t>(mount.mountId) == info.stx_mnt_id)
            return std::move(mount);
    }
    return std::nullopt;
}

} // namespace velm::platform
