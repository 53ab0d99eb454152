/*
 * Tests desktop-entry parsing, the expansion of an Exec line into arguments, XDG directory
 * resolution from the environment, and the lookup of entries by id, by MIME default and by program
 * path. Parse cases reduce a parsed entry to one key's text through keyOf, so each table row names
 * a key and its expected string. Environment cases run under ScopedEnvironment, which puts the
 * previous variables back when it is destroyed. Lookup cases build entry files with
 * test::DesktopTree, call the lookup, then remove the chosen file to see which candidate takes
 * over next.
 */
#include "platform/DesktopEntry.h"
#include "support/DesktopTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;

// A parsed key as text: lists joined with "|", flags as "true" or "false".
std::string keyOf(const DesktopEntry& entry, const std::string& key) {
    // The separator depends on whether text is still empty, so {"a","b"} gives "a|b", while a
    // leading empty item adds nothing: {"", "x"} gives "x".
    const auto join = [](const std::vector<std::string>& items) {
        std::string text;
        for (const std::string& item : items)
            text += (text.empty() ? "" : "|") + item;
        return text;
    };
    const auto flag = [](bool value) {
        return std::string(value ? "true" : "false");
    };
    // Built on every call; at() throws std::out_of_range for a key missing from this table, which
    // fails the test instead of comparing against an empty string.
    const std::map<std::string, std::string> keys{
        {"Type", entry.type},
        {"Name", entry.name},
        {"Exec", entry.exec},
        {"TryExec", entry.tryExec},
        {"Icon", entry.icon},
        {"Path", entry.path},
        {"NoDisplay", flag(entry.noDisplay)},
        {"Hidden", flag(entry.hidden)},
        {"Terminal", flag(entry.terminal)},
        {"MimeType", join(entry.mimeTypes)},
        {"Categories", join(entry.categories)},
    };
    return keys.at(key);
}

TEST(DesktopEntryParse, ReadsTheDesktopEntryGroupsKeys) {
    const struct {
        const char* what;
        const char* text;
        const char* key;
        const char* value;
    } cases[] = {
        {"a plain key", "[Desktop Entry]\nType=Application", "Type", "Application"},
        {"blanks around =", "[Desktop Entry]\nName = Text Editor  ", "Name", "Text Editor"},
        {"string escapes", R"([Desktop Entry]
Exec=a\sb\tc\nd\re\\f\;g\"h)",
         "Exec", "a b\tc\nd\re\\f\\;g\\\"h"},
        {"Windows line ends", "[Desktop Entry]\r\nIcon=edit\r\nPath=/w\r\n", "Icon", "edit"},
        {"a list", "[Desktop Entry]\nMimeType=text/plain;text/x-c;", "MimeType",
         "text/plain|text/x-c"},
        {"list escapes", R"([Desktop Entry]
Categories=A\sB;C\;D;E\\;;F)",
         "Categories", "A B|C;D|E\\|F"},
        {"flags", "[Desktop Entry]\nHidden=true\nTerminal=false", "Hidden", "true"},
        {"only true is true", "[Desktop Entry]\nNoDisplay=True", "NoDisplay", "false"},
        {"localized keys are not read", "[Desktop Entry]\nName[de]=Bearbeiten\nName=Edit", "Name",
         "Edit"},
        {"other groups are not read",
         "[Desktop Entry]\nName=Edit\n[Desktop Action new]\nName=New\nTryExec=x", "TryExec", ""},
        {"nor keys before a group", "TryExec=x\n[Desktop Entry]\nName=Edit", "TryExec", ""},
        {"comments", "# Exec=x\n[Desktop Entry]\n  # Exec=y\nExec=z", "Exec", "z"},
        {"a repeated key keeps its first value", "[Desktop Entry]\nExec=a\nExec=b", "Exec", "a"},
    };
    // The row's what names the failing case, since all rows share one EXPECT.
    for (const auto& c : cases)
        EXPECT_EQ(keyOf(parseDesktopEntry(c.text), c.key), c.value) << c.what;
}

// Worked examples: "--file=%f --all=%F" with two files gives the first file in each argument, so
// %F inside a word expands to one file only; %i expands to two arguments, "--icon" and the Icon
// value; %c gives Name and %k gives entry.file; the other letter codes are dropped; an unclosed
// quote yields no arguments at all.
TEST(ExecArguments, SplitsTheQuotedWordsAndExpandsTheFieldCodes) {
    const std::vector<std::string> none;
    const std::vector<std::string> two{"/d/a.txt", "/d/b c.txt"};
    const struct {
        const char* exec; // as written in the file
        std::vector<std::string> files;
        std::vector<std::string> args;
    } cases[] = {
        {"edit %F", two, {"edit", "/d/a.txt", "/d/b c.txt"}},
        {"edit %U --end", two, {"edit", "/d/a.txt", "/d/b c.txt", "--end"}},
        {"edit %f", two, {"edit", "/d/a.txt"}},
        {"edit %u", two, {"edit", "/d/a.txt"}},
        {"edit %F %f", none, {"edit"}},
        {"edit --file=%f --all=%F", two, {"edit", "--file=/d/a.txt", "--all=/d/a.txt"}},
        {"edit %i %c %k", none, {"edit", "--icon", "accessories", "Edit", "/apps/edit.desktop"}},
        {"edit %d %D %n %N %v %m %z x", none, {"edit", "x"}},
        {"edit 100%% %%f", none, {"edit", "100%", "%f"}},
        {R"("/opt/My Editor/edit" "a b"c "")", none, {"/opt/My Editor/edit", "a bc", ""}},
        // The file's own escapes come off first, then the quotes' escapes.
        {R"(sh -c "printf \\"%%s\\" \\\\ \\$HOME \\`x\\`")",
         none,
         {"sh", "-c", R"(printf "%s" \ $HOME `x`)"}},
        {R"(sh -c "echo %f")", two, {"sh", "-c", "echo %f"}}, // no codes inside quotes
        {"  edit\t  x  ", none, {"edit", "x"}},
        {R"(edit "unclosed)", none, {}},
        {"", none, {}},
    };
    // Every entry carries Name=Edit and Icon=accessories, which %c and %i read.
    for (const auto& c : cases) {
        DesktopEntry entry = parseDesktopEntry(
            std::string("[Desktop Entry]\nName=Edit\nIcon=accessories\nExec=") + c.exec);
        // Set after parsing because %k expands to the entry's file path, which the parser does not
        // fill from text.
        entry.file = "/apps/edit.desktop";
        EXPECT_EQ(execArguments(entry, c.files), c.args) << c.exec;
    }
    // %i without an icon gives nothing at all.
    EXPECT_EQ(execArguments(parseDesktopEntry("[Desktop Entry]\nExec=edit %i"), two),
              std::vector<std::string>{"edit"});
}

// Sets environment variables for one test and puts them back.
class ScopedEnvironment {
public:
    // Each variable's prior value is saved before it is overwritten, nullopt when it was unset, so
    // the destructor can restore it or unset it again; a nullopt in values unsets the variable for
    // the test.
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            set(name, value);
        }
    }
    // Walks saved_, so only the variables this object touched are restored.
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_)
            set(name, value);
    }

private:
    // The 1 lets setenv overwrite an existing value.
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
    // Prior values by name; nullopt means the variable did not exist.
    std::map<std::string, std::optional<std::string>> saved_;
};

// The inner braces destroy the first ScopedEnvironment before the second is built, so the second
// saves the original variables and not the first block's values.
TEST(XdgDirs, ComeFromTheEnvironmentWithTheDefaultsForWhatIsUnsetEmptyOrRelative) {
    using Paths = std::vector<fs::path>;
    {
        // "/a:relative/b::/c" keeps only /a and /c, dropping the relative and the empty item; a
        // relative XDG_CONFIG_HOME falls back to HOME plus /.config.
        ScopedEnvironment env({{"HOME", "/home/u"},
                               {"XDG_DATA_HOME", "/data"},
                               {"XDG_DATA_DIRS", "/a:relative/b::/c"},
                               {"XDG_CONFIG_HOME", "relative"},
                               {"XDG_CONFIG_DIRS", "/etc/a:/etc/b"},
                               {"XDG_CURRENT_DESKTOP", "ubuntu:GNOME"}});
        const XdgDirs dirs = XdgDirs::fromEnvironment();
        EXPECT_EQ(dirs.dataHome, "/data");
        EXPECT_EQ(dirs.dataDirs, (Paths{"/a", "/c"}));
        EXPECT_EQ(dirs.configHome, "/home/u/.config");
        EXPECT_EQ(dirs.configDirs, (Paths{"/etc/a", "/etc/b"}));
        EXPECT_EQ(dirs.currentDesktops, (std::vector<std::string>{"ubuntu", "GNOME"}));
        EXPECT_EQ(dirs.lowercaseDesktops(), (std::vector<std::string>{"ubuntu", "gnome"}));
    }
    // An empty XDG_DATA_HOME is treated like an unset one, and an XDG_CONFIG_DIRS holding only a
    // relative path falls back to /etc/xdg.
    ScopedEnvironment env({{"HOME", "/home/u"},
                           {"XDG_DATA_HOME", ""},
                           {"XDG_DATA_DIRS", std::nullopt},
                           {"XDG_CONFIG_HOME", std::nullopt},
                           {"XDG_CONFIG_DIRS", "relative"},
                           {"XDG_CURRENT_DESKTOP", std::nullopt}});
    const XdgDirs dirs = XdgDirs::fromEnvironment();
    EXPECT_EQ(dirs.dataHome, "/home/u/.local/share");
    EXPECT_EQ(dirs.dataDirs, (Paths{"/usr/local/share", "/usr/share"}));
    EXPECT_EQ(dirs.configHome, "/home/u/.config");
    EXPECT_EQ(dirs.configDirs, (Paths{"/etc/xdg"}));
    EXPECT_TRUE(dirs.currentDesktops.empty());
}

// Each test gets a fresh DesktopTree; nameOf turns a missing entry into "(none)" so a failed
// comparison prints a readable value.
class DesktopEntryLookupTest : public testing::Test {
protected:
    std::string nameOf(const std::optional<DesktopEntry>& entry) {
        return entry ? entry->name : "(none)";
    }
    test::DesktopTree desktop;
};

// The id of a file in a subfolder joins its folders with "-", so kde4/kate.desktop is found as
// kde4-kate.desktop and not as kate.desktop.
TEST_F(DesktopEntryLookupTest, FindsAnIdInTheUsersApplicationsBeforeTheSystemsAndInSubfolders) {
    const fs::path user = desktop.userEntry("edit.desktop", "Name=user");
    desktop.systemEntry("edit.desktop", "Name=system");
    desktop.systemEntry("kde4/kate.desktop", "Name=in a subfolder");
    desktop.systemEntry("org.vendor/tools/edit-x.desktop", "Name=two deep");
    desktop.systemEntry("dash-name.desktop", "Name=with a dash");
    // Written directly under the data folder, outside applications, so it never answers the
    // edit.desktop id.
    desktop.write("system/data/edit.desktop", "[Desktop Entry]\nName=outside");
    const auto find = [&](const char* id) {
        return nameOf(findDesktopEntry(id, desktop.search.xdg));
    };

    EXPECT_EQ(find("edit.desktop"), "user");
    // The returned entry's file is the user's copy, confirming which file shadowed the system one.
    EXPECT_EQ(findDesktopEntry("edit.desktop", desktop.search.xdg)->file, user);
    fs::remove(user);
    EXPECT_EQ(find("edit.desktop"), "system");
    EXPECT_EQ(find("kde4-kate.desktop"), "in a subfolder");
    EXPECT_EQ(find("org.vendor-tools-edit-x.desktop"), "two deep");
    EXPECT_EQ(find("dash-name.desktop"), "with a dash");
    EXPECT_EQ(find("kate.desktop"), "(none)");
    // Ids that would climb out of the applications folder, through ".." or "/", find nothing.
    EXPECT_EQ(find("..-edit.desktop"), "(none)");
    EXPECT_EQ(find("../edit.desktop"), "(none)");
}

// Every way of choosing a text/plain application, in the order they are tried: each step
// removes the entry chosen before and the next one takes over.
TEST_F(DesktopEntryLookupTest, TheDefaultApplicationFollowsTheMimeAppsFilesAndAssociations) {
    desktop.recorder("edit");
    // A system entry "<name>.desktop" named so that runs edit.
    const auto entry = [&](const std::string& name, const std::string& more = "",
                           const std::string& mimeType = "text/plain") {
        return desktop.systemEntry(name + ".desktop", "Type=Application\nName=" + name +
                                                          "\nExec=edit %F\nMimeType=" + mimeType +
                                                          ";\n" + more);
    };
    // Its association is read only while KDE is a current desktop; the GNOME check below skips it.
    const fs::path kde = entry("kde");
    entry("not-for-desktop-files", "", "text/html");
    // Its Added Associations line is never used: even after every other entry is removed the
    // result is "(none)", whereas added.desktop, which also lists only text/html, is taken from
    // the system's Added Associations.
    desktop.write("home/config/kde-mimeapps.list",
                  "[Default Applications]\ntext/plain=kde.desktop;\n"
                  "[Added Associations]\ntext/plain=not-for-desktop-files.desktop;\n");
    // Reached after missing.desktop, an id with no file, is passed over.
    const fs::path user = entry("user");
    entry("html", "", "text/html");
    desktop.write("home/config/mimeapps.list",
                  "[Default Applications]\ntext/html=html.desktop;\n"
                  "text/plain=missing.desktop;user.desktop;\n"
                  "[Removed Associations]\ntext/plain=removed.desktop;\n");
    // The user's Hidden=true entry shadows the system's of the same id, so hidden.desktop is
    // skipped.
    entry("hidden");
    desktop.userEntry("hidden.desktop", "Hidden=true"); // the user's deletes the system's
    // This and the next three entries are each skipped: no program to run, a TryExec that is
    // absent, Terminal=true, and Type=Link.
    desktop.systemEntry("not-installed.desktop",
                        "Type=Application\nExec=no-such-program\nMimeType=text/plain;");
    entry("try-exec", "TryExec=no-such-program\n");
    entry("terminal", "Terminal=true\n");
    desktop.systemEntry("link.desktop", "Type=Link\nExec=edit\nMimeType=text/plain;");
    const fs::path system = entry("system");
    desktop.write("system/config/mimeapps.list",
                  "[Default Applications]\ntext/plain=hidden.desktop;not-installed.desktop;"
                  "try-exec.desktop;terminal.desktop;link.desktop;system.desktop;\n"
                  "[Added Associations]\ntext/plain=removed.desktop;added.desktop;\n");
    // Named in the user's Removed Associations, so it is passed over in the data-home defaults,
    // the added associations and the cache alike.
    const fs::path removed = entry("removed");
    const fs::path dataHome = entry("data-home");
    // Read after the config folders' mimeapps.list files.
    desktop.write("home/data/applications/mimeapps.list",
                  "[Default Applications]\ntext/plain=removed.desktop;data-home.desktop;\n");
    // Lists only text/html and is still chosen, because an added association does not need the
    // entry to list the type.
    const fs::path added = entry("added", "", "text/html");
    // Reached only through mimeinfo.cache, which names it before the listing entry that would sort
    // first.
    const fs::path cached = entry("cached");
    desktop.write("system/data/applications/mimeinfo.cache",
                  "[MIME Cache]\ntext/plain=removed.desktop;cached.desktop;\n");
    // Sorts before the cached one, which only the cache puts first.
    const fs::path listing = desktop.systemEntry(
        "b/listing.desktop", "Type=Application\nName=listing\nExec=edit\nMimeType=text/plain");
    // The system's entry lists the type, but the user's of that id, which counts, does not.
    entry("a-unlisted");
    // The user's copy has no MimeType and shadows the system one, so a-unlisted is never chosen
    // although it sorts before b/listing.
    desktop.userEntry("a-unlisted.desktop", "Type=Application\nName=unlisted\nExec=edit");

    // The mimeapps.list of a desktop that is not running does not count.
    desktop.search.xdg.currentDesktops = {"GNOME"};
    // With GNOME current, kde-mimeapps.list is ignored and the first default comes from
    // mimeapps.list.
    EXPECT_EQ(nameOf(defaultApplicationFor("text/plain", desktop.search)), "user");
    desktop.search.xdg.currentDesktops = {"KDE"};

    const struct {
        fs::path chosen;
        const char* name;
    } steps[] = {
        {kde, "kde"},            // the user's own for this desktop
        {user, "user"},          // the user's own, after a missing id
        {system, "system"},      // the system's, after entries that cannot be launched
        {dataHome, "data-home"}, // the older place, after an id the user removed
        {added, "added"},        // an added association, the removed one passed over
        {cached, "cached"},      // mimeinfo.cache
        {listing, "listing"},    // an entry listing the type
    };
    // Each step removes the chosen file, forcing the next call down to the next source in the
    // order.
    for (const auto& step : steps) {
        EXPECT_EQ(nameOf(defaultApplicationFor("text/plain", desktop.search)), step.name);
        fs::remove(step.chosen);
    }
    // The removed entry lists text/plain, and is still not taken.
    EXPECT_EQ(nameOf(defaultApplicationFor("text/plain", desktop.search)), "(none)");
    // The text/html default from the user's mimeapps.list still resolves after all text/plain
    // candidates are gone.
    EXPECT_EQ(nameOf(defaultApplicationFor("text/html", desktop.search)), "html");
    // The removed entry still exists, so its exclusion comes from Removed Associations and not
    // from a missing file.
    EXPECT_TRUE(fs::exists(removed));
}

// For edit, b-by-path wins although a-by-name sorts first, since its Exec resolves to the
// program's own path; for other/edit only the hidden entry matches by path, so the file-name match
// on edit gives "by name".
TEST_F(DesktopEntryLookupTest, TheEntryOfAProgramMatchesItsPathBeforeItsName) {
    const fs::path edit = desktop.recorder("edit");
    const fs::path other = desktop.recorder("other/edit");
    desktop.userEntry("a-by-name.desktop", "Type=Application\nName=by name\nExec=/elsewhere/edit");
    desktop.userEntry("b-by-path.desktop", "Type=Application\nName=by path\nExec=edit %U");
    desktop.systemEntry("c-hidden.desktop",
                        "Type=Application\nName=hidden\nExec=" + other.string() + "\nHidden=true");

    EXPECT_EQ(nameOf(findDesktopEntryForProgram(edit, desktop.search)), "by path");
    EXPECT_EQ(nameOf(findDesktopEntryForProgram(other, desktop.search)), "by name");
    EXPECT_EQ(nameOf(findDesktopEntryForProgram(desktop.root() / "bin/none", desktop.search)),
              "(none)");
}

} // namespace
} // namespace velm::platform
