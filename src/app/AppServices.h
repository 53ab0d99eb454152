#pragma once
// What the windows need from the process: where settings live, which file is running, and
// the desktop edges tests stand in for. Tests hand in temporary stores and recorders.

#include "platform/ProgramStart.h"

#include <filesystem>
#include <functional>

namespace velm::platform {
class Registry;
}

namespace velm::app {

struct AppServices {
    platform::Registry& registry;
    std::filesystem::path programFile;
    // Starts programs; empty: platform::WinExec.
    platform::ProgramStarter startProgram = {};
    // Whether the desktop shows tray icons; empty: ask Qt.
    std::function<bool()> trayAvailable = {};
};

} // namespace velm::app
