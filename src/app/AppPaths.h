#pragma once
// The program's App Paths entry under HKEY_LOCAL_MACHINE: the writer registers the running
// program file under its own name in upper case; the reader looks for the normal program
// name. Key names compare without regard to case, so the two meet unless the program file
// was renamed.

#include "platform/Registry.h"

#include <filesystem>
#include <string>

namespace velm::app {

inline constexpr const char* kAppPathsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths";

class TZuradiAppPath {
public:
    TZuradiAppPath(platform::Registry& registry, std::filesystem::path programFile);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool value) { enabled_ = value; }

    // Runs once the owning window has loaded. Failures are silent (reported to stderr only):
    // the entry only helps the StartUp shortcut, and start-up must not stop for it, nor wait
    // long for another program that holds the machine store.
    void Loaded();

private:
    platform::Registry& registry_;
    std::filesystem::path programFile_;
    bool enabled_ = true;
};

// Default value of the App Paths key of `programName` (for example "velm"), walking the keys
// one by one; a missing key leaves the walk on the last key that opened, whose default value
// is read instead. Empty when nothing is found or the store cannot be read (reported to stderr
// only); like the writer, it waits only briefly for another program holding the store.
std::string readAppPath(platform::Registry& registry, const std::string& programName);

// The normal name of this program's file: its base name plus the platform's suffix.
std::string standardProgramName();

} // namespace velm::app
