/*
 * Checks that parseMountInfo turns mountinfo-format text into mount records with an id, a mount
 * point, a filesystem type, a source, a drive type and a pseudo flag. It also checks that
 * logicalDrives reduces those records to the storage mounts a user would see, sorted by mount
 * point. The last test runs the same functions on this machine's own table and asks mountHolding
 * which mount a path lies on.
 */
#include "platform/Drives.h"

#include <gtest/gtest.h>

namespace velm::platform {
namespace {

// Each line has the mountinfo fields: mount id, parent id, device, root, mount point, options, any
// number of optional tags, a lone "-", then filesystem type, source and super options. The table
// mixes pseudo filesystems, a point with a space escaped as \040, a point mounted twice, a storage
// mount covered by proc, and two malformed lines that must be dropped.
const char* kMountInfo = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                         "23 28 0:22 / /sys rw,relatime - sysfs sysfs rw\n"
                         "24 28 0:6 / /dev rw,relatime - devtmpfs devtmpfs rw\n"
                         "26 24 0:24 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
                         "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
                         "32 23 0:29 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw\n"
                         "40 28 0:40 / /tmp rw shared:5 master:2 - tmpfs tmpfs rw\n"
                         "41 28 0:41 / /media/My\\040Disc ro - iso9660 /dev/sr0 ro\n"
                         "42 28 0:42 / /net rw - nfs4 server:/export rw\n"
                         "43 28 0:43 / /odd rw - weirdfs none rw\n"
                         "44 28 0:44 / /home rw - ext4 /dev/vdb rw\n"
                         "45 28 0:45 / /home rw - xfs /dev/vdc rw\n"
                         "46 28 0:46 / /mnt/a rw - ext4 /dev/vdd rw\n"
                         "47 28 0:47 / /mnt/a rw - proc proc rw\n"
                         "not a mount line\n"
                         "48 28 0:48 / /short rw\n";

TEST(DrivesTest, ReadsTheMountTable) {
    const auto mounts = parseMountInfo(kMountInfo);
    // Sixteen lines go in and fourteen come out, because the line with no fields and the one cut
    // off before "-" are skipped.
    ASSERT_EQ(mounts.size(), 14u);
    // The tmpfs mounts under /dev and /sys count as pseudo, while the tmpfs at /tmp, which hangs
    // off /, does not. The type follows the filesystem name, so weirdfs is Unknown yet still a
    // real mount, and /tmp's two optional tags do not shift the fields after "-".
    const struct {
        std::size_t index;
        int id;
        const char* mountPoint;
        DriveType type;
        bool pseudo;
    } cases[] = {
        {0, 22, "/proc", DriveType::Unknown, true},
        {3, 26, "/dev/shm", DriveType::RamDisk, true}, // inside /dev
        {4, 28, "/", DriveType::Fixed, false},
        {5, 32, "/sys/fs/cgroup", DriveType::RamDisk, true},
        {6, 40, "/tmp", DriveType::RamDisk, false},
        {7, 41, "/media/My Disc", DriveType::CDRom, false},
        {8, 42, "/net", DriveType::Remote, false},
        {9, 43, "/odd", DriveType::Unknown, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mountPoint);
        const auto& mount = mounts[c.index];
        EXPECT_EQ(mount.mountId, c.id);
        EXPECT_EQ(mount.mountPoint, c.mountPoint);
        EXPECT_EQ(mount.type, c.type);
        EXPECT_EQ(mount.pseudo, c.pseudo);
    }
    // The source is the field after the type, kept whole with its colon.
    EXPECT_EQ(mounts[8].source, "server:/export");
}

TEST(DrivesTest, DrivesAreTheVisibleStorageMountsByMountPoint) {
    std::vector<std::string> points;
    std::vector<std::string> types;
    // /proc, /sys, /dev and the tmpfs mounts inside them are left out, and /media/My Disc appears
    // with its space restored, sorted after /home.
    for (const auto& drive : logicalDrives(parseMountInfo(kMountInfo))) {
        points.push_back(drive.mountPoint);
        types.push_back(drive.fsType);
    }
    // /home mounted twice: the later one is what the path shows; /mnt/a is hidden by a proc.
    EXPECT_EQ(points,
              (std::vector<std::string>{"/", "/home", "/media/My Disc", "/net", "/odd", "/tmp"}));
    // The xfs line, not the earlier ext4 one, is the /home that is kept.
    EXPECT_EQ(types[1], "xfs");
}

TEST(DrivesTest, ThisMachineHasARootDrive) {
    const auto drives = logicalDrives();
    ASSERT_FALSE(drives.empty());
    EXPECT_TRUE(std::is_sorted(drives.begin(), drives.end(), [](const auto& a, const auto& b) {
        return a.mountPoint < b.mountPoint;
    }));
    for (const auto& drive : drives)
        EXPECT_NE(drive.fsType, "proc");
    // The deepest mount holding the path is the one reported, so /proc/self gives /proc rather
    // than /.
    const auto holder = mountHolding("/proc/self");
    ASSERT_TRUE(holder.has_value());
    EXPECT_EQ(holder->mountPoint, "/proc");
    EXPECT_TRUE(holder->pseudo);
}

} // namespace
} // namespace velm::platform
