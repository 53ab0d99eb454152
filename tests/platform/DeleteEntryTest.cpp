#include "platform/DeleteEntry.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using velm::test::TempTree;

FileIdentity identityOf(const std::string& path) {
    const auto identity = identityAt(AT_FDCWD, path.c_str());
    EXPECT_TRUE(identity.has_value()) << path;
    return identity.value_or(FileIdentity{});
}

// Deletes the file and makes `remake` under its name until the file system hands the new
// entry the old inode number, as ext4 does at once; false if it never does.
template <class Remake> bool remakeWithTheSameInode(const std::string& path, Remake remake) {
    struct stat before {};
    if (lstat(path.c_str(), &before) != 0)
        return false;
    for (int attempt = 0; attempt < 50; ++attempt) {
        fs::remove(path);
        remake();
        struct stat after {};
        if (lstat(path.c_str(), &after) == 0 && after.st_ino == before.st_ino)
            return true;
    }
    return false;
}

TEST(DeleteEntryTest, RemovesTheListedFile) {
    TempTree tree;
    const auto file = tree.file("a/b.tmp", 3);
    EXPECT_TRUE(deleteEntry(file, identityOf(file)));
    EXPECT_FALSE(fs::exists(file));
    const auto other = tree.file("c.tmp");
    EXPECT_TRUE(deleteEntry(other, std::nullopt));
    EXPECT_FALSE(fs::exists(other));
}

TEST(DeleteEntryTest, LeavesAFileThatIsNoLongerTheListedOne) {
    TempTree tree;
    const auto file = tree.file("b.tmp", 3);
    const auto listed = identityOf(file);
    const auto keeper = tree.file("keeper"); // holds the inode so it is not reused
    fs::remove(file);
    fs::create_hard_link(keeper, file);
    EXPECT_FALSE(deleteEntry(file, listed));
    EXPECT_TRUE(fs::exists(file));
}

// A file deleted and made again between the listing and the delete may carry the listed
// inode number; it is another file all the same, and so is a link made in its place.
TEST(DeleteEntryTest, LeavesANewFileThatGotTheListedInodeNumber) {
    TempTree tree;
    const auto file = tree.file("again.tmp", 3);
    const auto target = tree.file("target.txt");
    struct Case {
        const char* what;
        std::function<void()> remake;
    };
    const Case cases[] = {
        {"a new file",
         [&] {
             std::ofstream(file) << "new";
         }},
        {"a symbolic link",
         [&] {
             fs::create_symlink(target, file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file) << "old";
        const auto listed = identityOf(file);
        if (!remakeWithTheSameInode(file, c.remake))
            GTEST_SKIP() << "this file system does not reuse inode numbers at once";
        EXPECT_FALSE(deleteEntry(file, listed));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file)));
        fs::remove(file);
    }
}

TEST(DeleteEntryTest, NeverDeletesThroughAFolderSwappedForALink) {
    TempTree tree;
    const auto listed = tree.file("scan/x.tmp");
    const auto victim = tree.file("elsewhere/x.tmp");
    const auto identity = identityOf(listed);
    fs::rename(tree.path("scan"), tree.path("moved"));
    fs::create_directory_symlink(tree.path("elsewhere"), tree.path("scan"));
    EXPECT_FALSE(deleteEntry(listed, identity));
    EXPECT_FALSE(deleteEntry(listed, std::nullopt)); // not even without an identity
    EXPECT_TRUE(fs::exists(victim));
}

TEST(DeleteEntryTest, RemovesALinkNotItsTarget) {
    TempTree tree;
    const auto target = tree.file("target.txt");
    const auto link = tree.link("link.tmp", target);
    EXPECT_TRUE(deleteEntry(link, identityOf(link)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(target));
}

TEST(DeleteEntryTest, RefusesFoldersAndPathsWithoutAName) {
    TempTree tree;
    const auto folder = tree.folder("dir.tmp");
    EXPECT_FALSE(deleteEntry(folder, identityOf(folder)));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(deleteEntry(folder + "/", std::nullopt));
    EXPECT_FALSE(deleteEntry("", std::nullopt));
    EXPECT_FALSE(deleteEntry(tree.path("missing"), std::nullopt));
}

} // namespace
} // namespace velm::platform
