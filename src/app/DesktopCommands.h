#pragma once
// Desktop programs that several windows start by the same command line.

namespace velm::app {

// The file manager, two panes, at the system drive's root.
inline constexpr const char* kExplorerCommand = "C:\\WINDOWS\\EXPLORER.EXE /n,/e,C:\\";

// The desktop's settings.
inline constexpr const char* kControlPanelCommand = "control.exe";

} // namespace velm::app
