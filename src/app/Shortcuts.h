#pragma once
// The StartUp shortcut writer: puts a shortcut to a program into the folders its flags choose,
// by default the autostart folder, so the program starts when the user logs in.

#include "platform/ShellFolders.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velm::app {

class TShortcuts {
public:
    explicit TShortcuts(platform::ShellFolders folders = platform::ShellFolders::fromEnvironment());

    std::string RunProgram;               // the program file the shortcut starts
    std::string Folder = "StartUp";       // the program group (a folder of the menus)
    std::string ProgramName = "Velmora!"; // the shortcut's name, and its file's
    std::string IconFile;
    bool Desktop = false;         // a shortcut on the desktop itself
    bool StartMenu = false;       // a shortcut at the top of the menus
    bool FolderDesktop = false;   // the group on the desktop and in the menus
    bool FolderStartMenu = false; // the group at the top of the menus
    // The program groups found at construction: the names in the Programs folder, without
    // hidden names and shortcut files, sorted.
    std::vector<std::string> FolderList;

    // Writes the shortcut "<ProgramName>.desktop" into every chosen folder, in turn, making
    // the group folders when they are missing; an existing shortcut is replaced. It starts
    // RunProgram in the program's own folder, where the program finds its files. Raises
    // "Unable to create directory" for a folder with no place (no home), "Cannot create
    // folder <folder>: <reason>", and the file writer's FileError; folders before the failing
    // one keep their shortcut.
    void Create();

private:
    struct Target {
        std::filesystem::path folder;
        bool makeMissing;
    };
    std::vector<Target> targets() const;
    std::filesystem::path group(const std::filesystem::path& parent) const;
    std::filesystem::path programGroup() const;

    platform::ShellFolders folders_;
};

} // namespace velm::app
