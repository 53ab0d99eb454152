/*
 * Reads the XDG base folders from the environment. Home is found first, because the single-folder
 * variables fall back to fixed folders below it, while the list variables fall back to fixed
 * system folders. Unset, empty or relative values are passed over, and an unknown home leaves the
 * home-based folders empty.
 */
#include "platform/XdgDirs.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace velm::platform {

namespace {

namespace fs = std::filesystem;

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

fs::path homeFolder() {
    // A relative or unset HOME falls back to the password database entry of the effective user.
    if (const fs::path home(environment("HOME")); home.is_absolute())
        return home;
    // sysconf may give -1 when there is no set limit; the buffer then starts at 1024 bytes, and
    // each ERANGE doubles it until the entry fits.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int rc;
    while ((rc = ::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (rc != 0 || !found || !found->pw_dir || found->pw_dir[0] != '/')
        return {};
    return fs::path(found->pw_dir);
}

std::vector<std::string> splitOnColons(std::string_view text) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        const std::size_t colon = text.find(':');
        // Empty parts are skipped: "a::b:" gives "a" and "b".
        if (colon != 0)
            parts.emplace_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            break;
        text.remove_prefix(colon + 1);
    }
    return parts;
}

// Relative folders are not allowed in these variables: they would depend on the current
// folder, so they are passed over.
fs::path homeVariable(const char* name, const fs::path& home, const char* belowHome) {
    const fs::path value(environment(name));
    if (value.is_absolute())
        return value;
    return home.empty() ? home : home / belowHome;
}

std::vector<fs::path> listVariable(const char* name, std::string_view fallback) {
    std::vector<fs::path> folders;
    for (const std::string& part : splitOnColons(environment(name))) {
        if (fs::path(part).is_absolute())
            folders.emplace_back(part);
    }
    // The fallback list is used only when no absolute entry remains, not in place of each dropped
    // entry.
    if (folders.empty()) {
        for (const std::string& part : splitOnColons(fallback))
            folders.emplace_back(part);
    }
    return folders;
}

} // namespace

XdgDirs XdgDirs::fromEnvironment() {
    XdgDirs dirs;
    dirs.home = homeFolder();
    dirs.dataHome = homeVariable("XDG_DATA_HOME", dirs.home, ".local/share");
    dirs.dataDirs = listVariable("XDG_DATA_DIRS", "/usr/local/share:/usr/share");
    dirs.configHome = homeVariable("XDG_CONFIG_HOME", dirs.home, ".config");
    dirs.configDirs = listVariable("XDG_CONFIG_DIRS", "/etc/xdg");
    dirs.currentDesktops = splitOnColons(environment("XDG_CURRENT_DESKTOP"));
    return dirs;
}

std::vector<std::string> XdgDirs::lowercaseDesktops() const {
    std::vector<std::string> names = currentDesktops;
    for (std::string& name : names) {
        for (char& c : name) {
            // Only ASCII letters are lowered; every other byte stays as it is.
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return names;
}

} // namespace velm::platform
