/*
 * Derives the user's home, data and settings folders from the environment. A variable counts only
 * when it starts with '/'; otherwise the folder hangs off the home folder.
 */
#include "platform/XdgFolders.h"

#include <cstdlib>

namespace velm::platform {

namespace fs = std::filesystem;

namespace {

fs::path absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    // Null, empty and relative values such as "~/x" all give the empty path.
    return value != nullptr && *value == '/' ? fs::path(value) : fs::path();
}

fs::path variableOrUnderHome(const char* name, const char* underHome) {
    if (auto folder = absoluteVariable(name); !folder.empty())
        return folder;
    const fs::path home = homeFolder();
    return home.empty() ? home : home / underHome;
}

} // namespace

fs::path homeFolder() {
    return absoluteVariable("HOME");
}

fs::path dataHome() {
    return variableOrUnderHome("XDG_DATA_HOME", ".local/share");
}

fs::path configHome() {
    return variableOrUnderHome("XDG_CONFIG_HOME", ".config");
}

} // namespace velm::platform
