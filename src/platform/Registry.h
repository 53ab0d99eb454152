#pragma once
// The desktop's registry: one SQLite database per root.
//
// HKEY_CURRENT_USER lives in the user's configuration folder. HKEY_LOCAL_MACHINE lives in a
// machine-wide folder; a user who cannot write the machine database there (it belongs to
// root, its folder cannot be made, it cannot be opened at all) gets a per-user virtual store
// that takes the writes and that reads consult first, falling back to the machine database as
// far as this user can read it, as later Windows versions do for older programs. The other
// roots have no store on this desktop: their keys never exist and cannot be created.
//
// Databases are opened on first use and kept open; a database that cannot be used raises
// RegistryError on every use (so a repaired file is picked up without a restart), and one
// that could only be read is tried for writing again at every write.

#include "platform/RegistryDatabase.h"

#include <chrono>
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
    // Without it, whether the machine store can be written is found out by opening it.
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

    // Each operation waits up to `busyWait` for another program that holds a file, then
    // raises RegistryError; so do files that are damaged or cannot be read or written.

    // RegOpenKeyEx: true when the key exists.
    bool keyExists(RegRoot root, const KeyPath& key,
                   std::chrono::milliseconds busyWait = kUserBusyWait);
    // RegCreateKeyEx: creates the key and the missing keys above it; false when the root has
    // no store.
    bool createKey(RegRoot root, const KeyPath& key,
                   std::chrono::milliseconds busyWait = kUserBusyWait);
    // RegQueryValueEx: empty when the key or value is missing.
    std::optional<RegValue> queryValue(RegRoot root, const KeyPath& key, std::string_view name,
                                       std::chrono::milliseconds busyWait = kUserBusyWait);
    // RegSetValueEx on an existing key; false when the key is missing or the root has no store.
    bool setValue(RegRoot root, const KeyPath& key, std::string_view name, const RegValue& value,
                  std::chrono::milliseconds busyWait = kUserBusyWait);

private:
    struct Layers {
        RegistryDatabase* write = nullptr;   // where writes go; null: refused
        std::vector<RegistryDatabase*> read; // in lookup order
    };
    enum class Use { Read, Write };
    Layers layers(RegRoot root, Use use, std::chrono::milliseconds busyWait);
    RegistryDatabase* open(const std::filesystem::path& file, RegistryDatabase::Access access,
                           Use use, std::chrono::milliseconds busyWait);
    RegistryDatabase* openMachine(Use use, std::chrono::milliseconds busyWait);

    RegistryPaths paths_;
    std::map<std::filesystem::path, std::unique_ptr<RegistryDatabase>> open_;
};

// The registry of this process, on the standard paths.
Registry& processRegistry();

} // namespace velm::platform
