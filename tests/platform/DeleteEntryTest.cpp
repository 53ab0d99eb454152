#include "platform/DeleteEntry.h"

#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using velm::test::TempTree;

FileIdentity identityOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
    return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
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
