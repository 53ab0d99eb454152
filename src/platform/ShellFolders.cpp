/*
 * Finds the shortcut folders from the XDG folders: applications below the data home, autostart
 * below the config home, and the desktop from the last XDG_DESKTOP_DIR line of user-dirs.dirs that
 * parses, else Desktop below home. An empty base folder gives an empty result rather than a
 * relative path.
 */
#include "platform/ShellFolders.h"

#include "platform/XdgDirs.h"

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace velm::platform {

namespace fs = std::filesystem;

namespace {

void skipBlanks(std::string_view& text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
}

bool consume(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// One line of user-dirs.dirs, which is written for the shell to source:
// NAME="$HOME/relative" or NAME="/absolute", a backslash taking the next character literally.
// Anything else (comments, other names, other forms) gives nothing.
std::optional<fs::path> assignedFolder(std::string_view line, std::string_view name,
                                       const fs::path& home) {
    skipBlanks(line);
    if (!consume(line, name))
        return std::nullopt;
    skipBlanks(line);
    if (!consume(line, "="))
        return std::nullopt;
    skipBlanks(line);
    if (!consume(line, "\""))
        return std::nullopt;
    fs::path base;
    if (consume(line, "$HOME")) {
        // After $HOME there must be a slash or the closing quote, since the shell would read
        // "$HOMEX" as another variable; with the quote, the home folder itself is the result.
        if (home.empty() || !(line.starts_with('/') || line.starts_with('"')))
            return std::nullopt;
        base = home;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    std::string rest;
    // Copies up to the closing quote, dropping each backslash and keeping the character after it;
    // a line with no closing quote is taken to its end.
    for (std::size_t i = 0; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\' && i + 1 < line.size())
            ++i;
        rest += line[i];
    }
    if (base.empty())
        return fs::path(rest);
    // Leading slashes are stripped so that appending does not replace home: "$HOME/Desk" leaves
    // "/Desk", which becomes "Desk" and gives home/Desk.
    while (rest.starts_with('/'))
        rest.erase(0, 1);
    return rest.empty() ? base : base / rest;
}

fs::path desktopFolder(const fs::path& configHome, const fs::path& home) {
    // The shell would let the last assignment win.
    std::optional<fs::path> found;
    if (!configHome.empty()) {
        // A missing or unreadable file yields no lines, so the Desktop fallback applies.
        std::ifstream in(configHome / "user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            if (auto folder = assignedFolder(line, "XDG_DESKTOP_DIR", home))
                found = std::move(folder);
        }
    }
    if (found)
        return *found;
    return home.empty() ? home : home / "Desktop";
}

} // namespace

ShellFolders ShellFolders::fromEnvironment() {
    const XdgDirs dirs = XdgDirs::fromEnvironment();
    const fs::path& data = dirs.dataHome;
    const fs::path& config = dirs.configHome;
    const fs::path applications = data.empty() ? data : data / "applications";
    return ShellFolders{
        .startMenu = applications,
        .programs = applications,
        .startUp = config.empty() ? config : config / "autostart",
        .desktop = desktopFolder(config, dirs.home),
    };
}

} // namespace velm::platform
