/*
 * Runs the folder scanner against a temporary tree. The tree holds matching and non-matching
 * files, a folder whose name matches a mask, and three symbolic links, two of which point back up
 * the tree. A Recorder attaches to the scan's two events: OnProcess once per folder entered, and
 * OnEndProcess with the finished list, count and byte total. Each test sets the scan's roots, mask
 * list and attributes, calls Execute, and compares what was recorded with the file system's own
 * walk, with lstat, or with a scan run on the calling thread.
 */
#include "tools/cleaner/FilesScan.h"
#include "threads/QueuedThreadHost.h"

#include "support/TempTree.h"
#include "tools/cleaner/Mask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <thread>

namespace velm::tools {
namespace {

namespace fs = std::filesystem;
using velm::test::AsOrdinaryUser;
using velm::test::TempTree;

// Copies out only the paths, keeping list order.
std::vector<std::string> paths(const TFilesList& list) {
    std::vector<std::string> out;
    for (const auto& file : list)
        out.push_back(file.path);
    return out;
}

// Everything a scan reported, in the order reported.
struct Recorder {
    std::vector<std::string> dirs;
    std::vector<std::string> found;
    int ends = 0;
    // -1 means no end event has arrived yet, since a finished scan reports zero or more.
    std::int64_t count = -1;
    std::int64_t size = -1;
    std::vector<std::thread::id> threads;

    void attach(TFilesScan& scan) {
        scan.OnProcess = [this](TFilesScan&, const std::string& dir, std::int64_t, std::int64_t) {
            dirs.push_back(dir);
            // Each event's thread is kept so a test can check that events ran on the caller's
            // thread.
            threads.push_back(std::this_thread::get_id());
        };
        scan.OnEndProcess = [this](TFilesScan&, const TFilesList& list, std::int64_t c,
                                   std::int64_t s) {
            ++ends;
            // Each end event overwrites the previous findings. Across repeated Execute calls only
            // the last scan's results remain, while ends keeps counting.
            found = paths(list);
            count = c;
            size = s;
            threads.push_back(std::this_thread::get_id());
        };
    }
};

class FilesScanTest : public testing::Test {
protected:
    void SetUp() override {
        tree.file("a.tmp", 5);
        tree.file("B.TMP", 7);
        tree.file("keep.txt", 100);
        tree.file(".hidden.tmp", 3);
        tree.file("sub/c.bak", 11);
        tree.file("sub/deeper/d.tmp", 13);
        tree.file("sub/deeper/e.txt", 17);
        tree.file("dir.tmp/inside.tmp", 19); // a folder whose name matches
        // loop and up would send a link-following walk round forever. link.tmp is a link whose own
        // name matches *.tmp.
        tree.link("sub/loop", ".");
        tree.link("sub/up", "..");
        tree.link("link.tmp", "sub");
        scan.ScanOptions = TScanOptions::soSpecifiedDir;
        scan.ScanDir = tree.root().string();
        scan.FileMask = "*.tmp,*.bak";
        recorder.attach(scan);
    }

    // The walk's order as the file system gives it: depth first, links not followed, each
    // folder's contents right after the folder's own entry.
    std::vector<std::string> walkOrder() const {
        std::vector<std::string> order;
        for (const auto& entry : fs::recursive_directory_iterator(tree.root()))
            order.push_back(entry.path().string());
        return order;
    }

    TempTree tree;
    TFilesScan scan;
    Recorder recorder;
};

TEST_F(FilesScanTest, ListsMatchingFilesDepthFirstWithTotals) {
    scan.Execute();

    // Case is folded and hidden names count. dir.tmp itself is not listed though its contents are,
    // and link.tmp is listed as an entry of its own rather than entered.
    const std::set<std::string> expected = {tree.path("a.tmp"),
                                            tree.path("B.TMP"),
                                            tree.path(".hidden.tmp"),
                                            tree.path("sub/c.bak"),
                                            tree.path("link.tmp"),
                                            tree.path("sub/deeper/d.tmp"),
                                            tree.path("dir.tmp/inside.tmp")};
    std::vector<std::string> inWalkOrder;
    for (const auto& path : walkOrder())
        if (expected.count(path))
            inWalkOrder.push_back(path);
    EXPECT_EQ(recorder.found, inWalkOrder);
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.count, 7);
    // The link's size is its own, the length of its target text "sub", which is 3 bytes. The total
    // is therefore 5 + 7 + 3 + 11 + 13 + 19 + 3 = 61.
    const auto linkSize = static_cast<std::int64_t>(std::string("sub").size());
    EXPECT_EQ(recorder.size, 5 + 7 + 3 + 11 + 13 + 19 + linkSize);
    // After Execute the scan still holds the same list and count that the end event carried.
    EXPECT_EQ(scan.FilesCount(), 7);
    EXPECT_EQ(paths(scan.FilesList()), recorder.found);

    // Every real folder once, before its contents; the looping links are never entered.
    std::vector<std::string> folders = {tree.root().string()};
    for (const auto& path : walkOrder())
        if (fs::is_directory(fs::symlink_status(path)))
            folders.push_back(path);
    EXPECT_EQ(recorder.dirs, folders);
}

TEST_F(FilesScanTest, KeepsTheIdentityOfEachListedFile) {
    scan.FileMask = "a.tmp";
    scan.Execute();
    ASSERT_EQ(scan.FilesList().Count(), 1u);
    // lstat looks at the entry itself rather than at a link's target.
    struct stat info {};
    ASSERT_EQ(lstat(tree.path("a.tmp").c_str(), &info), 0);
    const platform::FileIdentity& identity = scan.FilesList()[0].identity;
    EXPECT_EQ(identity.device, static_cast<std::uint64_t>(info.st_dev));
    EXPECT_EQ(identity.inode, static_cast<std::uint64_t>(info.st_ino));
    EXPECT_EQ(identity.type, static_cast<std::uint32_t>(S_IFREG));
    // The change time is kept in nanoseconds: seconds times 10^9 plus the nanosecond part.
    EXPECT_EQ(identity.changeTime,
              static_cast<std::int64_t>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec);
}

TEST_F(FilesScanTest, CountsOnlyEntriesCarryingEveryAskedAttribute) {
    TempTree flat;
    // 0666 and 0444 set whether a file is writable, and a leading dot makes a name hidden.
    fs::permissions(flat.file("plain.x", 1), fs::perms(0666));
    fs::permissions(flat.file(".hid.x", 2), fs::perms(0666));
    fs::permissions(flat.file("ro.x", 4), fs::perms(0444));
    fs::permissions(flat.file(".both.x", 8), fs::perms(0444));
    flat.folder("dir.x");
    flat.folder(".hdir.x");
    scan.ScanDir = flat.root().string();
    scan.FileMask = "*.x";
    scan.Recursive = false;
    // With a sorted list the expected names are in plain byte order, where names starting with a
    // dot come first.
    scan.SetSortedList(true);

    using A = TFileAttribute;
    // Archive marks only regular files, so folders drop out. Every asked attribute must be
    // present. An empty set accepts every entry, and folders add 0, so the size is 1 + 2 + 4 + 8 =
    // 15.
    const struct {
        const char* why;
        TFileAttributes attributes;
        std::vector<std::string> names;
        std::int64_t size;
    } cases[] = {
        {"archive alone finds every file",
         {A::faArchive},
         {".both.x", ".hid.x", "plain.x", "ro.x"},
         15},
        {"all three, not any of them", {A::faReadOnly, A::faHidden, A::faArchive}, {".both.x"}, 8},
        {"hidden folders and files", {A::faHidden}, {".both.x", ".hdir.x", ".hid.x"}, 10},
        {"folders", {A::faDirectory}, {".hdir.x", "dir.x"}, 0},
        {"no attribute asked",
         {},
         {".both.x", ".hdir.x", ".hid.x", "dir.x", "plain.x", "ro.x"},
         15},
    };
    AsOrdinaryUser ordinary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The attributes change between runs of the same scan object, and each Execute builds a
        // fresh list.
        scan.Attributes = c.attributes;
        scan.Execute();
        std::vector<std::string> expected;
        for (const auto& name : c.names)
            expected.push_back(flat.path(name));
        EXPECT_EQ(recorder.found, expected);
        EXPECT_EQ(recorder.count, static_cast<std::int64_t>(c.names.size()));
        EXPECT_EQ(recorder.size, c.size);
    }
}

TEST_F(FilesScanTest, StopEndsEveryLevelAndStillRaisesEndProcess) {
    const std::vector<std::string> roots = {tree.root().string(), tree.path("sub"),
                                            tree.path("dir.tmp")};
    // A global scan walks, one after another, each root the GlobalRoots callback returns.
    scan.ScanOptions = TScanOptions::soGlobal;
    scan.GlobalRoots = [&] {
        return roots;
    };
    scan.FileMask = "*";
    scan.Attributes = {};
    scan.OnProcess = [&](TFilesScan& sender, const std::string& dir, std::int64_t, std::int64_t) {
        recorder.dirs.push_back(dir);
        // Stopping at the second folder ends the first root's walk there. Each later root still
        // gets one OnProcess but nothing below it.
        if (recorder.dirs.size() == 2)
            sender.Stop();
    };
    scan.Execute();

    // The first root's first folder entered, then nothing more of it; the other roots are
    // entered and left at once.
    ASSERT_EQ(recorder.dirs.size(), 4u);
    EXPECT_EQ(recorder.dirs[0], roots[0]);
    EXPECT_EQ(recorder.dirs[2], roots[1]);
    EXPECT_EQ(recorder.dirs[3], roots[2]);
    EXPECT_EQ(recorder.ends, 1);
    // Files of the first root found before the stop stay counted, and the end event still fires
    // once.
    EXPECT_GE(recorder.count, 1);
    EXPECT_EQ(recorder.found.size(), static_cast<std::size_t>(recorder.count));
    EXPECT_LT(recorder.count, 10);
}

TEST_F(FilesScanTest, WithoutMasksTheDrivesAreStillWalked) {
    scan.ScanOptions = TScanOptions::soGlobal;
    scan.GlobalRoots = [&] {
        return std::vector<std::string>{tree.path("sub")};
    };
    // An empty mask list still walks folders. sub and sub/deeper give 2 events, loop and up are
    // links and are not entered, and nothing is counted.
    scan.FileMask = "";
    scan.Execute();
    EXPECT_EQ(recorder.dirs.front(), tree.path("sub"));
    EXPECT_EQ(recorder.dirs.size(), 2u);
    EXPECT_EQ(recorder.count, 0);
    EXPECT_EQ(recorder.size, 0);
}

TEST_F(FilesScanTest, OnAWorkerTheEventsStillReachTheCallingThreadInOrder) {
    // With a Host the walk runs elsewhere. Every event is still delivered on the thread that
    // called Execute, in the same order as a second scan run inline.
    threads::QueuedThreadHost host;
    scan.Host = &host;
    scan.Execute();
    TFilesScan inline_;
    inline_.ScanOptions = TScanOptions::soSpecifiedDir;
    inline_.ScanDir = scan.ScanDir;
    inline_.FileMask = scan.FileMask;
    Recorder direct;
    direct.attach(inline_);
    inline_.Execute();

    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.dirs, direct.dirs);
    EXPECT_EQ(recorder.found, direct.found);
    EXPECT_EQ(recorder.size, direct.size);
    for (const auto& id : recorder.threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(FilesScanTest, HandlerErrorsEndTheScanAndComeBackFromExecute) {
    threads::QueuedThreadHost host;
    // The same failing handler is tried inline and on a worker host.
    for (threads::ThreadHost* where :
         {static_cast<threads::ThreadHost*>(nullptr), static_cast<threads::ThreadHost*>(&host)}) {
        SCOPED_TRACE(where ? "worker" : "inline");
        scan.Host = where;
        recorder.ends = 0;
        int calls = 0;
        scan.OnProcess = [&](TFilesScan&, const std::string&, std::int64_t, std::int64_t) {
            ++calls;
            // The first throw ends the scan: no further folder is entered and no end event fires.
            // The exception leaves Execute, and the scan is no longer running.
            throw std::runtime_error("handler failed");
        };
        EXPECT_THROW(scan.Execute(), std::runtime_error);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(recorder.ends, 0);
        EXPECT_FALSE(scan.Running());
    }
}

TEST_F(FilesScanTest, AnInvalidMaskStopsBeforeAnyFolder) {
    scan.Execute();
    ASSERT_GT(scan.FilesCount(), 0);
    // The second mask is malformed, so Execute throws EInvalidMask before entering any folder. The
    // earlier scan's list and count are cleared all the same.
    scan.FileMask = "*.tmp,*.[]";
    EXPECT_THROW(scan.Execute(), EInvalidMask);
    EXPECT_EQ(recorder.ends, 1); // only the first scan's
    EXPECT_EQ(scan.FilesCount(), 0);
    EXPECT_EQ(scan.FilesList().Count(), 0u);
}

TEST_F(FilesScanTest, ANestedExecuteIsIgnored) {
    scan.OnProcess = [&](TFilesScan& sender, const std::string& dir, std::int64_t, std::int64_t) {
        recorder.dirs.push_back(dir);
        // A second Execute made while one is running returns without scanning, so only one end
        // event and the 7 files are seen.
        sender.Execute();
    };
    scan.Execute();
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.count, 7);
}

TEST_F(FilesScanTest, PumpsMessagesAfterEachEntryOnlyWhenAsked) {
    int pumps = 0;
    // ProcessMessages is called after each entry while ProcessMsg is set. The tree below the root
    // holds more than 12 entries, links and folders included.
    scan.ProcessMessages = [&] {
        ++pumps;
    };
    scan.Execute();
    EXPECT_GE(pumps, 12); // one per entry below the root
    pumps = 0;
    // With ProcessMsg off the callback is never called.
    scan.ProcessMsg = false;
    scan.Execute();
    EXPECT_EQ(pumps, 0);
}

TEST_F(FilesScanTest, KernelInterfacesAreNeverScanned) {
    // /proc is skipped: nothing is counted, even with the accept-all mask and no attributes asked.
    scan.ScanDir = "/proc";
    scan.FileMask = "*";
    scan.Attributes = {};
    scan.Recursive = false;
    scan.Execute();
    EXPECT_EQ(recorder.count, 0);

    // A disk is the volume holding the named place.
    recorder.dirs.clear();
    scan.ScanOptions = TScanOptions::soSpecifiedDisk;
    scan.ScanDir = "/proc/self";
    scan.Execute();
    // /proc/self resolves to the /proc volume. That volume is entered as a folder but still adds
    // no files.
    EXPECT_EQ(recorder.dirs, std::vector<std::string>{"/proc"});
    EXPECT_EQ(recorder.count, 0);
}

TEST_F(FilesScanTest, UnreadableFoldersContributeNothing) {
    // A folder without permissions cannot be listed, so its d.tmp is missed while the rest of the
    // scan finishes normally. The scan runs as an ordinary user, for whom the permission bits
    // apply.
    fs::permissions(tree.folder("sub/deeper"), fs::perms(0));
    AsOrdinaryUser ordinary;
    scan.Execute();
    EXPECT_EQ(recorder.ends, 1);
    EXPECT_EQ(recorder.count, 6); // d.tmp is out of reach
    EXPECT_EQ(scan.FilesCount(), 6);
}

} // namespace
} // namespace velm::tools
