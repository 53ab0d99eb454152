#include "platform/AtomicFileWriter.h"

#include "platform/FileError.h"
#include "support/OrdinaryUser.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using Staging = AtomicFileWriter::Staging;
using velm::test::TempTree;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void put(const std::string& path, const std::string& contents, mode_t mode = 0644) {
    std::ofstream(path, std::ios::binary) << contents;
    ::chmod(path.c_str(), mode);
}

// Names in a folder, hidden ones included, so that a leftover temporary file shows.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
}

void write(AtomicFileWriter& writer, const std::string& contents) {
    writer.write(reinterpret_cast<const std::uint8_t*>(contents.data()), contents.size());
}

void writeFile(const std::string& destination, const std::string& contents,
               Staging staging = Staging::PreferUnnamed) {
    AtomicFileWriter writer(destination, staging);
    write(writer, contents);
    writer.commit();
}

void expectFileError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const FileError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

// Whether this folder's file system makes unnamed files, as the writer prefers to.
bool unnamedFilesWork(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// A full disk, made by a file size limit: writes past it fail (EFBIG) instead of killing the
// process with SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, handler_);
    }

private:
    rlimit saved_{};
    void (*handler_)(int);
};

class UmaskOf {
public:
    explicit UmaskOf(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskOf() { ::umask(saved_); }

private:
    mode_t saved_;
};

// The two ways the new contents wait for commit; each must keep the whole contract.
class AtomicFileWriterTest : public testing::TestWithParam<Staging> {
protected:
    // Whether this run really gets an unnamed file (the file system may not make them).
    bool unnamed() const {
        return GetParam() == Staging::PreferUnnamed && unnamedFilesWork(tree.root());
    }

    TempTree tree;
};

INSTANTIATE_TEST_SUITE_P(Staging, AtomicFileWriterTest,
                         testing::Values(Staging::PreferUnnamed, Staging::NamedOnly),
                         [](const auto& info) {
                             return info.param == Staging::PreferUnnamed ? "Unnamed" : "Named";
                         });

TEST_P(AtomicFileWriterTest, WritesNewAndReplacedFilesWithTheirPermissions) {
    const UmaskOf mask(027);
    struct Case {
        const char* what;
        std::string name;
        std::optional<mode_t> oldMode; // the old file's, if there is one
        std::string contents;
        mode_t expectedMode;
    };
    const std::string large((3 << 20) + 5, 'L');
    const Case cases[] = {
        {"new file: 0666 under the umask", "new", std::nullopt, "fresh", 0640},
        {"replaced file keeps its mode", "kept", 0604, "replacement", 0604},
        {"executable stays executable", "tool", 0750, large, 0750},
        {"emptied", "emptied", 0644, "", 0644},
        // The temporary name is longer than the target's; it must still fit.
        {"longest name", std::string(NAME_MAX, 'n'), 0644, "long", 0644},
    };
    std::vector<std::string> expectedNames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = tree.path(c.name);
        if (c.oldMode)
            put(path, "previous contents, longer than some new ones", *c.oldMode);
        const auto before = namesIn(tree.root());
        {
            AtomicFileWriter writer(path, GetParam());
            write(writer, c.contents);
            // The waiting contents: a hidden name beside the destination, or none at all.
            const auto during = namesIn(tree.root());
            EXPECT_TRUE(std::includes(during.begin(), during.end(), before.begin(), before.end()));
            std::vector<std::string> added;
            std::set_difference(during.begin(), during.end(), before.begin(), before.end(),
                                std::back_inserter(added));
            if (unnamed()) {
                EXPECT_EQ(added, std::vector<std::string>{});
            } else {
                ASSERT_EQ(added.size(), 1u);
                EXPECT_TRUE(added[0].starts_with(".") && added[0].ends_with(".tmp")) << added[0];
            }
            if (c.oldMode) {
                EXPECT_EQ(read(path), "previous contents, longer than some new ones");
            }
            writer.commit();
        }
        EXPECT_TRUE(read(path) == c.contents); // no megabyte diffs
        EXPECT_EQ(statOf(path).st_mode & 07777, c.expectedMode);
        expectedNames.push_back(c.name);
        std::sort(expectedNames.begin(), expectedNames.end());
        EXPECT_EQ(namesIn(tree.root()), expectedNames);
    }
}

TEST_P(AtomicFileWriterTest, ThroughALinkTheFileItNamesIsReplacedAndTheLinkStays) {
    const std::string file = tree.file("data/file");
    put(file, "old", 0640);
    fs::create_directory(tree.path("links"));
    fs::create_symlink("../data/file", tree.path("links/link"));
    fs::create_symlink("link", tree.path("links/chain"));

    writeFile(tree.path("links/link"), "through the link", GetParam());
    EXPECT_EQ(read(file), "through the link");
    writeFile(tree.path("links/chain"), "through two links", GetParam());
    EXPECT_EQ(read(file), "through two links");

    EXPECT_TRUE(fs::is_symlink(tree.path("links/link")));
    EXPECT_TRUE(fs::is_symlink(tree.path("links/chain")));
    EXPECT_EQ(statOf(file).st_mode & 07777, 0640u);
    // The temporary file was made, and removed, beside the file, not beside the link.
    EXPECT_EQ(namesIn(tree.path("data")), std::vector<std::string>{"file"});
    EXPECT_EQ(namesIn(tree.path("links")), (std::vector<std::string>{"chain", "link"}));
}

TEST_P(AtomicFileWriterTest, WithoutCommitNothingChanges) {
    put(tree.path("old"), "previous");
    {
        AtomicFileWriter writer(tree.path("old"), GetParam());
        write(writer, "abandoned");
    }
    {
        AtomicFileWriter writer(tree.path("new"), GetParam());
        write(writer, "abandoned");
    }
    EXPECT_EQ(read(tree.path("old")), "previous");
    EXPECT_EQ(namesIn(tree.root()), std::vector<std::string>{"old"});
}

TEST_P(AtomicFileWriterTest, AFullDiskRaisesTheWriteErrorAndKeepsTheOldFile) {
    put(tree.path("old"), "previous");
    {
        const FileSizeLimit limit(1 << 20);
        AtomicFileWriter writer(tree.path("old"), GetParam());
        expectFileError([&] { write(writer, std::string(3 << 20, 'x')); },
                        "Cannot write file " + tree.path("old"));
    }
    EXPECT_EQ(read(tree.path("old")), "previous");
    EXPECT_EQ(namesIn(tree.root()), std::vector<std::string>{"old"});
}

// A folder put where the file was to go cannot be replaced by it; the complete file, already
// named in the unnamed road, must go again.
TEST_P(AtomicFileWriterTest, AFileThatCannotTakeItsPlaceIsRemoved) {
    AtomicFileWriter writer(tree.path("target"), GetParam());
    write(writer, "complete");
    tree.file("target/inside");
    expectFileError([&] { writer.commit(); }, "Cannot create file " + tree.path("target"));
    EXPECT_EQ(namesIn(tree.root()), std::vector<std::string>{"target"});
    EXPECT_EQ(namesIn(tree.path("target")), std::vector<std::string>{"inside"});
}

// Inside an open folder nothing at the name is followed: a link there gives way to the file,
// and what it pointed to stays as it was. Permissions and time asked for are the file's.
TEST_P(AtomicFileWriterTest, InAnOpenFolderALinkAtTheNameIsReplacedNotFollowed) {
    const std::string outside = tree.file("outside/file");
    put(outside, "outside", 0644);
    const std::string folder = tree.folder("inside");
    tree.link("inside/link", "../outside/file");
    tree.folder("inside/sub");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
        AtomicFileWriter writer(fd, "link", "shown/link", GetParam());
        write(writer, "in place of the link");
        writer.setPermissions(04751);
        writer.setModificationTime(1'000'000'000);
        writer.commit();
    }
    for (const char* refused : {"sub", "sub/new", "", ".."})
        expectFileError([&] { AtomicFileWriter writer(fd, refused, "shown"); },
                        "Cannot create file shown");
    ::close(fd);

    EXPECT_EQ(read(outside), "outside");
    EXPECT_FALSE(fs::is_symlink(folder + "/link"));
    EXPECT_EQ(read(folder + "/link"), "in place of the link");
    const struct stat written = statOf(folder + "/link");
    EXPECT_EQ(written.st_mode & 07777, 0751u);
    EXPECT_EQ(written.st_mtim.tv_sec, 1'000'000'000);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"link", "sub"}));
    EXPECT_TRUE(namesIn(folder + "/sub").empty());
}

// A pipe stands for devices too: both fail the same test, and a device could not be made here
// without privilege.
TEST(AtomicFileWriterRefusalTest, WhatIsNoFileOrHasNoFolderIsNeverWritten) {
    TempTree tree;
    put(tree.path("old"), "previous");
    tree.folder("folder");
    ASSERT_EQ(::mkfifo(tree.path("pipe").c_str(), 0600), 0);
    fs::create_symlink("pipe", tree.path("link-to-pipe"));
    const auto before = namesIn(tree.root());

    for (const std::string& name : std::vector<std::string>{
             std::string(), tree.path("no/such/file"), tree.path("folder"), tree.path("folder/"),
             tree.path("pipe"), tree.path("link-to-pipe"), tree.path("old/")}) {
        // The message names the destination as given, not what it leads to.
        expectFileError([&] { AtomicFileWriter writer(name); }, "Cannot create file " + name);
    }
    EXPECT_EQ(namesIn(tree.root()), before);
    EXPECT_TRUE(namesIn(tree.path("folder")).empty());
    EXPECT_TRUE(fs::is_fifo(tree.path("pipe")));
    EXPECT_EQ(read(tree.path("old")), "previous");
}

// A process killed part-way through a write (kill -9, a crash, a power cut before the data
// reached a name) leaves nothing: the unnamed file goes with it.
TEST(AtomicFileWriterKillTest, AKilledWriteLeavesTheFolderAsItWas) {
    TempTree tree;
    if (!unnamedFilesWork(tree.root()))
        GTEST_SKIP() << "the file system of " << tree.root() << " makes no unnamed files";
    put(tree.path("old"), "previous");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        try {
            AtomicFileWriter writer(tree.path("old"));
            write(writer, std::string(4 << 20, 'x'));
            const char written = 1;
            if (::write(ready[1], &written, 1) == 1)
                for (;;)
                    ::pause();
        } catch (...) {
        }
        ::_exit(1);
    }
    ::close(ready[1]);
    char written = 0;
    const bool wrote = ::read(ready[0], &written, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(wrote) << "the child failed before it was killed";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    EXPECT_EQ(namesIn(tree.root()), std::vector<std::string>{"old"});
    EXPECT_EQ(read(tree.path("old")), "previous");
}

// A writable file in a folder the user may not write: no file can be made beside it, so its
// contents are replaced in place.
TEST(AtomicFileWriterInPlaceTest, AFileInAFolderWithoutWriteAccessIsOverwritten) {
    TempTree tree;
    const std::string folder = tree.folder("locked");
    const std::string doc = folder + "/doc", readOnly = folder + "/read-only";
    put(doc, "previous contents, longer than the new ones", 0666);
    put(readOnly, "keep", 0444);
    const velm::test::LockedFolder locked(folder);
    const velm::test::AsOrdinaryUser ordinary; // root passes every permission check
    if (!locked.refusesNewFiles())
        GTEST_SKIP() << "this process may create files in any folder";
    const ino_t inode = statOf(doc).st_ino;
    { AtomicFileWriter abandoned(doc); } // nothing is cut before the new contents come
    EXPECT_EQ(read(doc), "previous contents, longer than the new ones");

    for (const std::string& contents :
         std::vector<std::string>{std::string("shorter"), std::string(5 << 20, 'L')}) {
        writeFile(doc, contents);
        EXPECT_TRUE(read(doc) == contents) << contents.size(); // no megabyte diffs
        EXPECT_EQ(statOf(doc).st_ino, inode);
        EXPECT_EQ(statOf(doc).st_mode & 07777, 0666u);
    }
    // No road is left for a file that does not exist or may not be written.
    expectFileError([&] { writeFile(folder + "/new", "x"); },
                    "Cannot create file " + folder + "/new");
    expectFileError([&] { writeFile(readOnly, "x"); }, "Cannot create file " + readOnly);
    EXPECT_EQ(read(readOnly), "keep");

    // Not atomic in this one case: a failure part-way leaves a partly written file, and says so.
    {
        const FileSizeLimit limit(1 << 20);
        expectFileError([&] { writeFile(doc, std::string(3 << 20, 'x')); },
                        "Cannot write file " + doc);
    }
    EXPECT_EQ(statOf(doc).st_ino, inode);
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"doc", "read-only"}));
}

} // namespace
} // namespace velm::platform
