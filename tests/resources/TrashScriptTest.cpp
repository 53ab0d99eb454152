// velmor.bat empties real trash folders: a home trash and the trash folders of a volume that a
// mount list of the test's own names, so the machine's volumes are never touched.

#include "support/OrdinaryUser.h"
#include "support/StoreConditions.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velm {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Runs the script with /bin/sh and only the environment it is meant to use; as `user` when
// given (only root can). Returns its exit status, -1 when it did not exit normally.
int runTrashScript(const fs::path& home, const fs::path& mounts,
                   std::optional<uid_t> user = std::nullopt) {
    const std::string homeVariable = "HOME=" + home.string();
    const std::string mountsVariable = "VELMOR_MOUNTS=" + mounts.string();
    std::vector<char*> environment{const_cast<char*>(homeVariable.c_str()),
                                   const_cast<char*>(mountsVariable.c_str()),
                                   const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    char shell[] = "/bin/sh";
    char script[] = VELM_TRASH_SCRIPT;
    char* arguments[] = {shell, script, nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        if (user && (::setgroups(0, nullptr) != 0 || ::setgid(*user) != 0 || ::setuid(*user) != 0))
            ::_exit(126);
        if (::chdir("/") != 0)
            ::_exit(126);
        ::execve(shell, arguments, environment.data());
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Names in a folder, hidden ones included.
std::vector<std::string> entriesOf(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

bool present(const fs::path& path) {
    return fs::exists(fs::symlink_status(path));
}

// A trashed file or folder with its info, as a trash view lists it.
void trashItem(const fs::path& trash, const std::string& name, bool folder = false) {
    fs::create_directories(trash / "files");
    fs::create_directories(trash / "info");
    if (folder) {
        fs::create_directories(trash / "files" / name / "sub");
        std::ofstream(trash / "files" / name / "sub" / "data") << "data";
        // A write-protected folder, as a trashed read-only source tree has.
        fs::create_directories(trash / "files" / name / "locked");
        std::ofstream(trash / "files" / name / "locked" / "data") << "data";
        fs::permissions(trash / "files" / name / "locked", fs::perms(0555));
    } else {
        std::ofstream(trash / "files" / name) << "contents";
    }
    std::ofstream(trash / "info" / (name + ".trashinfo"))
        << "[Trash Info]\nPath=/home/ann/" << name << "\nDeletionDate=2024-05-01T10:00:00\n";
}

// The scratch machine: a home, and a volume whose name has a blank (written \040 in the mount
// list, as the kernel does), listed with a pseudo file system that must be passed over.
struct Machine {
    Machine() {
        fs::create_directories(homeTrash);
        fs::create_directories(volume);
        std::ofstream(mounts) << "proc /proc proc rw,nosuid 0 0\n"
                              << "/dev/sdz1 " << tree.root().string()
                              << "/vol\\040ume ext4 rw,relatime 0 0\n";
    }
    // The shared trash folder of the volume, with its sticky bit.
    fs::path sharedTrash() const {
        fs::create_directories(volume / ".Trash" / uid);
        fs::permissions(volume / ".Trash", fs::perms(01777));
        return volume / ".Trash" / uid;
    }
    int run() const { return runTrashScript(home, mounts); }

    TempTree tree;
    std::string uid = std::to_string(::geteuid());
    fs::path home = tree.root() / "home";
    fs::path homeTrash = home / ".local/share/Trash";
    fs::path volume = tree.root() / "vol ume";
    fs::path ownTrash = volume / (".Trash-" + uid);
    fs::path mounts = tree.root() / "mounts";
};

TEST(TrashScriptTest, EveryTrashIsEmptiedAndStays) {
    Machine m;
    const std::vector<fs::path> trashes{m.homeTrash, m.ownTrash, m.sharedTrash()};
    for (const auto& trash : trashes) {
        trashItem(trash, "letter.txt");
        trashItem(trash, "project", true);
        trashItem(trash, ".profile");
    }
    trashItem(m.homeTrash, "-rf\nx"); // a newline and a leading dash
    std::ofstream(m.homeTrash / "files/orphan") << "no info";
    std::ofstream(m.homeTrash / "info/ghost.trashinfo") << "[Trash Info]\n";
    fs::create_directories(m.ownTrash / "expunged/half-gone");
    std::ofstream(m.ownTrash / "directorysizes") << "4096 1714557600 project\n";

    EXPECT_EQ(m.run(), 0);

    for (const auto& trash : trashes) {
        SCOPED_TRACE(trash);
        ASSERT_TRUE(fs::is_directory(trash));
        EXPECT_EQ(entriesOf(trash / "files"), std::vector<std::string>{});
        EXPECT_EQ(entriesOf(trash / "info"), std::vector<std::string>{});
    }
    EXPECT_EQ(entriesOf(m.ownTrash / "expunged"), std::vector<std::string>{});
    EXPECT_FALSE(present(m.ownTrash / "directorysizes"));
}

TEST(TrashScriptTest, SymbolicLinksAreRemovedNotFollowed) {
    Machine m;
    const fs::path outside = m.tree.folder("outside");
    m.tree.file("outside/keep.txt");
    trashItem(m.homeTrash, "link");
    fs::remove(m.homeTrash / "files/link");
    fs::create_directory_symlink(outside, m.homeTrash / "files/link");
    trashItem(m.homeTrash, "project", true);
    fs::create_directory_symlink(outside, m.homeTrash / "files/project/sub/link");

    EXPECT_EQ(m.run(), 0);

    EXPECT_EQ(entriesOf(m.homeTrash / "files"), std::vector<std::string>{});
    EXPECT_EQ(entriesOf(outside), std::vector<std::string>{"keep.txt"});
}

// Trash folders that are not the user's own by the rules stay as they are, contents and all.
TEST(TrashScriptTest, TrashFoldersNotTheUsersOwnAreLeftAlone) {
    const struct {
        const char* name;
        bool needsRoot;
        std::function<fs::path(const Machine&)> make; // gives the trash folder left alone
    } cases[] = {
        {".Trash without its sticky bit", false,
         [](const Machine& m) {
             const auto trash = m.sharedTrash();
             fs::permissions(m.volume / ".Trash", fs::perms(0777));
             return trash;
         }},
        {".Trash a link to a sticky folder", false,
         [](const Machine& m) {
             const fs::path elsewhere = m.tree.folder("elsewhere");
             fs::permissions(elsewhere, fs::perms(01777));
             fs::create_directory_symlink(elsewhere, m.volume / ".Trash");
             fs::create_directories(elsewhere / m.uid);
             return elsewhere / m.uid;
         }},
        {".Trash-uid a link", false,
         [](const Machine& m) {
             const fs::path elsewhere = m.tree.folder("elsewhere");
             fs::create_directory_symlink(elsewhere, m.ownTrash);
             return elsewhere;
         }},
        {".Trash-uid owned by another user", true,
         [](const Machine& m) {
             fs::create_directories(m.ownTrash);
             EXPECT_EQ(::chown(m.ownTrash.c_str(), test::kOrdinaryUid, -1), 0);
             return m.ownTrash;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !test::runningAsRoot())
            continue; // only root can give a folder to another user
        Machine m;
        const fs::path trash = c.make(m);
        trashItem(trash, "letter.txt");

        EXPECT_EQ(m.run(), 0);

        EXPECT_TRUE(present(trash / "files/letter.txt"));
        EXPECT_TRUE(present(trash / "info/letter.txt.trashinfo"));
    }
}

// A file that cannot be removed keeps its info, so trash views still show it; the rest goes.
TEST(TrashScriptTest, AFileThatCannotBeRemovedKeepsItsInfo) {
    Machine m;
    trashItem(m.homeTrash, "stuck");
    std::ofstream(m.homeTrash / "info/ghost.trashinfo") << "[Trash Info]\n";
    std::optional<uid_t> user;
    if (test::runningAsRoot()) {
        // Root removes anything: the home and everything in it go to the ordinary user, who
        // runs the script.
        user = test::kOrdinaryUid;
        ASSERT_EQ(::lchown(m.home.c_str(), *user, *user), 0);
        for (const auto& entry : fs::recursive_directory_iterator(m.home))
            ASSERT_EQ(::lchown(entry.path().c_str(), *user, *user), 0) << entry.path();
    }
    test::ModeChange locked(m.homeTrash / "files", fs::perms(0555));

    EXPECT_EQ(runTrashScript(m.home, m.mounts, user), 1);

    EXPECT_TRUE(present(m.homeTrash / "files/stuck"));
    EXPECT_EQ(entriesOf(m.homeTrash / "info"), std::vector<std::string>{"stuck.trashinfo"});
}

} // namespace
} // namespace velm
