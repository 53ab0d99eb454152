/*
 * Recognises a command line that starts a Windows program (explorer, control or notepad) and finds
 * a desktop program to run instead. desktopAliasOf sorts the command into a kind.
 * desktopAliasTarget then searches for that kind: xdg-open or the application registered for
 * folders, the desktop's settings program, or the text-file application or a listed editor. Both
 * functions read the command line again through commandReadings. A nullopt target means nothing
 * was found, and desktopAliasMissingMessage gives the text for that kind.
 */
#include "platform/DesktopAlias.h"

#include <array>
#include <utility>

namespace velm::platform {

namespace {

namespace fs = std::filesystem;

// Only A to Z change, so bytes of other characters pass through: "NOTEPAD.EXE" becomes
// "notepad.exe".
std::string asciiLowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return lower;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Whether a lowercase token names the Windows program ("notepad"): bare, with ".exe", or as
// the last part of a Windows path.
bool namesWindowsProgram(std::string_view token, std::string_view name) {
    // For "notepad" this matches "notepad", "notepad.exe" and "c:\windows\notepad.exe". A path
    // must end in "\notepad.exe", so "mynotepad.exe" and "c:\windows\notepad" do not match.
    const std::string exe = std::string(name) + ".exe";
    return token == name || token == exe || endsWith(token, "\\" + exe);
}

// Each desktop's settings program, by the lowercase name XDG_CURRENT_DESKTOP gives the
// desktop; in this order they are also tried on any other desktop.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kSettingsPrograms{{
    {"gnome", "gnome-control-center"},
    {"unity", "unity-control-center"},
    {"unity", "gnome-control-center"},
    {"budgie", "budgie-control-center"},
    {"budgie", "gnome-control-center"},
    {"kde", "systemsettings"},
    {"kde", "systemsettings5"},
    {"xfce", "xfce4-settings-manager"},
    {"mate", "mate-control-center"},
    {"x-cinnamon", "cinnamon-settings"},
    {"lxqt", "lxqt-config"},
    {"lxde", "lxappearance"},
}};

// Tried in this order, only when no application is registered for text/plain.
constexpr std::array<std::string_view, 9> kTextEditors{
    "gnome-text-editor", "gedit",  "kate", "kwrite", "mousepad", "pluma", "xed",
    "featherpad",        "leafpad"};

// Nullopt when findOnPath finds nothing. The argument list starts with the bare name, followed by
// the files. The target has no folder and no desktop entry.
std::optional<DesktopAliasTarget> programOnPath(std::string_view name,
                                                const std::vector<std::string>& files,
                                                const ProgramSearch& search) {
    const fs::path program = findOnPath(std::string(name), search);
    if (program.empty())
        return std::nullopt;
    std::vector<std::string> arguments{std::string(name)};
    arguments.insert(arguments.end(), files.begin(), files.end());
    return DesktopAliasTarget{program, std::move(arguments), {}, std::nullopt};
}

// The program is looked up from the first of the entry's Exec arguments. The target keeps the
// entry and its path member.
std::optional<DesktopAliasTarget> defaultApplication(std::string_view mimeType,
                                                     const std::vector<std::string>& files,
                                                     const ProgramSearch& search) {
    std::optional<DesktopEntry> entry = defaultApplicationFor(mimeType, search);
    if (!entry)
        return std::nullopt;
    std::vector<std::string> arguments = execArguments(*entry, files);
    const fs::path program = findOnPath(arguments.front(), search);
    const fs::path folder = entry->path;
    return DesktopAliasTarget{program, std::move(arguments), folder, std::move(entry)};
}

// The folder application is asked for only when xdg-open is not on the path. Either way, "/" is
// the one argument.
std::optional<DesktopAliasTarget> fileManager(const ProgramSearch& search) {
    const std::vector<std::string> root{"/"};
    if (std::optional<DesktopAliasTarget> target = programOnPath("xdg-open", root, search))
        return target;
    return defaultApplication("inode/directory", root, search);
}

// Desktops are taken in the order lowercaseDesktops gives, each trying only its own rows in table
// order: on "unity", unity-control-center and then gnome-control-center. If none is found, the
// second loop tries every row in table order, so gnome-control-center comes first there.
std::optional<DesktopAliasTarget> settings(const ProgramSearch& search) {
    for (std::string desktop : search.xdg.lowercaseDesktops()) {
        // Cinnamon calls itself "X-Cinnamon"; accept either spelling.
        if (desktop == "cinnamon")
            desktop = "x-cinnamon";
        for (const auto& [name, program] : kSettingsPrograms) {
            if (name != desktop)
                continue;
            if (std::optional<DesktopAliasTarget> target = programOnPath(program, {}, search))
                return target;
        }
    }
    for (const auto& [name, program] : kSettingsPrograms) {
        if (std::optional<DesktopAliasTarget> target = programOnPath(program, {}, search))
            return target;
    }
    return std::nullopt;
}

std::optional<DesktopAliasTarget> textEditor(std::string_view rest, const ProgramSearch& search) {
    std::vector<std::string> files;
    // A relative name is joined to search.currentFolder: "notes.txt" with "/tmp" gives
    // "/tmp/notes.txt". The names then stay right whatever folder the program runs in.
    for (std::string& name : splitArguments(rest)) {
        const fs::path file(name);
        files.push_back(file.is_absolute() ? std::move(name)
                                           : (search.currentFolder / file).string());
    }
    // A registered application goes before the fixed list of editors.
    if (std::optional<DesktopAliasTarget> target = defaultApplication("text/plain", files, search))
        return target;
    for (std::string_view editor : kTextEditors) {
        if (std::optional<DesktopAliasTarget> target = programOnPath(editor, files, search))
            return target;
    }
    return std::nullopt;
}

} // namespace

// Only the first reading's program decides the kind: "NOTEPAD.EXE a.txt" gives TextEditor, and
// "explorer" gives FileManager.
DesktopAlias desktopAliasOf(std::string_view commandLine) {
    const std::vector<CommandReading> readings = commandReadings(commandLine);
    if (readings.empty())
        return DesktopAlias::None;
    // The first reading is the quoted text or the first word.
    const std::string token = asciiLowercase(readings.front().program);
    if (namesWindowsProgram(token, "explorer"))
        return DesktopAlias::FileManager;
    if (namesWindowsProgram(token, "control"))
        return DesktopAlias::Settings;
    if (namesWindowsProgram(token, "notepad"))
        return DesktopAlias::TextEditor;
    return DesktopAlias::None;
}

// None has no message, so it gives an empty string.
std::string desktopAliasMissingMessage(DesktopAlias alias) {
    switch (alias) {
    case DesktopAlias::FileManager:
        return "No file manager was found on this desktop. Folders open with xdg-open or the "
               "application registered for folders, and neither is installed.";
    case DesktopAlias::Settings:
        return "No settings application was found on this desktop. Install the desktop's own, "
               "such as gnome-control-center, systemsettings or xfce4-settings-manager.";
    case DesktopAlias::TextEditor:
        return "No text editor was found on this desktop. Install one such as gedit, Kate or "
               "Mousepad, or register one for text files.";
    case DesktopAlias::None:
        break;
    }
    return {};
}

// Each kind runs its own search. None gives nullopt, the same result as a search that finds
// nothing.
std::optional<DesktopAliasTarget>
desktopAliasTarget(DesktopAlias alias, std::string_view commandLine, const ProgramSearch& search) {
    switch (alias) {
    case DesktopAlias::FileManager:
        return fileManager(search);
    case DesktopAlias::Settings:
        return settings(search);
    // The file names come from the rest of the first reading. With no reading there are no files,
    // and the editor is still searched for.
    case DesktopAlias::TextEditor: {
        const std::vector<CommandReading> readings = commandReadings(commandLine);
        return textEditor(readings.empty() ? std::string_view() : readings.front().rest, search);
    }
    case DesktopAlias::None:
        break;
    }
    return std::nullopt;
}

} // namespace velm::platform
