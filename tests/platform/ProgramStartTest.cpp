/*
 * Tests how Windows-style command lines are started here. splitArguments splits them by the
 * Windows quoting rules. findProgram searches the programs folder, the current folder and then
 * each PATH folder. WinExec starts the program detached in a session of its own, or returns one of
 * WinExec's failure codes. desktopAliasOf recognises explorer, control and notepad, and WinExec
 * hands those to the desktop's file manager, settings application or default text editor. Started
 * programs write their arguments or a record to files, which the tests wait for.
 */
#include "platform/ProgramStart.h"
#include "platform/DesktopAlias.h"
#include "support/DesktopTree.h"
#include "support/TempTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace velm::platform {
namespace {

namespace fs = std::filesystem;

TEST(SplitArguments, FollowsTheWindowsRulesForQuotesAndBackslashes) {
    const struct {
        const char* text;
        std::vector<std::string> args;
    } cases[] = {
        {"", {}},
        {"  a  b\tc ", {"a", "b", "c"}},
        {R"("two words" x)", {"two words", "x"}},
        {R"(a"b c"d)", {"ab cd"}},
        {R"("")", {""}},
        {R"(a\\b)", {R"(a\\b)"}},             // backslashes alone are literal
        {R"(a\"b)", {R"(a"b)"}},              // an odd run escapes the quote
        {R"(a\\"b c")", {R"(a\b c)"}},        // an even run halves, the quote groups
        {R"(a\\\"b)", {R"(a\"b)"}},           // three: one backslash and the quote
        {R"("say ""hi""")", {R"(say "hi")"}}, // "" inside quotes is a quote
        {R"("open ended)", {"open ended"}},   // an unclosed quote runs to the end
        {R"(C:\dir\ "C:\x y\\")", {R"(C:\dir\)", R"(C:\x y\)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(splitArguments(c.text), c.args) << c.text;
}

// The stream is a temporary, so the file is written and closed before its permissions are set.
void writeFile(const fs::path& file, const std::string& text, fs::perms perms) {
    std::ofstream(file) << text;
    fs::permissions(file, perms);
}
// 0755 lets the file be run, while 0644 has no execute bit, which is how a file that may not be
// run is made.
const fs::perms kRunnable = fs::perms(0755);
const fs::perms kReadable = fs::perms(0644);

class ProgramStartTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"program", "current", "path1", "path2"})
            fs::create_directory(tree.root() / folder);
        // The third member is one colon-separated string with path1 before path2, the same form as
        // PATH.
        search = {tree.root() / "program", tree.root() / "current",
                  (tree.root() / "path1").string() + ":" + (tree.root() / "path2").string()};
    }
    fs::path at(const std::string& relative) const { return tree.root() / relative; }

    // The output of a started program: it is detached, so it is waited for.
    static std::string waitForFile(const fs::path& file) {
        // The started program creates a .done file last, so its output is complete once that file
        // exists. After 2000 tries of 5 ms, ten seconds in all, the file is read anyway and may be
        // empty.
        for (int i = 0; i < 2000 && !fs::exists(file.string() + ".done"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test::TempTree tree;
    ProgramSearch search;
};

TEST_F(ProgramStartTest, LooksInTheProgramsFolderThenTheCurrentFolderThenPath) {
    const char* order[] = {"program/tool", "current/tool", "path1/tool", "path2/tool"};
    for (const char* file : order)
        writeFile(at(file), "#!/bin/sh\n", kRunnable);
    // Removing each file after checking it uncovers the next place in the order. With all four
    // gone, an empty path means the program was not found.
    for (const char* file : order) {
        EXPECT_EQ(findProgram("tool", search), at(file));
        fs::remove(at(file));
    }
    EXPECT_EQ(findProgram("tool", search), fs::path());

    // A file that may not be run gives way to a runnable one further on, and is taken only
    // when there is none.
    writeFile(at("current/data"), "", kReadable);
    writeFile(at("path2/data"), "#!/bin/sh\n", kRunnable);
    EXPECT_EQ(findProgram("data", search), at("path2/data"));
    fs::remove(at("path2/data"));
    EXPECT_EQ(findProgram("data", search), at("current/data"));

    // A name with a slash is not searched for; a relative one is from the current folder.
    fs::create_directory(at("current/sub"));
    writeFile(at("current/sub/x"), "#!/bin/sh\n", kRunnable);
    // The relative name is resolved against the current folder, not the programs folder or PATH.
    // The bare name x is not found because sub is in no search place.
    EXPECT_EQ(findProgram("sub/x", search), at("current/sub/x"));
    EXPECT_EQ(findProgram(at("current/sub/x").string(), search), at("current/sub/x"));
    EXPECT_EQ(findProgram("x", search), fs::path());
}

TEST_F(ProgramStartTest, StartsTheProgramWithItsArgumentsAsWritten) {
    fs::create_directory(at("my tools"));
    // Writes each argument on a line of its own, then marks the output complete.
    writeFile(at("my tools/echo args"),
              "#!/bin/sh\nout=$1\nshift\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > "
              "\"$out\"\n: > \"$out.done\"\n",
              kRunnable);
    const std::string program = at("my tools/echo args").string();

    const std::string quoted = at("quoted.txt").string();
    // The program path has a space, so it is quoted. The script takes the first argument as its
    // output file and prints the rest: two words, plain, and a"b, where the escaped quote stays
    // literal.
    EXPECT_EQ(WinExec("\"" + program + "\" \"" + quoted + "\" \"two words\" plain a\\\"b",
                      SW_SHOWNORMAL, search),
              kExecStarted);
    EXPECT_EQ(waitForFile(quoted), "two words\nplain\na\"b\n");

    // Unquoted, the words of the path are joined on until they name a program.
    const std::string unquoted = at("unquoted.txt").string();
    // The words are tried as .../my, then .../my tools/echo, then the full path, which exists. The
    // next word becomes the output file, so only x is printed.
    EXPECT_EQ(WinExec(program + " " + unquoted + " x", SW_SHOWNORMAL, search), kExecStarted);
    EXPECT_EQ(waitForFile(unquoted), "x\n");
}

// WinExec returns a value above 31 on success, so every failure must stay at or below it.
TEST_F(ProgramStartTest, FailuresReturnWinExecsCodesOfAtMost31) {
    writeFile(at("current/not-runnable"), "#!/bin/sh\n", kReadable);
    // The execute bit is set, but the contents are neither a script nor anything the system can
    // run.
    writeFile(at("current/garbage"), "\x7f\x01\x02 not a program\n", kRunnable);
    // A missing folder in the path gives the path code rather than the file code. A readable file
    // without execute permission gives access denied.
    const struct {
        std::string command;
        unsigned code;
    } cases[] = {
        {"", kExecFileNotFound},
        {"   ", kExecFileNotFound},
        {"no-such-program", kExecFileNotFound},
        {"\"no such program\" x", kExecFileNotFound},
        {at("missing-folder/tool").string(), kExecPathNotFound},
        {"not-runnable", kExecAccessDenied},
        {"garbage", kExecBadFormat},
    };
    for (const auto& c : cases) {
        const unsigned code = WinExec(c.command, SW_SHOWNORMAL, search);
        EXPECT_EQ(code, c.code) << c.command;
        EXPECT_LE(code, 31u) << c.command;
    }
}

// The children of this process, as "pid state" for each.
std::vector<std::string> ownChildren() {
    std::vector<std::string> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        // Entries of /proc that are not processes, and processes that ended in the meantime, have
        // no readable stat and are passed over.
        if (!std::getline(in, stat))
            continue;
        // The command name in parentheses may itself hold spaces or brackets, so the last ')' is
        // found and the ") " after it is skipped. The state and the parent pid come next.
        const std::size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(stat.substr(close + 2));
        char state = 0;
        pid_t parent = 0;
        fields >> state >> parent;
        if (parent == ::getpid())
            children.push_back(entry.path().filename().string() + " " + state);
    }
    return children;
}

TEST_F(ProgramStartTest, TheProgramRunsInItsOwnSessionAndLeavesNoChildBehind) {
    // Records its parent and session, then ends.
    writeFile(at("current/whoami"),
              "#!/bin/sh\nstat=$(cat /proc/$$/stat)\necho \"${stat##*) }\" > \"$1\"\n"
              ": > \"$1.done\"\n",
              kRunnable);
    const std::string out = at("whoami.txt").string();
    // The script's ${stat##*) } drops everything up to the last ") ", leaving state, parent,
    // process group and session in that order.
    ASSERT_EQ(WinExec("whoami \"" + out + "\"", SW_SHOWNORMAL, search), kExecStarted);
    // The go-between that made the session is gone at once, and the program is not ours.
    EXPECT_EQ(ownChildren(), std::vector<std::string>());

    std::istringstream fields(waitForFile(out));
    char state = 0;
    pid_t parent = 0, group = 0, session = 0;
    fields >> state >> parent >> group >> session;
    // A parent other than this process and a session other than ours show that an intermediate
    // process started it and then exited.
    EXPECT_NE(parent, ::getpid());
    EXPECT_NE(session, ::getsid(0));
    EXPECT_GT(session, 0);

    // This gives the ended program time to be reaped. A child left unreaped would still be listed,
    // with state Z.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ownChildren(), std::vector<std::string>()); // no zombie after it ended
}

// Only the first word counts, matched on its file name in any case, with or without .exe. A
// Windows path must end in .exe, and a path with slashes names a real file here, so both give
// None.
TEST(DesktopAliasOf, NamesTheWindowsProgramsInAnyCaseAndWithAWindowsPath) {
    const struct {
        const char* command;
        DesktopAlias alias;
    } cases[] = {
        {R"(C:\WINDOWS\EXPLORER.EXE /n,/e,C:\)", DesktopAlias::FileManager},
        {"explorer.exe", DesktopAlias::FileManager},
        {"  Explorer /e", DesktopAlias::FileManager},
        {R"("D:\Win Dir\explorer.exe" x)", DesktopAlias::FileManager},
        {"control.exe", DesktopAlias::Settings},
        {"CONTROL desk.cpl", DesktopAlias::Settings},
        {R"(c:\windows\system32\control.exe)", DesktopAlias::Settings},
        {"notepad.exe a.txt", DesktopAlias::TextEditor},
        {"NotePad", DesktopAlias::TextEditor},
        {"notepad++.exe", DesktopAlias::None},
        {"explorer.exe.bak", DesktopAlias::None},
        {"myexplorer.exe", DesktopAlias::None},
        {R"(C:\x\explorer)", DesktopAlias::None}, // a Windows path names the .exe
        {"/usr/bin/notepad", DesktopAlias::None}, // a file of ours
        {"edit notepad.exe", DesktopAlias::None},
        {"", DesktopAlias::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopAliasOf(c.command), c.alias) << c.command;
}

// The aliases start real programs: recorders on the desktop's own PATH.
class DesktopAliasStartTest : public testing::Test {
protected:
    // Aliases resolve relative files and start programs from the desktop's current folder, so the
    // test process moves there and TearDown moves back.
    void SetUp() override { ASSERT_EQ(::chdir(desktop.search.currentFolder.c_str()), 0); }
    void TearDown() override { ASSERT_EQ(::chdir(previousFolder.c_str()), 0); }

    // The recorder's working folder and arguments after WinExec started it.
    std::vector<std::string> started(const std::string& command, const std::string& program) {
        // waitForRecord gives the recorder's working folder followed by its arguments, which
        // inCurrentFolder mirrors by putting the current folder first.
        EXPECT_EQ(WinExec(command, SW_SHOWNORMAL, desktop.search), kExecStarted) << command;
        return desktop.waitForRecord(program);
    }
    std::vector<std::string> inCurrentFolder(std::vector<std::string> args) const {
        args.insert(args.begin(), desktop.search.currentFolder.string());
        return args;
    }

    // It is declared before desktop, so the folder is read before DesktopTree is constructed.
    const fs::path previousFolder = fs::current_path();
    test::DesktopTree desktop;
};

TEST_F(DesktopAliasStartTest, TheExplorerOpensTheRootFolderInTheFileManager) {
    const fs::path xdgOpen = desktop.recorder("xdg-open");
    desktop.recorder("filer");
    desktop.userEntry("files.desktop", "Type=Application\nExec=filer --new-window %U");
    desktop.write("home/config/mimeapps.list",
                  "[Default Applications]\ninode/directory=files.desktop\n");

    EXPECT_EQ(started(R"(C:\WINDOWS\EXPLORER.EXE /n,/e,C:\)", "xdg-open"), inCurrentFolder({"/"}));
    fs::remove(xdgOpen);
    EXPECT_EQ(started("explorer", "filer"), inCurrentFolder({"--new-window", "/"}));
}

TEST_F(DesktopAliasStartTest, TheControlPanelIsTheCurrentDesktopsSettings) {
    for (const char* program : {"gnome-control-center", "systemsettings", "xfce4-settings-manager"})
        desktop.recorder(program);
    const struct {
        std::vector<std::string> desktops;
        const char* command;
        const char* program;
    } cases[] = {
        {{"KDE"}, "control.exe", "systemsettings"},
        {{"XFCE"}, "CONTROL", "xfce4-settings-manager"},
        {{"ubuntu", "GNOME"}, "control desk.cpl", "gnome-control-center"},
        {{"KDE", "GNOME"}, "control", "systemsettings"},
        {{"LXQt"}, "control", "gnome-control-center"}, // not installed: the first one that is
        {{}, "control", "gnome-control-center"},
    };
    for (const auto& c : cases) {
        // The first listed desktop that has a known settings program wins, so KDE before GNOME
        // gives systemsettings.
        desktop.search.xdg.currentDesktops = c.desktops;
        EXPECT_EQ(started(c.command, c.program), inCurrentFolder({})) << c.command;
        // Nothing is left after the awaited record, so each command started exactly one program.
        EXPECT_EQ(desktop.records(), std::vector<std::string>()) << c.command;
    }
}

TEST_F(DesktopAliasStartTest, NotepadOpensTheFilesInTheDefaultTextEditor) {
    desktop.recorder("myedit");
    // Path= sets the editor's working folder, which is the first element expected below.
    const fs::path entry = desktop.userEntry(
        "org.example.Edit.desktop",
        "Type=Application\nExec=myedit --new-window %F\nPath=" + desktop.root().string());
    desktop.write("home/config/mimeapps.list",
                  "[Default Applications]\ntext/plain=org.example.Edit.desktop\n");
    for (const char* editor : {"mousepad", "kate"})
        desktop.recorder(editor);
    const std::string current = desktop.search.currentFolder.string();

    // Files are split the Windows way and made absolute, since the editor runs elsewhere.
    EXPECT_EQ(started(R"(notepad.exe a.txt "my notes.txt" /abs/b.txt)", "myedit"),
              (std::vector<std::string>{desktop.root().string(), "--new-window", current + "/a.txt",
                                        current + "/my notes.txt", "/abs/b.txt"}));
    fs::remove(entry);
    // Without the default entry, an installed editor from the fallbacks is started, here kate. A
    // notepad command with no files starts it with no arguments.
    EXPECT_EQ(started("NOTEPAD readme.txt", "kate"), inCurrentFolder({current + "/readme.txt"}));
    EXPECT_EQ(started("notepad", "kate"), inCurrentFolder({}));
}

TEST_F(DesktopAliasStartTest, AnAliasWithNothingToStandInStartsNothing) {
    // Files of the Windows names are found first by the search, and still not started.
    for (const char* name : {"explorer", "explorer.exe", "control", "control.exe", "notepad.exe"})
        desktop.recorder("current/" + std::string(name));
    desktop.recorder("program/notepad");
    // The default text and folder application names a program that does not exist, so no alias has
    // anything real to start.
    desktop.userEntry("broken.desktop", "Type=Application\nExec=no-such-editor %F");
    desktop.write("home/config/mimeapps.list", "[Default Applications]\ntext/plain=broken.desktop\n"
                                               "inode/directory=broken.desktop\n");
    const struct {
        const char* command;
        DesktopAlias alias;
        const char* message;
    } cases[] = {
        {"explorer.exe", DesktopAlias::FileManager, "No file manager was found"},
        {"explorer", DesktopAlias::FileManager, "No file manager was found"},
        {"control.exe", DesktopAlias::Settings, "No settings application was found"},
        {"control", DesktopAlias::Settings, "No settings application was found"},
        {"notepad.exe a.txt", DesktopAlias::TextEditor, "No text editor was found"},
        {"notepad", DesktopAlias::TextEditor, "No text editor was found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WinExec(c.command, SW_SHOWNORMAL, desktop.search), kExecFileNotFound)
            << c.command;
        EXPECT_EQ(desktopAliasOf(c.command), c.alias) << c.command;
        // rfind at position 0 checks only that the message begins with the expected words.
        EXPECT_EQ(desktopAliasMissingMessage(c.alias).rfind(c.message, 0), 0u)
            << desktopAliasMissingMessage(c.alias);
    }
    EXPECT_EQ(desktopAliasMissingMessage(DesktopAlias::None), "");
    // This gives anything wrongly started time to write a record before the test checks that none
    // did.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(desktop.records(), std::vector<std::string>());
}

} // namespace
} // namespace velm::platform
