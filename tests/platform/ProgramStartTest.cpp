#include "platform/ProgramStart.h"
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

void writeFile(const fs::path& file, const std::string& text, fs::perms perms) {
    std::ofstream(file) << text;
    fs::permissions(file, perms);
}
const fs::perms kRunnable = fs::perms(0755);
const fs::perms kReadable = fs::perms(0644);

class ProgramStartTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"program", "current", "path1", "path2"})
            fs::create_directory(tree.root() / folder);
        search = {tree.root() / "program", tree.root() / "current",
                  (tree.root() / "path1").string() + ":" + (tree.root() / "path2").string()};
    }
    fs::path at(const std::string& relative) const { return tree.root() / relative; }

    // The output of a started program: it is detached, so it is waited for.
    static std::string waitForFile(const fs::path& file) {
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
    EXPECT_EQ(WinExec("\"" + program + "\" \"" + quoted + "\" \"two words\" plain a\\\"b",
                      SW_SHOWNORMAL, search),
              kExecStarted);
    EXPECT_EQ(waitForFile(quoted), "two words\nplain\na\"b\n");

    // Unquoted, the words of the path are joined on until they name a program.
    const std::string unquoted = at("unquoted.txt").string();
    EXPECT_EQ(WinExec(program + " " + unquoted + " x", SW_SHOWNORMAL, search), kExecStarted);
    EXPECT_EQ(waitForFile(unquoted), "x\n");
}

TEST_F(ProgramStartTest, FailuresReturnWinExecsCodesOfAtMost31) {
    writeFile(at("current/not-runnable"), "#!/bin/sh\n", kReadable);
    writeFile(at("current/garbage"), "\x7f\x01\x02 not a program\n", kRunnable);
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
        if (!std::getline(in, stat))
            continue;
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
    ASSERT_EQ(WinExec("whoami \"" + out + "\"", SW_SHOWNORMAL, search), kExecStarted);
    // The go-between that made the session is gone at once, and the program is not ours.
    EXPECT_EQ(ownChildren(), std::vector<std::string>());

    std::istringstream fields(waitForFile(out));
    char state = 0;
    pid_t parent = 0, group = 0, session = 0;
    fields >> state >> parent >> group >> session;
    EXPECT_NE(parent, ::getpid());
    EXPECT_NE(session, ::getsid(0));
    EXPECT_GT(session, 0);

    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ownChildren(), std::vector<std::string>()); // no zombie after it ended
}

} // namespace
} // namespace velm::platform
