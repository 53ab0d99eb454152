#pragma once
// The folders where the desktop keeps user and system data and settings (desktop entries,
// default applications), and the names of the running desktop. Held as values so that tests
// and lookups can use a tree of their own instead of the user's.

#include <filesystem>
#include <string>
#include <vector>

namespace velm::platform {

struct XdgDirs {
    // $HOME when absolute, else the account's home folder; empty when neither is known, and
    // then the folders below it are empty too, so nothing is written relative to wherever the
    // current folder happens to be.
    std::filesystem::path home;
    std::filesystem::path dataHome;
    std::vector<std::filesystem::path> dataDirs; // most important first
    std::filesystem::path configHome;
    std::vector<std::filesystem::path> configDirs; // most important first
    std::vector<std::string> currentDesktops;      // as XDG_CURRENT_DESKTOP spells them

    // From HOME, XDG_DATA_HOME, XDG_DATA_DIRS, XDG_CONFIG_HOME, XDG_CONFIG_DIRS and
    // XDG_CURRENT_DESKTOP. Unset or empty variables, and relative folders, give way to the
    // defaults: ~/.local/share, /usr/local/share:/usr/share, ~/.config and /etc/xdg.
    static XdgDirs fromEnvironment();

    // The current desktops in ASCII lowercase, as file names and tables spell them ("kde").
    std::vector<std::string> lowercaseDesktops() const;
};

} // namespace velm::platform
