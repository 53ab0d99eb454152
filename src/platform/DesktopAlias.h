#pragma once
// The Windows programs the program starts by their fixed names, and the desktop's programs
// that stand for them: the explorer opens the file manager at the root folder, the control
// panel the desktop's settings, notepad the text editor with the files named after it.

#include "platform/DesktopEntry.h"
#include "platform/ProgramStart.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::platform {

enum class DesktopAlias { None, FileManager, Settings, TextEditor };

// Which Windows program the command line's first token names, in any case: "explorer",
// "control" or "notepad", alone or with ".exe", or a Windows path ending in "\EXPLORER.EXE"
// (and so on). A name with a slash is a file here and names none of them.
DesktopAlias desktopAliasOf(std::string_view commandLine);

// What to tell the user when the desktop has no program for the alias; empty for None.
std::string desktopAliasMissingMessage(DesktopAlias alias);

// The desktop's program that stands for an alias, with its arguments.
struct DesktopAliasTarget {
    std::filesystem::path program;       // the file to run
    std::vector<std::string> arguments;  // the program's name first
    std::filesystem::path workingFolder; // empty: the current one
    std::optional<DesktopEntry> entry;   // the desktop entry it was started from, if any
};

// The file manager: xdg-open with "/" when it is on PATH, else the default application for
// folders (inode/directory) with "/". The settings: the settings program of the current desktop,
// else the first of the known ones on PATH. The text editor: the default application for
// text/plain, else the first of the common editors on PATH, with the command's other words as
// files (split the Windows way, relative ones made absolute against the current folder). None
// when nothing is installed.
std::optional<DesktopAliasTarget>
desktopAliasTarget(DesktopAlias alias, std::string_view commandLine, const ProgramSearch& search);

} // namespace velm::platform
