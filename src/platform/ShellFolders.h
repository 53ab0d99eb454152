#pragma once
// The folders programs put their shortcuts in, under the names Windows gives them, mapped to
// their freedesktop counterparts. Plain C++.

#include <filesystem>

namespace velm::platform {

struct ShellFolders {
    // Menus are built from the applications folder; there is no separate Start Menu above
    // the program list, so both name the same folder.
    std::filesystem::path startMenu;
    std::filesystem::path programs;
    // Entries here are started when the user logs in.
    std::filesystem::path startUp;
    std::filesystem::path desktop;

    // Start Menu and Programs: $XDG_DATA_HOME/applications. StartUp: $XDG_CONFIG_HOME/autostart.
    // Desktop: XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, else ~/Desktop. A folder
    // is empty when neither its variable nor $HOME gives it a place.
    static ShellFolders fromEnvironment();
};

} // namespace velm::platform
