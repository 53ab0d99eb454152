#pragma once
// The desktop's registry: one SQLite database per root.
//
// HKEY_CURRENT_USER lives in the user's configuration folder. HKEY_LOCAL_MACHINE lives in a
// machine-wide folder; a user who may not write there gets a per-user virtual store that
// takes the writes and that reads consult first, falling back to the machine database, as
// later Windows versions do for older programs. The other roots have no store on this
// desktop: their keys never exist and cannot be created.
//
// Databases are opened on first use and kept open; a database that cannot be used raises
// RegistryError on every use (so a repaired file is picked up without a restart).

#include "platform/RegistryDatabase.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

namespace velm::platform {

struct RegistryPaths {
    std::filesystem::path currentUser;  // HKEY_CURRENT_USER
    std::filesystem::path localMachine; // HKEY_LOCAL_MACHINE, machine-wide
    std::filesystem::path virtualStore; // per-user stand-in for HKEY_LOCAL_MACHINE
    // For tests run as root, who may write anywhere: treat the machine store as read-only.
    bool localMachineReadOnly = false;

    // $XDG_CONFIG_HOME/velmora (default ~/.config/velmora) and /var/lib/velmora.
    static RegistryPaths standard();
};

// Splits "a\b\c" into its key names; empty names (doubled, leading or trailing separators)
// are skipped.
KeyPath splitKeyPath(std::string_view path);

class Registry {
public:
    explicit Registry(RegistryPaths paths);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    const RegistryPaths& paths() const { return paths_; }

    // RegOpenKeyEx: true when the key exists.
    bool keyExists(RegRoot root, const KeyPath& key);
    // RegCreateKeyEx: creates the key and the missing keys above it; false when refused.
    bool createKey(RegRoot root, const KeyPath& key);
    // RegQueryValueEx: empty when the key or value is missing.
    std::optional<RegValue> queryValue(RegRoot root, const KeyPath& key, std::string_view name);
    // RegSetValueEx on an existing key; false when refused.
    bool setValue(RegRoot root, const KeyPath& key, std::string_view name, const RegValue& value);

private:
    struct Layers {
        RegistryDatabase* write = nullptr;   // where writes go; null: refused
        std::vector<RegistryDatabase*> read; // in lookup order
    };
    Layers layers(RegRoot root);
    RegistryDatabase* open(const std::filesystem::path& file, RegistryDatabase::Access access);
    bool machineWritable();

    RegistryPaths paths_;
    std::map<std::filesystem::path, std::unique_ptr<RegistryDatabase>> open_;
    std::optional<bool> machineWritable_;
};

// The registry of this process, on the standard paths.
Registry& processRegistry();

} // namespace velm::platform
