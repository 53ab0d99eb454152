/*
 * The writer and the reader each open their own LocalMachine connection with the short start-up
 * busy wait. Each catches std::exception and turns it into a line on stderr, so a failure does not
 * reach the caller.
 */
#include "app/AppPaths.h"

#include "app/RegistryConnection.h"
#include "platform/ProgramFile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace velm::app {

TZuradiAppPath::TZuradiAppPath(platform::Registry& registry, std::filesystem::path programFile)
    : registry_(registry), programFile_(std::move(programFile)) {
}

void TZuradiAppPath::Loaded() {
    if (!enabled_ || programFile_.empty())
        return;
    std::string name = programFile_.filename().string();
    // Upper case, so velm.exe becomes VELM.EXE; the cast through unsigned char keeps toupper
    // defined for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    try {
        RegistryConnection connection(registry_, platform::RegRoot::LocalMachine);
        connection.setBusyWait(platform::kStartupBusyWait);
        if (connection.openKey(std::string(kAppPathsKey) + "\\" + name, true))
            connection.writeString("", programFile_.string());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velm: App Paths entry not registered: %s\n", e.what());
    }
}

std::string readAppPath(platform::Registry& registry, const std::string& programName) {
    try {
        RegistryConnection connection(registry, platform::RegRoot::LocalMachine);
        connection.setBusyWait(platform::kStartupBusyWait);
        for (const auto& key :
             platform::splitKeyPath(std::string(kAppPathsKey) + "\\" + programName))
            connection.openKey(key, false);
        return connection.readString("");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velm: App Paths entry not read: %s\n", e.what());
        return {};
    }
}

std::string standardProgramName() {
    return "velm" + std::string(platform::executableSuffix());
}

} // namespace velm::app
