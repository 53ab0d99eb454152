/*
 * Builds a desktop shortcut for a program and writes it into each folder that the TShortcuts flags
 * select. The constructor lists the program groups once, from the Programs folder into FolderList.
 * targets() turns Folder and the four flags into an ordered list of folders, each marked with
 * whether it may be created. Create walks that list, making folders and saving one link per entry.
 * Folder, the flags and the program fields are read only when Create runs, so they can be set at
 * any time after construction.
 */
#include "app/Shortcuts.h"

#include "platform/ShellLink.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <system_error>

namespace velm::app {

namespace fs = std::filesystem;

namespace {

// ranges::equal compares lengths first, so "startup" matches "StartUp" but "StartUp " does not.
// Each byte goes through tolower as an unsigned char, which keeps bytes above 127 from reaching
// tolower as negative values.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::vector<std::string> programGroups(const fs::path& programs) {
    std::vector<std::string> names;
    // The error_code overloads keep the iteration from throwing. An error partway through ends the
    // loop and keeps the names found before it.
    std::error_code error;
    // A missing or unreadable folder simply has no groups.
    for (fs::directory_iterator it(programs, error), end; !error && it != end;
         it.increment(error)) {
        std::string name = it->path().filename().string();
        // The match is case-sensitive. For example, "Games" is kept, while ".cache" and
        // "Tools.desktop" are dropped.
        if (!name.starts_with('.') && !name.ends_with(".desktop"))
            names.push_back(std::move(name));
    }
    // The sort uses plain byte order, so every upper-case name comes before every lower-case one.
    std::ranges::sort(names);
    return names;
}

void makeFolder(const fs::path& folder) {
    std::error_code error;
    // An existing folder is no error here, so only a real failure reaches the throw.
    fs::create_directories(folder, error);
    if (error)
        throw std::runtime_error("Cannot create folder " + folder.string() + ": " +
                                 error.message());
}

} // namespace

TShortcuts::TShortcuts(platform::ShellFolders folders)
    : FolderList(programGroups(folders.programs)), folders_(std::move(folders)) {
}

fs::path TShortcuts::group(const fs::path& parent) const {
    // An empty parent (no home folder) stays empty, so Create reports it instead of writing a
    // relative "StartUp" folder into the working directory.
    return parent.empty() ? parent : parent / Folder;
}

// On Windows the StartUp group of the program list is the folder started at logon; here that
// folder lives elsewhere, so the name leads there.
fs::path TShortcuts::programGroup() const {
    // Any other Folder becomes a subfolder of the Programs folder.
    return equalIgnoringCase(Folder, "StartUp") ? folders_.startUp : group(folders_.programs);
}

std::vector<TShortcuts::Target> TShortcuts::targets() const {
    std::vector<Target> chosen;
    if (FolderDesktop) {
        chosen.push_back({group(folders_.desktop), true});
        chosen.push_back({programGroup(), true});
    }
    if (FolderStartMenu)
        chosen.push_back({group(folders_.startMenu), true});
    // With neither group flag set, the program group is still chosen, so the defaults give exactly
    // one target. With both set, the order is: desktop group, program group, start-menu group.
    if (!FolderDesktop && !FolderStartMenu)
        chosen.push_back({programGroup(), true});
    // The top folders themselves are never created (makeMissing false); saving into them relies on
    // them already existing.
    if (Desktop)
        chosen.push_back({folders_.desktop, false});
    if (StartMenu)
        chosen.push_back({folders_.startMenu, false});
    return chosen;
}

void TShortcuts::Create() {
    // The working directory is the parent of RunProgram: "/opt/velm/velm" gives "/opt/velm", and a
    // bare file name gives empty text.
    const platform::ShellLink link{
        .name = ProgramName,
        .target = RunProgram,
        .workingDirectory = fs::path(RunProgram).parent_path().string(),
        .iconFile = IconFile,
    };
    for (const auto& [folder, makeMissing] : targets()) {
        // An empty folder stops Create before that entry. Targets already handled keep their
        // shortcut.
        if (folder.empty())
            throw std::runtime_error("Unable to create directory");
        if (makeMissing)
            makeFolder(folder);
        // With the default name the file is "Velmora!.desktop". An existing file of that name is
        // overwritten.
        platform::saveShellLink(link, folder / (ProgramName + ".desktop"));
    }
}

} // namespace velm::app
