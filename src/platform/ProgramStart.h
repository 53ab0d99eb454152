#pragma once
// Starting programs from a command line written the Windows way: the first token names the
// program, double quotes group words, and the program is looked for in this program's folder,
// the current folder, then PATH. A started program runs detached in a session of its own and
// leaves no zombie behind. Results are WinExec's codes: above 31 on success, 31 or less for
// the reason of a failure. The Windows programs the program names itself (the explorer, the
// control panel, notepad) stand for the desktop's own (platform/DesktopAlias.h).

#include "platform/XdgDirs.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::platform {

// Show modes a caller may pass; a desktop program decides its own window, so they only
// document the caller's wish.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;

// WinExec's results.
inline constexpr unsigned kExecStarted = 33;
inline constexpr unsigned kExecOutOfResources = 0;
inline constexpr unsigned kExecFileNotFound = 2;
inline constexpr unsigned kExecPathNotFound = 3;
inline constexpr unsigned kExecAccessDenied = 5;
inline constexpr unsigned kExecBadFormat = 11;

// Splits arguments as Windows programs do: whitespace separates; quotes group and are
// removed; 2n backslashes before a quote give n and the quote groups, 2n+1 give n and a
// literal quote; "" inside quotes is a literal quote; other backslashes are literal.
std::vector<std::string> splitArguments(std::string_view text);

struct ProgramSearch {
    std::filesystem::path programFolder;
    std::filesystem::path currentFolder;
    std::string path; // the PATH variable's value
    XdgDirs xdg{};    // where the desktop's applications and their defaults are found
};

// The file a program name stands for: a name with a slash is taken as it is (relative to the
// current folder); a bare name is looked for in the folders in order. Empty when not found.
std::filesystem::path findProgram(const std::string& name, const ProgramSearch& search);

// The runnable file a program name stands for the way a shell finds it: a name with a slash as
// it is (relative to the current folder), a bare name in PATH only. Desktop entries and the
// desktop's own programs are found so. Empty when there is none.
std::filesystem::path findOnPath(const std::string& name, const ProgramSearch& search);

// The search the running program does: its own folder, the current folder, PATH and the
// desktop's folders from the environment.
ProgramSearch processProgramSearch();

// One way of reading a command line's first token: the program's name and the rest of the line.
struct CommandReading {
    std::string program;
    std::string_view rest;
};

// The readings WinExec tries, in order: the quoted text when the line starts with a quote,
// else the first word, the first two words, and so on. Leading whitespace is skipped; a blank
// line has none.
std::vector<CommandReading> commandReadings(std::string_view commandLine);

// Starts the command. Where an unquoted first word names no program, it is tried with the
// following words joined on, as Windows does: "/opt/My Tools/run -x" starts
// "/opt/My Tools/run" when "/opt/My" is no program. A command naming one of the Windows programs
// of DesktopAlias (explorer, control, notepad) starts the desktop's program that stands for it,
// even where a file of that name would be found first (a "control.exe" script in the current
// folder): the program uses those names for the Windows programs only. When the desktop has
// nothing to stand in, nothing starts and the result is kExecFileNotFound.
unsigned WinExec(std::string_view commandLine, int showCommand);
unsigned WinExec(std::string_view commandLine, int showCommand, const ProgramSearch& search);

// What windows start programs through, so that tests can record instead of starting.
using ProgramStarter = std::function<unsigned(const std::string& commandLine, int showCommand)>;

} // namespace velm::platform
