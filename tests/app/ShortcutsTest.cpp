// The StartUp shortcut writer on real folders in a scratch home.

#include "app/Shortcuts.h"

#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace velm::app {
namespace {

namespace fs = std::filesystem;
using test::TempTree;

// Every file below `root`, relative to it, so that a shortcut in a wrong folder shows.
std::set<std::string> filesBelow(const fs::path& root) {
    // Collects regular files only, so the desktop and menu folders that ScratchHome makes stay out
    // of the result unless a shortcut lands in them. The set makes the comparison ignore the order
    // in which entries were written.
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_directory())
            files.insert(fs::relative(entry.path(), root).string());
    }
    return files;
}

// A scratch home with each special folder apart, so that every shortcut's file tells which
// folder it went to. The desktop and the menu exist, as on a desktop; the program list and
// autostart do not yet.
struct ScratchHome {
    // Only these two folders are made up front, so a test can show that the writer creates the
    // program list and autostart folders itself when it needs them.
    ScratchHome() {
        tree.folder("desktop");
        tree.folder("menu");
    }
    platform::ShellFolders folders() const {
        // The four paths fill ShellFolders in the order of its fields. The tests below reach the
        // third as startUp and the fourth as desktop, and the expected files agree with that
        // mapping.
        return {tree.root() / "menu", tree.root() / "share/applications",
                tree.root() / "config/autostart", tree.root() / "desktop"};
    }
    // This is the one file a default TShortcuts writes, since its Folder is the StartUp group and
    // no other flag is set.
    fs::path autostartEntry() const { return tree.root() / "config/autostart/Velmora!.desktop"; }

    TempTree tree;
};

class ShortcutsTest : public testing::Test {
protected:
    ScratchHome home;
    // Declared after home, so it binds to the tree that home has already built.
    const TempTree& tree = home.tree;
    platform::ShellFolders folders() const { return home.folders(); }
};

TEST_F(ShortcutsTest, ByDefaultTheProgramStartsAtLogin) {
    // Without folders, TShortcuts finds its places from the environment. With XDG_CONFIG_HOME set,
    // the entry goes under config/autostart, not under the HOME folder. XDG_DATA_HOME is unset so
    // that nothing from the real session shows through.
    test::ScopedEnvironment env;
    env.set("HOME", tree.path("home"))
        .set("XDG_CONFIG_HOME", tree.path("config"))
        .set("XDG_DATA_HOME", std::nullopt);
    TShortcuts shortcuts;
    shortcuts.RunProgram = "/opt/My $Apps/velm";
    shortcuts.Create();

    // No desktop or menu file appears, because every flag is off by default.
    EXPECT_EQ(filesBelow(tree.root()), std::set<std::string>{"config/autostart/Velmora!.desktop"});
    // The program path has a space, so Exec quotes it. The literal writes the file text
    // Exec="/opt/My \\$Apps/velm", which is the desktop entry escaping of $ inside quotes. Path
    // keeps the folder exactly as it stands, with no quoting.
    EXPECT_EQ(test::fileContents(home.autostartEntry()), "[Desktop Entry]\n"
                                                         "Type=Application\n"
                                                         "Name=Velmora!\n"
                                                         "Exec=\"/opt/My \\\\$Apps/velm\"\n"
                                                         "Path=/opt/My $Apps\n");
}

TEST_F(ShortcutsTest, TheFlagsChooseTheFolders) {
    const struct {
        const char* name;
        bool folderDesktop, folderStartMenu, desktop, startMenu;
        std::string folder;
        std::set<std::string> written;
    } cases[] = {
        {"a group of the program list",
         false,
         false,
         false,
         false,
         "Games",
         {"share/applications/Games/Velmora!.desktop"}},
        {"the StartUp group is autostart, in any case",
         false,
         false,
         false,
         false,
         "startUP",
         {"config/autostart/Velmora!.desktop"}},
        {"group on the desktop and in the program list",
         true,
         false,
         false,
         false,
         "Games",
         {"desktop/Games/Velmora!.desktop", "share/applications/Games/Velmora!.desktop"}},
        {"group on the desktop, StartUp still autostart",
         true,
         false,
         false,
         false,
         "StartUp",
         {"desktop/StartUp/Velmora!.desktop", "config/autostart/Velmora!.desktop"}},
        {"group in the menu", false, true, false, false, "Games", {"menu/Games/Velmora!.desktop"}},
        {"both groups",
         true,
         true,
         false,
         false,
         "Games",
         {"desktop/Games/Velmora!.desktop", "share/applications/Games/Velmora!.desktop",
          "menu/Games/Velmora!.desktop"}},
        {"desktop and menu besides the group",
         false,
         false,
         true,
         true,
         "Games",
         {"share/applications/Games/Velmora!.desktop", "desktop/Velmora!.desktop",
          "menu/Velmora!.desktop"}},
        {"menu group and the desktop",
         false,
         true,
         true,
         false,
         "Games",
         {"menu/Games/Velmora!.desktop", "desktop/Velmora!.desktop"}},
    };
    // Each row, traced: FolderStartMenu alone puts the group only in the menu. FolderDesktop adds
    // desktop/<group>. A folder named StartUp, in any letter case, goes to autostart instead of
    // the program list. Desktop and StartMenu write the entry straight into the desktop and menu
    // folders.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh home for each case keeps files from earlier rows out of this row's expected set.
        ScratchHome scratch;
        TShortcuts shortcuts(scratch.folders());
        shortcuts.RunProgram = "/opt/velmora/velm";
        shortcuts.Folder = c.folder;
        shortcuts.FolderDesktop = c.folderDesktop;
        shortcuts.FolderStartMenu = c.folderStartMenu;
        shortcuts.Desktop = c.desktop;
        shortcuts.StartMenu = c.startMenu;
        shortcuts.Create();
        EXPECT_EQ(filesBelow(scratch.tree.root()), c.written);
    }
}

TEST_F(ShortcutsTest, FolderListHoldsTheProgramGroups) {
    // The program list folder does not exist yet, and FolderList is then empty, not an error.
    EXPECT_TRUE(TShortcuts(folders()).FolderList.empty()) << "no program list yet";

    // Hidden folders, hidden files and .desktop entries are left out. Other files, such as
    // notes.txt, are kept, and the names come back sorted, so Games comes before Office.
    tree.folder("share/applications/Office");
    tree.folder("share/applications/Games");
    tree.folder("share/applications/.hidden");
    tree.file("share/applications/notes.txt");
    tree.file("share/applications/velm.desktop");
    tree.file("share/applications/.directory");
    EXPECT_EQ(TShortcuts(folders()).FolderList,
              (std::vector<std::string>{"Games", "Office", "notes.txt"}));
}

TEST_F(ShortcutsTest, WithoutAProgramTheEntryIsStillWritten) {
    // With RunProgram empty, Exec and Path are written empty instead of being skipped. The Icon
    // line appears only because IconFile is set here; the first test had no Icon line.
    TShortcuts shortcuts(folders());
    shortcuts.IconFile = "/opt/velmora/velm.png";
    shortcuts.Create();
    EXPECT_EQ(test::fileContents(home.autostartEntry()), "[Desktop Entry]\n"
                                                         "Type=Application\n"
                                                         "Name=Velmora!\n"
                                                         "Exec=\n"
                                                         "Path=\n"
                                                         "Icon=/opt/velmora/velm.png\n");
}

// A second Create on the same object rewrites the one autostart file. It leaves no second file,
// and its Exec line holds the new program, unquoted because the path has no space.
TEST_F(ShortcutsTest, RepeatingReplacesTheShortcut) {
    TShortcuts shortcuts(folders());
    shortcuts.RunProgram = "/opt/old/velm";
    shortcuts.Create();
    shortcuts.RunProgram = "/opt/new/velm";
    shortcuts.Create();
    EXPECT_EQ(filesBelow(tree.root()), std::set<std::string>{"config/autostart/Velmora!.desktop"});
    EXPECT_NE(test::fileContents(home.autostartEntry()).find("Exec=/opt/new/velm\n"),
              std::string::npos);
}

TEST_F(ShortcutsTest, AFolderWithoutAPlaceIsRefused) {
    // With the startUp path cleared, even the default Create fails, since the StartUp entry always
    // needs that folder.
    auto noStartUp = folders();
    noStartUp.startUp.clear();
    test::expectError<std::runtime_error>([&] { TShortcuts(noStartUp).Create(); },
                                          "Unable to create directory");

    // A cleared desktop path matters only once Desktop asks for a shortcut there.
    auto noDesktop = folders();
    noDesktop.desktop.clear();
    TShortcuts onDesktop(noDesktop);
    onDesktop.Desktop = true;
    test::expectError<std::runtime_error>([&] { onDesktop.Create(); },
                                          "Unable to create directory");
}

TEST_F(ShortcutsTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
    // A plain file named config stands where the folders must go, so creating autostart fails. The
    // message names the full folder path and the system's reason.
    tree.file("config"); // a file where the autostart folder's parent belongs
    const auto autostart = tree.root() / "config/autostart";
    test::expectError<std::runtime_error>([&] { TShortcuts(folders()).Create(); },
                                          "Cannot create folder " + autostart.string() +
                                              ": Not a directory");
}

TEST_F(ShortcutsTest, AShortcutThatCannotBeSavedIsReported) {
    // A folder already sits at the entry's own path, so saving the file fails with a FileError
    // that names that path.
    const auto entry = tree.folder("config/autostart/Velmora!.desktop");
    test::expectError<platform::FileError>([&] { TShortcuts(folders()).Create(); },
                                           "Cannot create file " + entry);
}

TEST_F(ShortcutsTest, TheEntryPassesTheDesktopFileValidator) {
    // std::system returns nonzero when the shell cannot find the tool, and the test is then
    // skipped rather than failed.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed";
    TShortcuts shortcuts(folders());
    // Quotes, a dollar sign and a percent sign in the paths test every escaping rule the validator
    // checks at once.
    shortcuts.RunProgram = "/opt/My \"$Apps\"/velm 100%";
    shortcuts.IconFile = "/opt/My \"$Apps\"/velm.png";
    shortcuts.Create();
    const auto entry = home.autostartEntry();
    // Single quotes keep the shell from reading the ! in Velmora! or any other sign in the path.
    // 2>&1 sends warnings into the captured report as well.
    const std::string command = "desktop-file-validate '" + entry.string() + "' 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string report;
    for (int c; (c = std::fgetc(out)) != EOF;)
        report += static_cast<char>(c);
    // Both conditions are needed, because the validator can print a hint and still exit with zero.
    EXPECT_EQ(::pclose(out), 0) << report;
    EXPECT_EQ(report, "") << test::fileContents(entry);
}

} // namespace
} // namespace velm::app
