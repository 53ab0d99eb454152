#pragma once
// The StartUp shortcut writer's settings. Writing the shortcut itself belongs to the
// desktop actions.

#include <string>

namespace velm::app {

struct TShortcuts {
    std::string RunProgram;
    std::string Folder = "StartUp";
    std::string ProgramName = "Velmora!";
    std::string IconFile;
    bool Desktop = false;
    bool StartMenu = false;
    bool FolderDesktop = false;
    bool FolderStartMenu = false;
};

} // namespace velm::app
