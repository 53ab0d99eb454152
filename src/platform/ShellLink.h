#pragma once
// A shortcut to a program, written as a freedesktop desktop entry (a `.desktop` file), which
// menus, desktops and the login's autostart all read. Plain C++.

#include <filesystem>
#include <string>

namespace velm::platform {

struct ShellLink {
    std::string name;   // what menus and desktops show
    std::string target; // one program file, not a command line; blanks are fine
    std::string workingDirectory;
    std::string iconFile; // no icon when empty
};

// Writes the entry to `file` (replacing it) through the atomic file writer, whose FileError
// it raises. The target is quoted for the Exec key, so no character in it (blanks, quotes,
// "$", "%") can split it or be expanded; an empty target gives an empty Exec.
void saveShellLink(const ShellLink& link, const std::filesystem::path& file);

} // namespace velm::platform
