#pragma once
// Desktop entries (the .desktop files applications install): what an application is called,
// which program it runs and which file types it opens; and the application the desktop's
// settings choose for a file type. Read without Qt, so program start can use them.

#include "platform/ProgramStart.h"
#include "platform/XdgDirs.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velm::platform {

// The keys of an entry's [Desktop Entry] group that starting and showing it needs. Strings are
// unescaped (\s \n \t \r \\), lists split on ";" (\; keeps one). Other groups and localized
// keys are not read.
struct DesktopEntry {
    std::filesystem::path file; // where it was read; empty for parsed text
    std::string type;
    std::string name;
    std::string exec;
    std::string tryExec;
    std::string icon;
    std::string path; // the folder the program runs in
    bool noDisplay = false;
    bool hidden = false; // deleted: the entry stands for no application
    bool terminal = false;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> categories;
};

DesktopEntry parseDesktopEntry(std::string_view text);

// The file's entry; none when the file cannot be read.
std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& file);

// The entry with a desktop file id ("org.gnome.TextEditor.desktop"): looked for in the
// applications folder of the data home, then of each data folder, and the first found wins.
// A "-" in the id may stand for a subfolder ("kde4-kate.desktop" is also kde4/kate.desktop).
std::optional<DesktopEntry> findDesktopEntry(std::string_view desktopFileId, const XdgDirs& dirs);

// Whether a detached start of the entry can show something: an application, not deleted, whose
// TryExec and Exec programs are installed (on the search's PATH) and that needs no terminal,
// since a program started detached has none.
bool isLaunchable(const DesktopEntry& entry, const ProgramSearch& search);

// The application that opens files of the MIME type: the first launchable one of the
// [Default Applications] of the mimeapps.list files (the user's, per desktop first, then the
// system's), else the first launchable one associated with the type ([Added Associations],
// then mimeinfo.cache and the entries listing the type), leaving out what [Removed
// Associations] removed. Files and folders are found through the search's XdgDirs. None when
// no application is registered or none is installed.
std::optional<DesktopEntry> defaultApplicationFor(std::string_view mimeType,
                                                  const ProgramSearch& search);

// The entry whose Exec line runs the program (a path): an entry whose program is found at that
// path is preferred to one whose program only has the same file name. Deleted entries and
// entries of other types than applications are passed over.
std::optional<DesktopEntry> findDesktopEntryForProgram(const std::filesystem::path& program,
                                                       const ProgramSearch& search);

// The entry's Exec line as the program's arguments, the program first as written there. Words
// are split on blanks, double quotes group (in them \" \` \$ \\ stand for the character), and
// outside quotes the field codes are expanded: %f and %u give the first file, %F and %U every
// file (one argument each when the code stands alone), %i "--icon" and the icon, %c the name,
// %k the entry's file, %% a percent sign; the others give nothing. Empty when the line is
// empty or has an unclosed quote.
std::vector<std::string> execArguments(const DesktopEntry& entry,
                                       const std::vector<std::string>& files);

} // namespace velm::platform
