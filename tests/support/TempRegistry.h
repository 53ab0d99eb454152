#pragma once
// A registry on fresh database files in a temporary folder, removed afterwards.

#include "platform/Registry.h"
#include "support/OrdinaryUser.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace velm::test {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "velm-test-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
        // As root, the folder belongs to the user AsOrdinaryUser becomes, as a home folder does:
        // that user keeps their settings in it, and what root makes in it stays root's.
        if (!path_.empty() && runningAsRoot() && ::chown(path_.c_str(), kOrdinaryUid, -1) != 0) {
            std::filesystem::remove(path_);
            throw std::runtime_error("cannot give the scratch folder to the ordinary user");
        }
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct TempRegistry {
    TempDir dir;
    platform::RegistryPaths paths{dir.path() / "user.db", dir.path() / "machine" / "registry.db",
                                  dir.path() / "virtual.db", false};
    std::unique_ptr<platform::Registry> registry = std::make_unique<platform::Registry>(paths);

    // A second, independent view of the same files, as another copy of the program has.
    std::unique_ptr<platform::Registry> reopen(bool machineReadOnly = false) const {
        auto p = paths;
        p.localMachineReadOnly = machineReadOnly;
        return std::make_unique<platform::Registry>(p);
    }
};

} // namespace velm::test
