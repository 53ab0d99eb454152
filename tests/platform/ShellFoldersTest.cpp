/*
 * Tests `ShellFolders::fromEnvironment`, which derives the start menu, programs, start-up and
 * desktop folders from `HOME`, `XDG_DATA_HOME`, `XDG_CONFIG_HOME` and the user's `user-dirs.dirs`
 * file. Each case is written with paths relative to a scratch `TempTree`, and `inTree` turns them
 * into real paths both for the variables set through `ScopedEnvironment` and for the expected
 * folders.
 */
#include "platform/ShellFolders.h"

#include "support/ScopedEnvironment.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>

#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;
using test::ScopedEnvironment;
using test::TempTree;

struct Case {
    const char* name;
    // A `std::nullopt` here is passed as such to `ScopedEnvironment::set`, and only values
    // starting with '/' are moved into the scratch folder.
    std::optional<std::string> home, dataHome, configHome; // relative to the scratch folder
    ShellFolders expected;                                 // likewise
};

// A leading "/" in a case is the scratch folder; "rel/..." stays relative.
std::optional<std::string> inTree(const TempTree& tree, const std::optional<std::string>& path) {
    // Nullopt, empty and relative values pass through unchanged. The root is prefixed by string
    // concatenation because `root / "/home"` would discard the root, while `root + "/home"` gives
    // `<root>/home`.
    if (!path || !path->starts_with('/'))
        return path;
    return tree.root().string() + *path;
}

fs::path inTree(const TempTree& tree, const fs::path& path) {
    // An empty expected path stays empty; any other is prefixed with the scratch root in the same
    // way.
    return path.empty() ? path : fs::path(tree.root().string() + path.string());
}

TEST(ShellFoldersTest, FollowTheBaseFoldersOfTheEnvironment) {
    // Start menu and programs resolve to the same applications folder in every case, and the
    // desktop comes only from `HOME`.
    const Case cases[] = {
        {"defaults under home",
         "/home",
         std::nullopt,
         std::nullopt,
         {"/home/.local/share/applications", "/home/.local/share/applications",
          "/home/.config/autostart", "/home/Desktop"}},
        {"variables win",
         "/home",
         "/data",
         "/config",
         {"/data/applications", "/data/applications", "/config/autostart", "/home/Desktop"}},
        {"relative variables are ignored",
         "/home",
         "rel/data",
         "",
         {"/home/.local/share/applications", "/home/.local/share/applications",
          "/home/.config/autostart", "/home/Desktop"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        ScopedEnvironment env;
        // Each case gets a fresh scratch tree and environment, so no variable carries over between
        // cases.
        env.set("HOME", inTree(tree, c.home))
            .set("XDG_DATA_HOME", inTree(tree, c.dataHome))
            .set("XDG_CONFIG_HOME", inTree(tree, c.configHome));
        const auto folders = ShellFolders::fromEnvironment();
        EXPECT_EQ(folders.startMenu, inTree(tree, c.expected.startMenu));
        EXPECT_EQ(folders.programs, inTree(tree, c.expected.programs));
        EXPECT_EQ(folders.startUp, inTree(tree, c.expected.startUp));
        EXPECT_EQ(folders.desktop, inTree(tree, c.expected.desktop));
    }
}

TEST(ShellFoldersTest, WithoutAUsableHomeVariableTheAccountsHomeServes) {
    // The account's home directory from the password database, used because `HOME` is set to a
    // relative value below.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    ScopedEnvironment env;
    // A relative `HOME` is passed over in favour of the account's home, while the absolute
    // `XDG_CONFIG_HOME` is still honoured.
    env.set("HOME", "rel/home")
        .set("XDG_DATA_HOME", std::nullopt)
        .set("XDG_CONFIG_HOME", "/config");
    const auto folders = ShellFolders::fromEnvironment();
    EXPECT_EQ(folders.programs, fs::path(account->pw_dir) / ".local/share/applications");
    EXPECT_EQ(folders.startUp, fs::path("/config/autostart"));
}

TEST(ShellFoldersTest, DesktopComesFromTheUserFolderSettings) {
    const struct {
        const char* name;
        std::string userDirs;
        std::string expected; // "~" is the home folder
    } cases[] = {
        {"below home", "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\nXDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n",
         "~/Schreibtisch"},
        {"absolute", "XDG_DESKTOP_DIR=\"/srv/desk top\"\n", "/srv/desk top"},
        {"home itself", "XDG_DESKTOP_DIR=\"$HOME/\"\n", "~"},
        {"escaped quote, blanks around", "  XDG_DESKTOP_DIR = \"$HOME/a\\\"b\"\n", "~/a\"b"},
        {"the last assignment wins",
         "XDG_DESKTOP_DIR=\"$HOME/first\"\nXDG_DESKTOP_DIR=\"$HOME/second\"\n", "~/second"},
        {"comments and other forms are passed over",
         "# XDG_DESKTOP_DIR=\"$HOME/comment\"\nXDG_DESKTOP_DIR=\"relative\"\n"
         "XDG_DESKTOP_DIR=\"$HOMEWARD/x\"\n",
         "~/Desktop"},
        {"no setting", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", "~/Desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const fs::path home = tree.folder("home");
        // Writes `user-dirs.dirs` into the folder that `XDG_CONFIG_HOME` points at.
        std::ofstream(tree.file("config/user-dirs.dirs")) << c.userDirs;
        ScopedEnvironment env;
        env.set("HOME", home.string())
            .set("XDG_CONFIG_HOME", tree.path("config"))
            .set("XDG_DATA_HOME", std::nullopt);
        // Expands "~" to the scratch home. For example, "~/second" becomes `<home>/second`.
        const std::string expected =
            c.expected.starts_with('~') ? home.string() + c.expected.substr(1) : c.expected;
        // In the listed cases, comments, relative values and `$HOMEWARD` are skipped, and the last
        // valid assignment wins. With no valid assignment the desktop is `<home>/Desktop`.
        EXPECT_EQ(ShellFolders::fromEnvironment().desktop, fs::path(expected));
    }
}

} // namespace
} // namespace velm::platform
