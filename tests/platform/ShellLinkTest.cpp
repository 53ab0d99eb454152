/*
 * Tests `saveShellLink`, which writes a desktop entry file from a name, a target, a working folder
 * and an icon. The tests check the exact file text, the escaping of every value, the extra quoting
 * of the target for the Exec key, and the error raised when the file cannot be created.
 */
#include "platform/ShellLink.h"

#include "platform/FileError.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace velm::platform {
namespace {

using test::TempTree;

TEST(ShellLinkTest, WritesADesktopEntry) {
    TempTree tree;
    const auto file = tree.path("Velmora!.desktop");
    // The four fields become the Name, Exec, Path and Icon keys in that order.
    saveShellLink({"Velmora!", "/opt/velmora/velm", "/opt/velmora", "/opt/velmora/velm.png"}, file);
    EXPECT_EQ(test::fileContents(file), "[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=Velmora!\n"
                                        "Exec=/opt/velmora/velm\n"
                                        "Path=/opt/velmora\n"
                                        "Icon=/opt/velmora/velm.png\n");

    // Written again without an icon, the entry has no Icon key left over.
    saveShellLink({" Tab\there", "", "C:\\odd", ""}, file);
    // The leading space becomes \s, the tab \t and the backslash \\. An empty target still writes
    // Exec=, while an empty icon leaves out the Icon key, even when rewriting a file that had one.
    EXPECT_EQ(test::fileContents(file), "[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=\\sTab\\there\n"
                                        "Exec=\n"
                                        "Path=C:\\\\odd\n");
}

// The target must reach the launcher as one argument, character for character: the Exec
// quoting first, then the escapes every value gets (so a literal backslash takes four).
TEST(ShellLinkTest, QuotesTheTargetForTheExecKey) {
    // Spaces, $, quotes, backslashes and backticks put the target in double quotes. $, quotes,
    // backticks and backslashes also get a backslash, which the value escaping then doubles. % is
    // always doubled, quoted or not. An apostrophe, ';' and parentheses only force quotes. A
    // newline ends up as \n.
    const struct {
        const char* target;
        const char* exec;
    } cases[] = {
        {"/opt/velmora/velm", "Exec=/opt/velmora/velm"},
        {"/home/ann/My Programs/velm", R"x(Exec="/home/ann/My Programs/velm")x"},
        {"/opt/$HOME/velm", R"x(Exec="/opt/\\$HOME/velm")x"},
        {"/opt/say \"hi\"/velm", R"x(Exec="/opt/say \\"hi\\"/velm")x"},
        {"/opt/back\\slash", R"x(Exec="/opt/back\\\\slash")x"},
        {"/opt/tick`s", R"x(Exec="/opt/tick\\`s")x"},
        {"/opt/it's;(x)", R"x(Exec="/opt/it's;(x)")x"},
        {"/opt/100%/velm", "Exec=/opt/100%%/velm"},
        {"/opt/50% off/velm", R"x(Exec="/opt/50%% off/velm")x"},
        {"/opt/line\nbreak", R"x(Exec="/opt/line\nbreak")x"},
    };
    TempTree tree;
    const auto file = tree.path("entry.desktop");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // The same file is rewritten for each case.
        saveShellLink({"x", c.target, "", ""}, file);
        const std::string text = test::fileContents(file);
        const auto start = text.find("Exec=");
        ASSERT_NE(start, std::string::npos);
        // Only the Exec line is compared, up to its newline.
        EXPECT_EQ(text.substr(start, text.find('\n', start) - start), c.exec);
    }
}

TEST(ShellLinkTest, AFailedSaveRaisesTheWritersError) {
    TempTree tree;
    // A directory occupies the file's path, so creating the file fails with "Cannot create file "
    // followed by that path.
    const auto folder = tree.folder("taken.desktop");
    test::expectError<FileError>(
        [&] {
            saveShellLink({"x", "/bin/true", "/bin", ""}, folder);
        },
        "Cannot create file " + folder);
}

} // namespace
} // namespace velm::platform
