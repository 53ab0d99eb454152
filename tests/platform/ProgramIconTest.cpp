/*
 * Tests programIcon, which picks an icon for a command line. A command naming a program takes the
 * icon of the desktop entry whose Exec runs that program, and a document takes the icon of the
 * application set to open its type. Anything else still gets a non-null icon. Each test builds a
 * throwaway desktop with DesktopTree and points entries at one-colour squares, so the icon that
 * was chosen is read back from its colour.
 */
#include "platform/ProgramIcon.h"
#include "support/DesktopTree.h"

#include <QImage>

#include <gtest/gtest.h>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;

// Icons are compared by their picture: each test icon is a square of one colour.
QRgb colourOf(const QIcon& icon) {
    // The centre pixel of a 16 by 16 rendering is enough because each test icon is filled with a
    // single colour.
    return icon.pixmap(QSize(16, 16)).toImage().pixel(8, 8);
}

class ProgramIconTest : public testing::Test {
protected:
    void SetUp() override {
        for (const auto& [name, colour] :
             {std::pair{"red", Qt::red}, {"green", Qt::green}, {"blue", Qt::blue}}) {
            QImage square(16, 16, QImage::Format_ARGB32);
            square.fill(colour);
            // This path must match icon(), which builds the same name for the entries' Icon=
            // lines.
            const fs::path file = desktop.root() / "icons" / (std::string(name) + ".png");
            fs::create_directories(file.parent_path());
            ASSERT_TRUE(square.save(QString::fromStdString(file.string())));
        }
    }
    std::string icon(const char* name) const {
        return (desktop.root() / "icons" / (std::string(name) + ".png")).string();
    }
    QRgb colourFor(const std::string& command) const {
        const QIcon found = programIcon(command, desktop.search);
        // A null icon is reported here, naming the command, before its colour is compared.
        EXPECT_FALSE(found.isNull()) << command;
        return colourOf(found);
    }

    test::DesktopTree desktop;
};

TEST_F(ProgramIconTest, AProgramHasTheIconOfTheDesktopEntryThatRunsIt) {
    desktop.recorder("velm-test-tool");
    desktop.userEntry("tool.desktop",
                      "Type=Application\nExec=velm-test-tool %U\nIcon=" + icon("red"));
    const std::string spaced = desktop.recorder("my tools/velm-test-tool 2").string();
    desktop.userEntry("spaced.desktop",
                      "Type=Application\nExec=\"" + spaced + "\" %F\nIcon=" + icon("green"));

    // The entries end in %U and %F while the commands pass other arguments, so matching goes by
    // the program. A path with spaces is found whether or not it is quoted.
    const struct {
        std::string command;
        QRgb colour;
    } cases[] = {
        {"velm-test-tool -x", qRgb(255, 0, 0)},
        {"\"" + spaced + "\" a.txt", qRgb(0, 255, 0)},
        {spaced + " a.txt", qRgb(0, 255, 0)}, // unquoted: the words joined on until one is found
    };
    for (const auto& c : cases)
        EXPECT_EQ(colourFor(c.command), c.colour) << c.command;
}

TEST_F(ProgramIconTest, ADocumentHasTheIconOfTheApplicationThatOpensItsType) {
    desktop.recorder("velm-test-editor");
    desktop.userEntry("editor.desktop", "Type=Application\nExec=velm-test-editor %F\nIcon=" +
                                            icon("blue") + "\nMimeType=text/plain;");
    // mimeapps.list makes editor.desktop the default for text/plain. Plain text files, whether
    // relative to the current folder or given by a spaced path quoted or not, and the Windows
    // editor name with a file must all come out blue.
    desktop.write("home/config/mimeapps.list",
                  "[Default Applications]\ntext/plain=editor.desktop\n");
    desktop.write("current/notes.txt", "a note\n");
    const std::string spaced = desktop.write("my docs/more notes.txt", "more\n").string();

    for (const std::string& command : {std::string("notes.txt"), "\"" + spaced + "\"", spaced,
                                       std::string("notepad.exe notes.txt")})
        EXPECT_EQ(colourFor(command), qRgb(0, 0, 255)) << command;
}

TEST_F(ProgramIconTest, ACommandNamingNothingFoundStillGetsAnIcon) {
    desktop.recorder("velm-test-no-entry");
    // The commands name a missing program, nothing at all, a missing quoted path, a Windows
    // program name, and a program that no entry runs.
    for (const char* command :
         {"no-such-program", "", "\"/nowhere/x y\" z", "control.exe", "velm-test-no-entry"})
        EXPECT_FALSE(programIcon(command, desktop.search).isNull()) << command;
}

} // namespace
} // namespace velm::platform
